/*
 * Builds the platform's views and moves them in two stages. FollowAnchor hangs the root under the
 * new cell at once but keeps the picture unchanged, and MovePanel then closes the offset that this
 * leaves between tiles and root. The outline keeps its place throughout.
 */
#include "engine/modifiers/panels/MovingPanelRenderer.h"

#include "engine/board/ISlot.h"
#include "engine/board/PieceMotion.h"
#include "engine/modifiers/panels/MovingPanelPlatform.h"
#include "host/Clock.h"
#include "host/render/Shapes.h"

namespace Vesk::Modifiers {

using Host::Vector2;
using Host::Vector3;

namespace {

constexpr int kPathTemplate = 1;
constexpr int kPlatformTemplate = 2;

} // namespace

void MovingPanelRenderer::AddViews() {
    if (const ViewRef root = m_owner.AddView(m_owner.GetSlot())) {
        m_pathView = root->AddChild(m_owner.Type().GetTemplate(kPathTemplate));
        m_platformView = root->AddChild(m_owner.Type().GetTemplate(kPlatformTemplate));
        DrawPath();
        DrawTiles();
    }
}

void MovingPanelRenderer::DrawPath() const {
    if (auto* shape = m_pathView->GetComponent<Host::PolygonRenderer>()) {
        // The points come from the controller by way of the platform, and are empty as long as the
        // path is unknown there.
        shape->points = m_owner.GetPathVertices();
    }
}

void MovingPanelRenderer::DrawTiles() const {
    auto* map = m_platformView->GetComponentInChildren<Host::TileMap>();
    if (map == nullptr) {
        return;
    }
    const Vector2 slotSize = m_owner.SlotSize();
    map->ClearAllTiles();
    // Scales what the template brought along, so this belongs on a freshly added child; a second
    // run on the same one would scale it twice.
    map->cellSize *= slotSize;
    for (const ISlot* slot : m_owner.Slots()) {
        // Tiles are placed relative to the top left cell: with the anchor at (3,5), the slot (4,4)
        // gets tile (1,-1).
        auto& tile = map->SetTile(slot->Coords() - m_owner.Coords(), m_owner.GetKind().PlatformAssetTile());
        tile.matrix *= Host::Compose({}, {}, {slotSize, 1});
    }
}

void MovingPanelRenderer::RemoveAllViews() {
    // The members are cleared before the views are disposed of, and a running MovePanel stops its
    // loop when it sees the empty reference.
    for (const ViewRef view : {std::exchange(m_platformView, nullptr), std::exchange(m_pathView, nullptr)}) {
        if (view) {
            view->Dispose();
        }
    }
    // The qualified call is needed: the platform overrides RemoveAllViews to call this method, so
    // a plain call would recurse without end.
    m_owner.BaseModifier::RemoveAllViews();
}

void MovingPanelRenderer::FollowAnchor() {
    const ViewRef root = m_owner.GetView(m_owner.GetSlot());
    if (!root || !m_pathView || !m_platformView) {
        return;
    }
    // Moving the root drags its children along, so their positions are noted first and put back
    // afterwards.
    const Vector3 pathPosition = m_pathView->Position();
    const Vector3 platformPosition = m_platformView->Position();
    root->SetParent(m_owner.GetSlot().View());
    SnapToCenter(root);
    m_pathView->SetPosition(pathPosition);
    m_platformView->SetPosition(platformPosition);
}

Support::Coroutine MovingPanelRenderer::MovePanel(std::shared_ptr<MovingPanelPlatform>) {
    const float total = m_owner.GetData().MoveDuration();
    // This is the offset from the new cell back to the old one. After a step of one cell to the
    // right the tiles start one cell to the left of the root, and halfway through a linear easing
    // they are half a cell away.
    const Vector2 start = m_platformView ? Vector2(m_platformView->LocalPosition()) : Vector2();
    for (float elapsed = 0; elapsed < total && m_platformView;) {
        const float t = View::Ease(m_owner.GetKind().Easing(), elapsed / total);
        m_platformView->SetLocalPosition({Host::LerpUnclamped(start, Vector2(), t), 0});
        elapsed += Host::GetClock().DeltaTime();
        co_yield {};
    }
    co_yield {};
    // The loop ends without drawing the final position, so the tiles are set on the centre here.
    // With a duration of 0 this is the whole move.
    SnapToCenter(m_platformView);
}

} // namespace Vesk::Modifiers
