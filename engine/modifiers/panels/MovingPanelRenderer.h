#pragma once

#include "engine/modifiers/BaseModifier.h"
#include "engine/view/ITransform.h"

namespace Vesk::Modifiers {

class MovingPanelPlatform;

/// Draws a platform as a root on its top left cell with two children: the outline of its path, and its tiles.
class MovingPanelRenderer final : public IMultipleViewsHandler {
public:
    explicit MovingPanelRenderer(MovingPanelPlatform& owner) : m_owner(owner) {}

    void AddViews() override;
    void RemoveAllViews() override;

    /// Hangs the root under the platform's new cell. Path and tiles stay where they are on the screen.
    void FollowAnchor();
    /// Slides the tiles to the root. The parameter keeps the platform alive meanwhile.
    [[nodiscard]] Support::Coroutine MovePanel(std::shared_ptr<MovingPanelPlatform>);

private:
    void DrawPath() const;
    void DrawTiles() const;

    MovingPanelPlatform& m_owner;
    ViewRef m_pathView;
    ViewRef m_platformView;
};

} // namespace Vesk::Modifiers
