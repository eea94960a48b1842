#pragma once

#include "host/Math.h"
#include "host/scene/Component.h"
#include "support/Event.h"

#include <optional>

namespace M3Core {

/// Shows its banner while the player's progress cannot be saved, over whatever scene is showing, and hides it once
/// the saves work again. It takes no touches, so the game goes on under it. While a popup or a dialog is open, the
/// banner moves to the place of `overPopups`, a band that they leave free, so that it hides none of their titles and
/// buttons. Over a level, it leaves the board's cells and the HUD's bars free: where its own place would cover a
/// cell, it moves into the room between the bars beside the board, shortened to it when that room is smaller.
class SaveFailureNotice : public Host::Component {
public:
    static constexpr char kMessageKey[] = "LID_SAVE_FAILED";

    void Awake() override;
    void LateUpdate() override;
    void Describe(Host::Fields& fields) override;

private:
    /// What places a rectangle in its parent.
    struct Placement {
        Host::Vector2 anchorMin, anchorMax, pivot, position, size;

        bool operator==(const Placement&) const = default;
    };

    void Follow();
    /// Puts the shown banner in its own place, or in that of `overPopups` while a popup is open, or off the board.
    void Place();
    [[nodiscard]] Placement Wanted() const;
    /// Where the banner goes when its own place covers a cell of the level in play; none when it does not, or no
    /// level is played.
    [[nodiscard]] std::optional<Placement> OffTheBoard() const;
    /// Whether a popup or a dialog is shown: a controller that does not cover the screen and holds no others.
    [[nodiscard]] static bool APopupIsOpen();
    void Take(const Placement& place);

    Host::Ref<Host::SceneObject> m_banner;
    Host::Ref<Host::SceneObject> m_overPopups;
    Placement m_own{};
    std::optional<Placement> m_taken;
    Support::Subscription m_changes;
};

} // namespace M3Core
