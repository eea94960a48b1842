/*
 * Builds the visible board and translates between cells, board space, world and screen. Initialize
 * fixes the size and must come before Instantiate, which makes the root, the background, a view
 * for each cell and then the borders. The cells hang below one root whose origin is the middle of
 * the board, so moving the root scrolls the board and the conversions follow it. Destroy hands the
 * borders back to their pools and removes the root with all that is left below it.
 */
#include "engine/view/BoardView.h"

#include "engine/board/Board.h"
#include "engine/data/BoardData.h"
#include "engine/data/LevelData.h"
#include "engine/data/SettingsData.h"
#include "engine/view/EdgeInstantiator.h"
#include "engine/view/MaskController.h"
#include "engine/view/ObjectPool.h"
#include "engine/view/ViewTransform.h"
#include "host/Clock.h"
#include "host/assets/Resources.h"
#include "host/render/Camera.h"

#include <fmt/format.h>

namespace Vesk::View {
namespace {

/// A move that is no longer than this is not worth making.
constexpr float kLeastMove = 0.1f;

/// A copy that belongs to no pool, or without a template an empty node.
ViewTransform& CreateNode(const Host::SceneObject* viewTemplate, const ITransform& parent) {
    Host::Transform* under = &parent.GetSceneObject()->GetTransform();
    return ViewTransform::Of(viewTemplate != nullptr ? Host::Instantiate(*viewTemplate, under)
                                                     : Host::SceneObject::Create("New Object", under));
}

} // namespace

// Until Instantiate has run, the entries are null, and so is what GetSlot returns.
void BoardView::Initialize(int width, int height) {
    m_width = width;
    m_height = height;
    m_slotViews.assign(static_cast<std::size_t>(width * height), nullptr);
}

const Data::BoardData& BoardView::GetBoardData() const {
    // Loaded on first use and kept from then on.
    if (!m_boardData) {
        m_boardData = Host::GetResources().Require<Data::BoardData>("BoardData");
    }
    return *m_boardData;
}

void BoardView::Instantiate(Board& board, const Data::LevelData& levelData, const Host::SceneObject* backgroundTemplate,
                            Host::Camera* camera) {
    // Checked before anything is changed, because the array of views is indexed with the width
    // given to Initialize.
    if (board.GetBoardModel().Size() != Vector2Int(m_width, m_height)) {
        throw Support::InvalidOperationException("The view was not initialised for a board of this size.");
    }
    m_board = board;
    m_difficulty = levelData.GetDifficulty();
    m_camera = camera;

    if (!m_root) {
        CreateRoot();
    }
    if (!m_background && backgroundTemplate != nullptr) {
        m_background = Host::Instantiate(*backgroundTemplate);
        m_mask = m_background->GetComponent<MaskController>();
    }
    // Zero means not yet measured. The size has to be known before the cells are placed, since
    // CellCenter multiplies by it.
    if (m_slotSize == Host::Vector2()) {
        m_slotSize = MeasureSlot();
    }
    if (m_mask) {
        m_mask->Initialize(board, *this, GetBoardData().Look(m_difficulty));
    }

    // All cell views exist before the first slot sets up its visuals, so a slot can find the views
    // of its neighbours. The borders come last, as they are attached to the cell views.
    const SlotList& slots = board.GetBoardModel().SlotsInRowOrder();
    for (const ISlot* slot : slots) {
        CreateSlotView(slot->Coords());
    }
    for (ISlot* slot : slots) {
        slot->VisualInitialize();
    }
    CreateEdges();
}

void BoardView::CreateRoot() {
    Host::SceneObject& root = Host::SceneObject::Create("Board", &GetTransform());
    m_root = ViewTransform::Of(root);
    Pooling::ObjectPool::InitInactiveObjectsParent();
    // Without a template this is an empty node, so there is always something to hide and show.
    m_slotSelection = CreateNode(GetBoardData().GetSelectionTemplate(m_difficulty), *m_root);
    m_slotSelection->Hide();
}

Host::Vector2 BoardView::MeasureSlot() const {
    const Host::SceneObject* cell = GetBoardData().GetSlotTemplate(m_difficulty, false);
    const Host::Vector2 size = cell != nullptr ? DrawnSize(*cell) : Host::Vector2();
    // Falls back to a cell of 1 by 1 when there is no template or it draws nothing. Positions are
    // divided by this size, so neither side may be zero.
    return size.x > 0 && size.y > 0 ? size : Host::Vector2(1);
}

void BoardView::CreateSlotView(Vector2Int coords) {
    const bool odd = (coords.x + coords.y) % 2 == 0;
    ViewTransform& view = CreateNode(GetBoardData().GetSlotTemplate(m_difficulty, odd), *m_root);
    view.SetLocalPosition(CellCenter(coords));
    view.GetTransform().SetLocalRotation({});
    view.SetName(fmt::format("Slot_{}x{}", coords.x, coords.y));
    view.SetSortingOrder(SortingOrderAt(coords));
    // Stored row by row, the same index that GetSlot computes.
    m_slotViews[coords.x + coords.y * m_width] = view;
}

void BoardView::CreateEdges() {
    const EdgeInstantiator edges(m_slotSize);
    const Data::BoardLabelingData& look = GetBoardData().Look(m_difficulty);
    const BoardModel& model = m_board->GetBoardModel();
    for (const ISlot* slot : model.SlotsInRowOrder()) {
        // Dereferenced without a test, so each cell must have its view by now.
        ITransform& view = *GetSlot(slot->Coords());
        edges.AddEdges(model, *slot, view, view.SortingOrder(), look.GetInnerEdges(), look.GetOuterEdges());
    }
}

int BoardView::SortingOrderAt(Vector2Int coords) const {
    const Direction order = m_board->GetSettingsData().RenderOrder();
    // Each cell gets its own number, and rows weigh more than columns. On a board 4 wide and 3
    // high, the cell (1,2) gets 2 * 4 + 1 = 9 when the order is up and right. With down and left
    // its row is 0 and its column 2, which gives 2.
    const int row = Contains(order, Direction::Up) ? coords.y : m_height - 1 - coords.y;
    const int column = Contains(order, Direction::Left) ? m_width - 1 - coords.x : coords.x;
    return row * m_width + column;
}

Host::Vector2 BoardView::HalfSpan() const {
    // The distance from the centre of the first cell to the middle of the board, hence the minus
    // one. Five by three cells of size 1 give (2, 1), so the centres run from (-2, -1) to (2, 1).
    return Host::Vector2(m_width - 1, m_height - 1) * m_slotSize * 0.5f;
}

Host::Vector3 BoardView::CellCenter(Vector2Int coords) const {
    return {Host::Vector2(coords) * m_slotSize - HalfSpan(), 0};
}

void BoardView::Destroy() {
    if (m_mask) {
        m_mask->Dispose();
    }
    // Every board has a border of the same pieces, which the next one takes from the pools instead of copying them
    // anew.
    for (const ViewRef& view : m_slotViews) {
        if (view) {
            // Has to happen before the root goes, because the border pieces hang below the cell
            // views and would be destroyed with them.
            EdgeInstantiator::ReturnBorder(*view);
        }
    }
    if (m_root) {
        Host::DestroyImmediate(m_root->GetSceneObject());
    }
}

ViewRef BoardView::GetSlot(Vector2Int coords) const {
    // Both axes are tested, since the index alone would not tell: on a board 4 wide, (-1, 1) would
    // become 3, the last cell of the first row.
    const bool isInside = coords.x >= 0 && coords.y >= 0 && coords.x < m_width && coords.y < m_height;
    return isInside ? m_slotViews[coords.x + coords.y * m_width] : nullptr;
}

const Host::SceneObject* BoardView::GetTargetedHighlightTemplate(Data::Difficulty difficulty) const {
    return GetBoardData().GetTargetedHighlightTemplate(difficulty);
}

ISlot* BoardView::GetSlotInBoardPosition(Host::Vector2 position) const {
    // The inverse of CellCenter. Half a cell is added because a cell reaches that far to either
    // side of its centre: with five columns of size 1, x = 0 gives 0.5 + 2 = 2.5 and so column 2.
    const Host::Vector2 cell = (position + m_slotSize * 0.5f + HalfSpan()) / m_slotSize;
    // Tested before the conversion to whole numbers, which would turn -0.5 into 0 and so into a
    // cell of the board.
    const bool isInside =
        cell.x >= 0 && cell.y >= 0 && cell.x < static_cast<float>(m_width) && cell.y < static_cast<float>(m_height);
    return isInside && m_board ? m_board->GetSlot(Vector2Int(cell)) : nullptr;
}

ISlot* BoardView::GetSlotInScreenPosition(Host::Vector2 screenSpaceCoords) const {
    return GetSlotInBoardPosition(ScreenToBoardSpace(screenSpaceCoords));
}

ISlot* BoardView::GetSlotInWorldPosition(Host::Vector3 position) const {
    return GetSlotInBoardPosition(WorldToBoardSpace(position));
}

Host::Vector3 BoardView::WorldToBoardSpace(Host::Vector3 worldSpaceCoords) const {
    // Relative to the root and not to this object, so the result stays right after the board has
    // been scrolled.
    return m_root->GetSceneObject()->GetTransform().InverseTransformPoint(worldSpaceCoords);
}

Host::Vector3 BoardView::ScreenToBoardSpace(Host::Vector2 screenSpaceCoords) const {
    if (!m_camera) {
        return {};
    }
    // The plane lies in the board and turns and moves with the root, so the ray meets it where the
    // cells are drawn.
    const Host::Plane plane{m_root->Rotation() * Host::Vector3(0, 0, -1), m_root->Position()};
    const Host::Ray ray = m_camera->ScreenPointToRay(screenSpaceCoords);
    const float distance = plane.Raycast(ray).value_or(0);
    return distance > 0 ? WorldToBoardSpace(ray.PointAt(distance)) : Host::Vector3();
}

void BoardView::AddAsChild(Host::SceneObject& object) {
    // Attached beside the root and not below it. The object keeps its place in the world, does not
    // scroll with the board and outlives the root.
    object.GetTransform().SetParent(&GetTransform(), Host::Keep::World);
}

Support::Coroutine BoardView::AnimateSlot(ViewRef view, int index) {
    if (view) {
        co_yield GetBoardData().GetHighlightAnimations(m_difficulty).Run(view, index, *m_board);
    }
}

Support::Coroutine BoardView::UpdatePosition(int minX, int maxX, int minY, int maxY, float duration, bool useEasing) {
    // Brings the middle of the given cells to the origin of the parent by moving the root the
    // opposite way. With five by five cells of size 1, columns 0 to 2 and rows 0 to 4 have their
    // middle at (-1, 0), so the root goes to (1, 0).
    return MoveBoard((CellCenter({minX, minY}) + CellCenter({maxX, maxY})) * -0.5f, duration, useEasing);
}

Support::Coroutine BoardView::UpdatePosition(Host::Vector3 target, float duration) {
    return MoveBoard(target, duration, false);
}

Support::Coroutine BoardView::MoveBoard(Host::Vector3 target, float duration, bool useEasing) {
    // The level may be rebuilt meanwhile, and its new board must not be moved by this run.
    const Host::Ref<Board> board = m_board;
    const ViewRef root = m_root;
    const Host::Vector3 origin = root->LocalPosition();
    // For a shorter distance the root stays exactly where it is, and only the last line of the
    // method takes effect.
    if (glm::distance(origin, target) > kLeastMove) {
        board->SetIsInteractable(false);
        for (float elapsed = 0; elapsed < duration;) {
            const float t =
                useEasing ? Ease(board->GetSettingsData().CameraEasing(), elapsed / duration) : elapsed / duration;
            root->SetLocalPosition({Host::Vector2(Host::LerpUnclamped(origin, target, t)), 0});
            elapsed += Host::GetClock().DeltaTime();
            co_yield {};
            // Tested right after the yield, because the board or its root may have gone in the
            // meantime. The run then ends without touching the new board, not even its
            // interactable state.
            if (!board || !root) {
                co_return;
            }
        }
        // The loop ends before the full way is reached, and with a duration of 0 it does not run
        // at all; this sets the exact target in both cases.
        root->SetLocalPosition(target);
    }
    // Reached after a skipped move too, so the board accepts input at the end even if it was
    // locked before the call.
    board->SetIsInteractable(true);
}

void BoardView::UpdateCameraMasks(std::vector<Direction> edges, int minX, int maxX, int minY, int maxY,
                                  float duration) {
    if (m_mask) {
        m_board->RunVisualRoutine(m_mask->ResizeSides(std::move(edges), minX, maxX, minY, maxY, duration));
    }
}

} // namespace Vesk::View
