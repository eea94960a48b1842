#include "engine/matching/Gravity.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"

#include <algorithm>
#include <array>

namespace Vesk {

namespace {

IBigPiece* BigPieceIn(const ISlot& slot) {
    return slot.GetPiece() != nullptr ? slot.GetPiece()->AsBigPiece() : nullptr;
}

/// The bottom left cell of the big piece of which this cell holds a part.
Vector2Int BlockOrigin(const ISlot& slot) {
    return slot.Coords() - BigPieceIn(slot)->InternalCoords();
}

bool IsAboutToEmpty(const ISlot& slot) {
    return slot.GetPiece() != nullptr && (slot.GetPiece()->WillBeDestroyed() || slot.IsSelected());
}

} // namespace

Gravity::Gravity(Board& board, BoardModel& boardModel, RandomGenerator& randomGenerator)
    : m_board(board), m_boardModel(boardModel), m_randomGenerator(randomGenerator),
      m_cells(static_cast<std::size_t>(boardModel.Width() * boardModel.Height())) {
    m_rootSlotsToMove.reserve(m_cells.size());
    m_walk.reserve(m_cells.size());
}

Gravity::Cell& Gravity::CellOf(const ISlot& slot) {
    return m_cells[slot.GridIndex()];
}

ISlot* Gravity::SlotAt(std::size_t index) const {
    return m_boardModel.begin()[static_cast<std::ptrdiff_t>(index)];
}

bool Gravity::IsSubscribed(const ISlot* target, Direction fall) {
    return target != nullptr && HasAnyOf(CellOf(*target).sourceFalls, fall);
}

auto Gravity::Footprint(const ISlot& slot) const {
    const Vector2Int size = BigPieceIn(slot)->Size();
    return std::views::iota(0, size.x * size.y) |
           std::views::transform([this, size, origin = BlockOrigin(slot)](int index) {
               return m_boardModel[origin + Vector2Int(index / size.y, index % size.y)];
           });
}

void Gravity::ProcessGravity() {
    // Most steps find the board full, and then there is nothing to plan.
    if (!std::ranges::all_of(m_boardModel.Slots(), &ISlot::GetPiece)) {
        FindRoots();
        bool existSubscriptions = false;
        for (const ISlot* root : m_rootSlotsToMove) {
            existSubscriptions |= AddSubscriptions(*root);
        }
        if (existSubscriptions) {
            ImproveSubscriptions();
            for (ISlot* root : m_rootSlotsToMove) {
                ApplyGravity(root);
            }
        }
    }
    CheckStopPieces();
}

// Planning

void Gravity::FindRoots() {
    std::ranges::fill(m_cells, Cell());
    m_rootSlotsToMove.clear();
    for (ISlot* slot : m_boardModel.Slots()) {
        // A piece's layers lie in a list of its own, which is slow to reach, and the planning asks about each cell's
        // layers up to once for every neighbour that may fall into it. Nothing moves before the planning ends, so the
        // answer is kept for the pass.
        const bool hasLayers = slot->HasLayers();
        Cell& cell = CellOf(*slot);
        cell.hasLayers = hasLayers;
        const IPiece* piece = slot->GetPiece();
        // Whether a block is stuck depends on nothing that finding the roots changes, so it is asked on the way: the
        // check reads the board, the visited marks of its own walks and the subscriptions, of which there are none yet,
        // but no cell's layers or root mark, the only facts written here.
        if ((piece != nullptr || slot->IsGenerator()) && (hasLayers ? slot->CanApplyGravity() : !slot->IsMatched()) &&
            (piece == nullptr || !piece->IsBigPiece() || !IsStuckBigPiece(*slot))) {
            m_rootSlotsToMove.push_back(slot);
            cell.isRoot = true;
        }
    }
}

/// A block that is stuck must not reserve the cells below it.
bool Gravity::IsStuckBigPiece(const ISlot& slot) {
    return std::ranges::none_of(AsCollection(GetMostVotedDirections(slot)),
                                [&](Direction direction) { return CanMoveBigPiece(slot, direction).futureMove; });
}

bool Gravity::AddSubscriptions(const ISlot& root) {
    bool foundEmptyTarget = false;
    ForEachPlace(root.Gravities(), [&](int place) {
        const Direction direction = kClockwise[place];
        const ISlot* target = root.NeighborAt(place);
        if (target == nullptr || target->IsGenerator()) {
            return;
        }
        Cell& cell = CellOf(*target);
        if (cell.hasLayers && !target->CanHavePiece(root.GetPiece())) {
            return;
        }
        foundEmptyTarget |= target->GetPiece() == nullptr;
        const Direction all = Plus(cell.sourceFalls, direction);
        cell.sourceFalls = HasAnyOf(all, Direction::Straight) ? Intersection(all, Direction::Straight) : all;
        cell.isTarget = true;
    });
    return foundEmptyTarget;
}

void Gravity::ImproveSubscriptions() {
    m_hasDiagonalSources = false;
    // Only targets have sources, and every target is a cell of the board, so no place without a cell is met here. The
    // table lists the places in column order, as the board lists its cells, and so keeps the order of the walks.
    for (std::size_t index = 0, count = m_cells.size(); index < count; ++index) {
        if (Cell& cell = m_cells[index]; HasAnyOf(cell.sourceFalls, Direction::Diagonals)) {
            if (MayBeReachedStraight(*SlotAt(index))) {
                cell.sourceFalls = Direction::None;
            } else {
                m_hasDiagonalSources = true;
            }
        }
    }
}

bool Gravity::MayBeReachedStraight(const ISlot& target) {
    StartWalk();
    for (const Direction side : kStraightDirections) {
        if (ISlot* feeder = Feeder(target, side)) {
            if (CellOf(*feeder).isTarget) {
                return true;
            }
            Visit(*feeder);
        }
    }
    for (std::size_t next = 0; next < m_walk.size(); ++next) {
        for (const Direction side : kClockwise) {
            if (ISlot* feeder = Feeder(*m_walk[next], side)) {
                if (CellOf(*feeder).isTarget || (feeder->GetPiece() != nullptr && feeder->GetPiece()->IsMoving())) {
                    return true;
                }
                Visit(*feeder);
            }
        }
    }
    return false;
}

/// The neighbour on that side, if pieces can come from there.
ISlot* Gravity::Feeder(const ISlot& slot, Direction side) {
    ISlot* neighbor = slot.GetNeighbor(side);
    const bool feeds = neighbor != nullptr && HasAnyOf(neighbor->Gravities(), Opposite(side)) &&
                       neighbor->CanApplyGravity() && neighbor->CanHavePiece(slot.GetPiece()) &&
                       (BigPieceIn(*neighbor) == nullptr || CellOf(*neighbor).isRoot);
    return feeds ? neighbor : nullptr;
}

// Moving

bool Gravity::ApplyGravity(ISlot* slot) {
    if (slot == nullptr || !std::exchange(CellOf(*slot).isRoot, false)) {
        return false;
    }
    if (slot->GetPiece() == nullptr || slot->GetPiece()->IsMoving() || IsAboutToEmpty(*slot)) {
        return false;
    }
    if (ApplyGravityInDirection(*slot, Direction::Straight)) {
        return true;
    }
    // Without a diagonal subscription anywhere a single piece has no diagonal way to try, and so draws nothing for
    // one. Most passes have none, and then the attempt is skipped.
    const bool mayFallDiagonally = m_hasDiagonalSources || BigPieceIn(*slot) != nullptr;
    return mayFallDiagonally && ApplyGravityInDirection(*slot, Direction::Diagonals);
}

/// Every attempt draws, even when a single direction is left, so that a seed always gives the same game.
bool Gravity::ApplyGravityInDirection(ISlot& slot, Direction mainDirection) {
    if (BigPieceIn(slot) != nullptr) {
        return ApplyGravityToBigPiece(slot);
    }
    Direction untried = GetFallDirections(slot, Intersection(mainDirection, slot.Gravities()));
    while (untried != Direction::None) {
        const Direction direction = At(untried, m_randomGenerator.Next(0, Length(untried)));
        untried = Minus(untried, direction);
        if (ISlot* target = slot.GetNeighbor(direction);
            target != nullptr && TryToMovePiece(slot, *target, direction)) {
            return true;
        }
    }
    return false;
}

/// A block tries the directions that most of its cells fall in, whichever the attempt, and draws as a piece does.
bool Gravity::ApplyGravityToBigPiece(ISlot& slot) {
    Direction untried = GetMostVotedDirections(slot);
    while (untried != Direction::None) {
        const Direction direction = At(untried, m_randomGenerator.Next(0, Length(untried)));
        untried = Minus(untried, direction);
        if (slot.GetNeighbor(direction) == nullptr) {
            continue;
        }
        if (!std::ranges::all_of(Footprint(slot), std::identity())) {
            return false;
        }
        if (TryToMoveBigPiece(slot, direction)) {
            return true;
        }
    }
    return false;
}

Direction Gravity::GetFallDirections(const ISlot& slot, Direction directions) {
    ForEachPlace(directions, [&](int place) {
        const Direction direction = kClockwise[place];
        if (!IsSubscribed(slot.NeighborAt(place), direction)) {
            directions = Minus(directions, direction);
        }
    });
    return directions;
}

bool Gravity::TryToMovePiece(ISlot& slot, ISlot& target, Direction direction) {
    if (IsAboutToEmpty(target)) {
        return true;
    }
    if (target.GetPiece() != nullptr && !ApplyGravity(&target)) {
        return false;
    }
    Move(slot, direction);
    return true;
}

bool Gravity::TryToMoveBigPiece(ISlot& slot, Direction direction) {
    if (!CanMoveBigPiece(slot, direction).canMove) {
        return false;
    }
    const Vector2Int origin = BlockOrigin(slot);
    const FallProcessOrder order = BigPieceIn(slot)->GetFallProcessOrder(direction);
    for (int x = order.origins.x; x != order.bounds.x; x += order.increments.x) {
        for (int y = order.origins.y; y != order.bounds.y; y += order.increments.y) {
            ISlot& from = *m_boardModel[origin + Vector2Int(x, y)];
            ApplyGravity(from.GetNeighbor(direction));
            Move(from, direction);
        }
    }
    return true;
}

void Gravity::Move(ISlot& fromSlot, Direction direction) {
    if (ISlot* target = fromSlot.GetNeighbor(direction); target != nullptr && target->GetPiece() == nullptr) {
        m_board.FallSlotContentToSlot(fromSlot, *target, direction);
    }
}

void Gravity::CheckStopPieces() {
    for (ISlot* slot : m_boardModel.Slots()) {
        if (IPiece* piece = slot->GetPiece(); piece != nullptr && piece->IsFalling() && !piece->IsMoving()) {
            const auto pin = piece->Pin();
            piece->StopFallingState(*slot);
        }
    }
}

// Big pieces

/// The straight directions in which most cells of the block fall.
Direction Gravity::GetMostVotedDirections(const ISlot& slot) const {
    Direction winners = Direction::None;
    std::ptrdiff_t mostVotes = 0;
    for (const Direction direction : kStraightDirections) {
        const auto votes = std::ranges::count_if(Footprint(slot), [&](const ISlot* cell) {
            return cell != nullptr && HasAnyOf(cell->Gravities(), direction);
        });
        if (votes > mostVotes) {
            mostVotes = votes;
            winners = direction;
        } else if (votes == mostVotes) {
            winners = Plus(winners, direction);
        }
    }
    return winners;
}

Gravity::BlockVerdict Gravity::CanMoveBigPiece(const ISlot& from, Direction direction) {
    BlockVerdict verdict{true, true};
    bool isSubscribed = false;
    for (const ISlot* cell : Footprint(from)) {
        if (cell == nullptr || !cell->CanApplyGravity()) {
            return {false, false};
        }
        const Vector2Int place = cell->Coords() - BlockOrigin(from);
        const IBigPiece* part = BigPieceIn(from)->GetPiece(place.x, place.y);
        if (part == nullptr || !part->IsGroundPiece(direction)) {
            continue;
        }
        ISlot* ground = cell->GetNeighbor(direction);
        isSubscribed |= IsSubscribed(ground, direction);
        verdict.canMove &= ground != nullptr && ground->GetPiece() == nullptr;
        if (!verdict.canMove && ground != nullptr) {
            verdict.futureMove &= WillFallInFuture(*ground);
        }
    }
    verdict.canMove &= isSubscribed;
    return verdict;
}

bool Gravity::WillFallInFuture(ISlot& start) {
    StartWalk();
    Visit(start);
    for (std::size_t next = 0; next < m_walk.size(); ++next) {
        const ISlot& slot = *m_walk[next];
        if (slot.GetPiece() == nullptr || slot.GetPiece()->IsFalling() || IsAboutToEmpty(slot)) {
            return true;
        }
        for (const Direction direction : AsCollection(Intersection(slot.Gravities(), Direction::Straight))) {
            if (ISlot* below = slot.GetNeighbor(direction)) {
                Visit(*below);
            }
        }
    }
    return false;
}

// Walks

void Gravity::StartWalk() {
    for (const ISlot* slot : m_walk) {
        CellOf(*slot).isVisited = false;
    }
    m_walk.clear();
}

void Gravity::Visit(ISlot& slot) {
    if (!std::exchange(CellOf(slot).isVisited, true)) {
        m_walk.push_back(&slot);
    }
}

} // namespace Vesk
