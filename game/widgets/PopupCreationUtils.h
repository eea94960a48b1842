#pragma once

namespace Host {
class SceneObject;
}
namespace Orvane::Login {
class UserAgreementViewController;
}

namespace M3Core {

class NewsPopup;
class NotEnoughLivesPopup;
class StorePopup;

/// Makes the game's popups and blockers from their templates, without pushing them: the popups push themselves when
/// they are initialised, and the agreement popup is pushed by the loading screen.
class PopupCreationUtils {
public:
    static NotEnoughLivesPopup& CreateNotEnoughLivesPopup();
    static StorePopup& CreateStorePopup();
    static Orvane::Login::UserAgreementViewController& CreateAgreementPopup();
    static NewsPopup& CreateNewsPopup();
    /// Takes every press on the screen until it is destroyed.
    static Host::SceneObject& CreateBlockTouches();
    static Host::SceneObject& CreateBlockPurchase();
};

} // namespace M3Core
