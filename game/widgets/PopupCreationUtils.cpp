/*
 * Instantiates a template by its path for each popup or blocker and returns the new object or its
 * controller. The paths are plain strings, so a template that is moved or renamed must be changed
 * here too.
 */
#include "game/widgets/PopupCreationUtils.h"

#include "framework/backend/login/UserAgreementViewController.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/economy/views/NotEnoughLivesPopup.h"
#include "game/meta/inbox/NewsViews.h"
#include "game/store/StorePopup.h"
#include "host/scene/SceneObject.h"

namespace M3Core {

// The template must carry the component that is asked for here.
NotEnoughLivesPopup& PopupCreationUtils::CreateNotEnoughLivesPopup() {
    return InstantiateTemplate("NotEnoughPopups/NotEnoughLives").RequireComponent<NotEnoughLivesPopup>();
}

StorePopup& PopupCreationUtils::CreateStorePopup() {
    return InstantiateTemplate("Store/StorePopup").RequireComponent<StorePopup>();
}

Orvane::Login::UserAgreementViewController& PopupCreationUtils::CreateAgreementPopup() {
    return InstantiateTemplate("GUI_UserAgreementPopup").RequireComponent<Orvane::Login::UserAgreementViewController>();
}

NewsPopup& PopupCreationUtils::CreateNewsPopup() {
    return InstantiateTemplate("News/NewsPopup").RequireComponent<NewsPopup>();
}

// Returned as a bare scene object, with no controller asked of it; the caller needs the reference
// to end the block.
Host::SceneObject& PopupCreationUtils::CreateBlockTouches() {
    return InstantiateTemplate("BlockTouches");
}

Host::SceneObject& PopupCreationUtils::CreateBlockPurchase() {
    return InstantiateTemplate("Store/BlockPurchaseScreen");
}

} // namespace M3Core
