/*
 * Collects the nodes and platforms of a board into one arrangement per path id, then moves
 * platforms stop by stop with the pieces, blockers and modifiers on them. The level data is
 * counted first, so that a path can be built as soon as its last node has come in.
 * InitializeMovingPanels has to follow, since it lays the gap blockers that a move later pushes
 * around. A move takes a snapshot of its cells, shifts everything, and waits until the cells have
 * reported back; it then either starts the next leg or lets the pieces land. Platforms under way
 * at the same time share one saved set of gravities and one counter.
 */
#include "engine/modifiers/panels/MovingPanelController.h"

#include "engine/board/Blocker.h"
#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/data/LevelData.h"
#include "engine/data/SettingsData.h"
#include "engine/modifiers/panels/MovingPanelPathNode.h"
#include "engine/modifiers/panels/MovingPanelPlatform.h"
#include "host/Console.h"
#include "support/Algorithms.h"

#include <fmt/format.h>

namespace Vesk::Modifiers {

using Support::Coroutine;

/// What one cell of a platform held when a move began, and where that goes.
struct MovingPanelController::RelocationInfo {
    // Shared ownership keeps the piece alive until the move is over, even if its cell lets go of
    // it meanwhile.
    std::shared_ptr<IPiece> piece;
    BlockerList slotBlockers;
    ModifierList modifiers;
    ISlot* originSlot;
    ISlot* targetSlot;
};

/// One platform's way from one stop to the next.
struct MovingPanelController::Move {
    Arrangement arrangement;
    std::vector<RelocationInfo> relocations;
    Callback callback;
    // Counts the cells without a piece too, so the move is complete when this reaches the number
    // of relocations.
    std::size_t arrivedCells = 0;
};

namespace {

/// The cells that a rectangle newly covers on its way from one stop to the next.
CellArea SweptStrip(const PathNodeEntry& from, Vector2Int to, Vector2Int size) {
    // Rows grow upwards and an area hangs down from its top left cell. A 2x2 platform going down
    // from (2,5) to (2,3) leaves rows 5 and 4 for rows 3 and 2, so the strip starts at 5 - 2 = 3
    // and is 5 - 3 = 2 rows high. On a leg longer than the platform, the strip also takes in the
    // cells passed on the way.
    const Vector2Int start = from.coords;
    if (Contains(from.direction, Direction::Down)) {
        return {{start.x, start.y - size.y}, {size.x, start.y - to.y}};
    }
    if (Contains(from.direction, Direction::Up)) {
        return {to, {size.x, to.y - start.y}};
    }
    if (Contains(from.direction, Direction::Left)) {
        return {to, {start.x - to.x, size.y}};
    }
    if (Contains(from.direction, Direction::Right)) {
        return {{start.x + size.x, start.y}, {to.x - start.x, size.y}};
    }
    // With no direction to leave by, there is no strip, and the caller has nothing to fill.
    return {};
}

} // namespace

MovingPanelController::MovingPanelController(Board& board) : m_board(board) {
    // The counts must stand before the first node arrives, because AddPathNode compares against
    // them.
    SetupData();
}

void MovingPanelController::SetupData() {
    const Data::LevelData& level = m_board.GetLevelData();
    for (const Vector2Int& coords : level.GetEnabledCoords()) {
        for (const auto& placement : level.GetSlot(coords.x, coords.y)->Modifiers()) {
            if (const auto* node = dynamic_cast<const Data::Modifiers::MovingPanelPathNodeData*>(placement.get())) {
                ++m_nodesPerPath[node->NodeData().GroupID()];
            }
        }
    }
}

MovingPanelArrangement& MovingPanelController::GetOrCreateArrangement(int panelID) {
    // The lookup inserts an empty pointer for a new id, which is filled at once. Nodes and
    // platform may therefore arrive in either order.
    Arrangement& arrangement = m_panels[panelID];
    if (!arrangement) {
        arrangement = std::make_shared<MovingPanelArrangement>(panelID, m_board);
    }
    return *arrangement;
}

void MovingPanelController::AddPathNode(std::shared_ptr<const MovingPanelPathNode> node) {
    MovingPanelArrangement& arrangement = GetOrCreateArrangement(node->PanelID());
    arrangement.AddNode(std::move(node));
    // The node has been moved from by now, so the id is read from the arrangement.
    if (arrangement.NodeCount() == m_nodesPerPath[arrangement.PanelID()]) {
        arrangement.BuildPath();
    }
}

void MovingPanelController::AddPlatform(std::shared_ptr<MovingPanelPlatform> platform) {
    MovingPanelArrangement& arrangement = GetOrCreateArrangement(platform->GetData().PanelID());
    arrangement.AddPlatform(std::move(platform));
}

std::vector<Host::Vector2> MovingPanelController::GetPathVertices(int dataPanelId) const {
    const Arrangement* arrangement = m_panels.Find(dataPanelId);
    // The arrangement needs its platform to work out the vertices, so a path that still lacks one
    // gives an empty outline as well.
    const bool isComplete = arrangement != nullptr && (*arrangement)->Platform() != nullptr;
    return isComplete ? (*arrangement)->GetPathVertices() : std::vector<Host::Vector2>();
}

void MovingPanelController::Dispose() {
    m_nodesPerPath.clear();
    // The map is emptied before the arrangements are disposed of, so a call that comes back here
    // meanwhile finds no path.
    for (const auto& [id, arrangement] : std::exchange(m_panels, {})) {
        arrangement->Dispose();
    }
}

// The start of a level

void MovingPanelController::InitializeMovingPanels() {
    for (const auto& [id, arrangement] : m_panels) {
        if (CanTravel(*arrangement)) {
            FillMovableArea(*arrangement);
            arrangement->Platform()->Setup();
        }
    }
}

// The checks run from cheap to costly, and the later ones rely on the earlier: the platform is
// dereferenced after the null test, and FillAreaGaps and ExtractRelocationData use the gap blocker
// and the cells without testing them again.
bool MovingPanelController::CanTravel(const MovingPanelArrangement& arrangement) const {
    const auto refuse = [&](std::string_view reason) {
        Host::LogWarning(fmt::format("Path for MP #{} {}!", arrangement.PanelID(), reason));
        return false;
    };
    const MovingPanelPlatform* platform = arrangement.Platform();
    const auto& path = arrangement.Path();
    if (path.size() < 2) {
        return refuse(path.empty() ? "does not exist" : "has only one stop");
    }
    if (platform == nullptr || platform->IsDisposed()) {
        return refuse("has no platform");
    }
    if (platform->GetKind().GapBlocker() == nullptr) {
        return refuse("has no gap blocker");
    }
    const Vector2Int size = platform->GetData().Size();
    const auto fitsAt = [&](Vector2Int coords) {
        const SlotList slots = CellArea{coords, size}.Slots(m_board);
        // A 2x3 platform needs six slots, so a hole in the board under any of them fails the
        // comparison. The test for empty turns down a platform of size zero, for which 0 == 0
        // would pass. The product is taken in 64 bits so that large sizes cannot overflow an int.
        return !slots.empty() && std::ssize(slots) == std::int64_t{size.x} * size.y;
    };
    if (!fitsAt(platform->Coords()) || !std::ranges::all_of(path, fitsAt, &PathNodeEntry::coords)) {
        return refuse("takes its platform off the board");
    }
    return true;
}

void MovingPanelController::FillMovableArea(const MovingPanelArrangement& arrangement) {
    const MovingPanelPlatform& platform = *arrangement.Platform();
    const Vector2Int size = platform.GetData().Size();
    const auto& path = arrangement.Path();
    // The first stop is filled as a whole rectangle; after that, a leg adds just the cells that
    // its strip newly covers.
    FillAreaGaps({path.front().coords, size}, platform);
    for (std::size_t index = 1; index < path.size(); ++index) {
        FillAreaGaps(SweptStrip(path[index - 1], path[index].coords, size), platform);
    }
}

void MovingPanelController::FillAreaGaps(CellArea area, const MovingPanelPlatform& platform) {
    const Data::Blocker::BlockerData gap(*platform.GetKind().GapBlocker());
    for (int x = area.topLeft.x; x < area.topLeft.x + area.size.x; ++x) {
        for (int y = area.topLeft.y; y >= area.Min().y; --y) {
            // The platform's own cells keep their content, since that is what will travel.
            if (platform.BelongsToModifier({x, y})) {
                continue;
            }
            if (ISlot* slot = m_board.GetSlot({x, y})) {
                slot->DestroyPiece();
                // Where strips cross, this also takes away the gap blocker laid by the earlier
                // one, so they do not pile up in a cell.
                slot->RemoveAllBlockers();
                Blocker::Create(gap, m_board)->AddToSlot(*slot);
            } else {
                Host::LogWarning(fmt::format("FillAreaGaps::Slot not found at {},{}", x, y));
            }
        }
    }
}

// Moving

void MovingPanelController::MoveIssued(MovingPanelPlatform& platform, Callback callback) {
    const Arrangement* arrangement = m_panels.Find(platform.GetData().PanelID());
    if (arrangement == nullptr) {
        // Nothing has been counted or blocked yet, so an unknown path leaves the board as it was.
        // The callback is not called in that case.
        return;
    }
    // The first platform to set off blocks the gravities, and later ones just add to the count.
    // Blocking twice would save Direction::All as the former state, and RestoreGravities would
    // then leave the cells blocked for good.
    if (m_pendingPlatforms++ == 0) {
        BlockGravities();
    }
    MovePlatformToNextNode(*arrangement, std::move(callback));
}

void MovingPanelController::BlockGravities() {
    for (ISlot* slot : m_board.GetBoardModel().Slots()) {
        m_restoreGravities.emplace_back(slot, slot->BlockedGravities());
        slot->SetBlockedGravities(Direction::All);
    }
}

void MovingPanelController::RestoreGravities() {
    for (const auto& [slot, blocked] : std::exchange(m_restoreGravities, {})) {
        slot->SetBlockedGravities(blocked);
    }
}

// Relies on a strict order. The target, the old area and the snapshot are taken while the platform
// still stands on its old cells; then the platform itself moves, so that BelongsToModifier answers
// for the new area inside the loop. The snapshot is needed because the cells overlap: on a
// platform two cells wide that moves one to the right, the first cell's target is the second
// cell's origin.
void MovingPanelController::MovePlatformToNextNode(Arrangement arrangement, Callback callback) {
    MovingPanelPlatform& platform = *arrangement->Platform();
    const float duration = platform.GetData().MoveDuration();
    const CellArea oldArea = platform.Area();
    const Vector2Int next = arrangement->GetNextNodeInPath();
    const auto move =
        std::make_shared<Move>(arrangement, ExtractRelocationData(*arrangement, next), std::move(callback));
    m_board.SetIsInteractable(false);
    platform.MoveModifier(next);

    BlockerList carried;
    BlockerList gaps;
    SlotList freed;
    for (const RelocationInfo& relocation : move->relocations) {
        ISlot& origin = *relocation.originSlot;
        ISlot& target = *relocation.targetSlot;
        origin.RelocateModifiers(target, relocation.modifiers, duration);
        // Just the cells ahead of the platform hold a gap blocker to be saved. The other targets
        // were part of the platform and hold a neighbour's content, which is in the snapshot.
        if (!oldArea.Contains(target.Coords())) {
            if (IBlocker* gap = target.GetBlockerOfType(platform.GetKind().GapBlocker())) {
                gaps.push_back(Support::Shared(gap));
            }
            // Whatever got into the gap is run over.
            target.DestroyPiece();
        }
        CarryBlockers(relocation, duration, carried);
        // An origin that is still under the platform must not be cleared here, because an earlier
        // pass may already have put a neighbour's piece into it.
        if (!platform.BelongsToModifier(origin.Coords())) {
            origin.SetPiece(nullptr);
            freed.push_back(&origin);
        }
        CarryPiece(relocation, duration, move);
    }
    // Gap blockers from the front go to the cells freed at the back, without animation. This waits
    // for the end of the loop because, on a move to the left, the gap turns up with the first
    // column and the freed cell with the last. As many cells are freed as are newly covered, so
    // there is a freed cell for every gap.
    for (std::size_t index = 0; index < gaps.size(); ++index) {
        gaps[index]->RelocateTo(*freed[index], 0, {});
    }
}

std::vector<MovingPanelController::RelocationInfo>
MovingPanelController::ExtractRelocationData(const MovingPanelArrangement& arrangement,
                                             Vector2Int nextSlotCoords) const {
    std::vector<RelocationInfo> relocations;
    for (const Vector2Int& offset : arrangement.GetPlatformOffsets()) {
        // Must run before MoveModifier, since the origins are derived from the platform's current
        // coordinates. Both cells are taken to exist, as CanTravel has established for the
        // platform's start and its stops.
        ISlot* origin = m_board.GetSlot(arrangement.Platform()->Coords() + offset);
        relocations.push_back({Support::Shared(origin->GetPiece()), origin->Blockers(), origin->GetAllModifiers(),
                               origin, m_board.GetSlot(nextSlotCoords + offset)});
    }
    return relocations;
}

void MovingPanelController::CarryBlockers(const RelocationInfo& relocation, float duration, BlockerList& carried) {
    const Vector2Int step = relocation.targetSlot->Coords() - relocation.originSlot->Coords();
    for (const auto& blocker : relocation.slotBlockers) {
        // A layer over several cells is met in each of them, and moves as a whole.
        if (Support::Contains(carried, blocker)) {
            continue;
        }
        carried.push_back(blocker);
        // The anchor is the blocker's own first cell plus the step, not the cell in which it was
        // met. A blocker whose first cell is (3,4) goes to (4,4) on a step of (1,0), whichever of
        // its cells came up first.
        if (ISlot* anchor = m_board.GetSlot(blocker->Slots().front()->Coords() + step)) {
            blocker->RelocateTo(*anchor, duration, {});
        }
    }
}

void MovingPanelController::CarryPiece(const RelocationInfo& relocation, float duration,
                                       const std::shared_ptr<Move>& move) {
    const auto& piece = relocation.piece;
    if (!piece || !piece->View()) {
        // Without something to show there is no animation to wait for. The target is emptied all
        // the same, since it may still hold the piece that a neighbour is about to take along, and
        // the cell reports its arrival at once; otherwise the move would never complete.
        relocation.targetSlot->SetPiece(nullptr);
        if (piece) {
            piece->SetIsMoving(false);
        }
        OnCellArrived(move);
        return;
    }
    piece->View()->SetParent(relocation.targetSlot->View());
    relocation.targetSlot->SetPiece(piece);
    // Set before UpdateView, so that an arrival reported from within that call is not overwritten.
    // The callback holds the piece and the move, which keeps both alive until then.
    piece->SetIsMoving(true);
    const auto arrive = [this, piece, move] {
        piece->SetIsMoving(false);
        OnCellArrived(move);
    };
    piece->UpdateView(arrive, duration);
}

void MovingPanelController::OnCellArrived(const std::shared_ptr<Move>& move) {
    // For a 2x2 platform the first three arrivals return here and the fourth goes on.
    if (++move->arrivedCells < move->relocations.size()) {
        return;
    }
    const MovingPanelArrangement& arrangement = *move->arrangement;
    const bool travelsOn =
        arrangement.Platform()->GetData().GetMoveStrategy() == Data::Modifiers::MoveStrategy::FullPath &&
        !arrangement.IsAtEnd();
    m_board.RunLogicRoutine(travelsOn ? TravelOn(move) : OnMoveFinished(move));
}

Coroutine MovingPanelController::TravelOn(std::shared_ptr<Move> move) {
    // With no piece to wait for, the platform and its layers have only just set off.
    if (std::ranges::none_of(move->relocations, [](const RelocationInfo& cell) { return cell.piece != nullptr; })) {
        const float duration = move->arrangement->Platform()->GetData().MoveDuration();
        co_yield Utils::WaitForLogicTime(duration > 0 ? duration : m_board.GetSettingsData().SwappingDuration());
        co_yield {};
    }
    // The last arrival can be reported from inside the loop of MovePlatformToNextNode. Yielding
    // first leaves that function room to put its gap blockers in place before the next leg looks
    // for them.
    co_yield {};
    // The pending count is left alone between legs, so gravity stays blocked for the whole
    // journey, and the callback is handed on to be called once at the end.
    MovePlatformToNextNode(move->arrangement, move->callback);
}

Coroutine MovingPanelController::OnMoveFinished(std::shared_ptr<Move> move) {
    co_yield LandPieces(move);
    // The saved gravities come back when the last of the moving platforms has landed, not with the
    // first.
    if (--m_pendingPlatforms == 0) {
        RestoreGravities();
    }
    m_board.SetIsInteractable(true);
    // Called last, after the count has gone down. A callback that issues another move then finds
    // the counters settled and saves the gravities afresh.
    if (move->callback) {
        move->callback();
    }
}

Coroutine MovingPanelController::LandPieces(std::shared_ptr<Move> move) {
    int falling = 0;
    for (const RelocationInfo& cell : move->relocations) {
        cell.targetSlot->SetUnstable();
        // With no pieces on the platform the count stays at 0 and the wait below is skipped.
        falling += cell.piece ? 1 : 0;
    }
    // A piece at rest counts again in every pass, so one that is slow to land does not hold up the rest.
    while (falling > 0) {
        for (const RelocationInfo& cell : move->relocations) {
            // A piece that has left its target cell counts as landed, or the wait could hang on
            // it. With three pieces of which two rest, the count goes 3, 1, -1 and the loop ends
            // after two passes; it can drop below zero, hence the test for more than zero.
            if (cell.piece && (!cell.piece->IsFalling() || cell.targetSlot->GetPiece() != cell.piece.get())) {
                --falling;
                cell.piece->StopBouncing();
            }
        }
        co_yield {};
    }
}

} // namespace Vesk::Modifiers
