/*
 * Keeps a group of cells supplied with pieces of one kind. Initialize collects the cells, and at
 * the stage start SpawnPieces tops them up towards the minimum. After a move the control blocker
 * alone calls Update, which first moves on the pieces whose stay is over and then decides from
 * their count whether to add more. New pieces all come from SpawnPiece, which finds a free cell
 * where the colour is valid.
 */
#include "engine/effects/blockers/PieceSpawner.h"

#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/board/IBlocker.h"
#include "engine/board/ISlot.h"
#include "engine/board/Piece.h"
#include "engine/events/MatchEvents.h"
#include "host/assets/Fields.h"
#include "support/Algorithms.h"

namespace Vesk::Data::Blocker {

struct PieceSpawner::Pen {
    struct Cell {
        ISlot* slot;
        /// Moves until its piece goes on.
        int delay;
    };

    Support::Ref<const IBlocker> controlBlocker;
    std::vector<Cell> cells;
    /// By which an update sees that a piece was used up.
    int previousCount = -1;
    Support::Subscription stageStarts;
};

namespace {

/// The colour that a piece gets in that cell; `kNoColor` when the wanted one, or every one, would make a match.
int ValidColorFor(ISlot& slot, int wanted, Matches::IColorValidator& validator) {
    constexpr auto kAllow = Matches::AvailableMatches::Allow;
    if (wanted == kNoColor) {
        return validator.FindValidColor(slot, kAllow);
    }
    // A wanted colour that is not valid is not exchanged for another; SpawnPiece tries it in the
    // next cell.
    return validator.IsColorValidForSlot(slot, wanted, kAllow) ? wanted : kNoColor;
}

} // namespace

bool PieceSpawner::IsControl(const IBlocker& blocker) const {
    return blocker.GetBoard().StateOf<Pen>(*this).controlBlocker == &blocker;
}

void PieceSpawner::Enable(Board& board, IBlocker& blocker) const {
    Pen& pen = board.StateOf<Pen>(*this);
    // The last blocker enabled takes over, so an event sent to all of them runs Update once.
    pen.controlBlocker = blocker;
    pen.previousCount = -1;
}

void PieceSpawner::Initialize(Board& board, IBlocker& blocker, Matches::IColorValidator&) const {
    Pen& pen = board.StateOf<Pen>(*this);
    if (IsControl(blocker)) {
        pen.stageStarts = board.Events().Stage.Started.Subscribe([this, &board] { SpawnPieces(board); });
    }
    ISlot* slot = blocker.Slots().front();
    // A cell entered twice would have its piece counted twice.
    if (std::ranges::find(pen.cells, slot, &Pen::Cell::slot) == pen.cells.end()) {
        pen.cells.push_back({slot, m_blockerRelocateDelay});
    }
}

void PieceSpawner::OnStartedIdling(Board& board, IBlocker& blocker, bool destabilizeStartedByMovement) const {
    if (destabilizeStartedByMovement && IsControl(blocker)) {
        Update(board);
    }
}

void PieceSpawner::OnMoveDone(Board& board, IBlocker& blocker, bool byMovement, bool isBoardStable) const {
    if (byMovement && !isBoardStable && IsControl(blocker)) {
        Update(board);
    }
}

void PieceSpawner::OnBlockerViewDispose(IBlocker& blocker, Board& board) const {
    // Any other blocker that goes leaves its cell in the pen. The subscription refers to the board
    // and must not outlast it.
    if (IsControl(blocker) || board.IsDestroyed()) {
        Pen& pen = board.StateOf<Pen>(*this);
        pen.cells.clear();
        pen.stageStarts.Reset();
    }
}

bool PieceSpawner::BlockContainPiece(const ISlot&, const IPiece* piece, IBlocker&) const {
    return piece == nullptr || piece->Type() != m_targetType.get();
}

bool PieceSpawner::EvaluateBreakingRules(IBlocker& blocker, bool, int matchColor, const ISlot*) const {
    ISlot& slot = *blocker.Slots().front();
    if (IPiece* piece = slot.GetPiece(); piece != nullptr && piece->Color() == matchColor) {
        piece->Activate(slot);
    }
    return false;
}

void PieceSpawner::SpawnPieces(Board& board) const {
    const int count = Support::Count(board.GetSlotsWithPiece(m_targetType.get(), kNoColor, false, false, false));
    // Pieces that are there already count: with a minimum of 3 and 1 present, two are added, and
    // previousCount goes from 1 to 3 if both find a cell.
    board.StateOf<Pen>(*this).previousCount = count;
    AddPieces(board, MinimumAmount() - count);
}

void PieceSpawner::Update(Board& board) const {
    Pen& pen = board.StateOf<Pen>(*this);
    const int count = RelocatePieces(board);
    // A piece used up while the minimum still holds is only noted, and the refill waits. With
    // minimum 2, maximum 4 and previousCount 3, a count of 2 adds nothing and is stored; the same
    // count at the next update adds one.
    if (count < pen.previousCount && count >= MinimumAmount()) {
        pen.previousCount = count;
    } else if (count < m_maxConcurrent) {
        AddPieces(board, std::max(MinimumAmount() - count, 1));
    }
}

int PieceSpawner::RelocatePieces(Board& board) const {
    auto& cells = board.StateOf<Pen>(*this).cells;
    SlotList spawned;
    int count = 0;
    // By index, because a handler that hears of a new piece may end the pen.
    for (std::size_t index = 0; index < cells.size(); ++index) {
        ISlot& slot = *cells[index].slot;
        // Its piece was already counted in the cell that it came from.
        if (Support::Contains(spawned, &slot)) {
            continue;
        }
        // A delay of 2 is due at the second update. One of 0 goes to -1 and on down, so it never
        // comes due.
        const bool isDue = --cells[index].delay == 0;
        if (slot.GetPiece() == nullptr) {
            continue;
        }
        ++count;
        if (!isDue) {
            continue;
        }
        // The new piece is placed before the old one goes, so it cannot land in the same cell, and
        // nothing is lost when no cell takes it.
        if (ISlot* next = SpawnPiece(board, slot.GetPiece()->Color())) {
            spawned.push_back(next);
            slot.DestroyPiece();
        } else {
            cells[index].delay = m_blockerRelocateDelay;
        }
    }
    return count;
}

void PieceSpawner::AddPieces(Board& board, int count) const {
    for (int added = 0; added < count; ++added) {
        const int drawn = Utils::Extensions::Next(m_colors, board.GetRandomGenerator());
        if (SpawnPiece(board, drawn >= 0 ? m_colors[drawn].Color() : kNoColor) != nullptr) {
            ++board.StateOf<Pen>(*this).previousCount;
        }
    }
}

ISlot* PieceSpawner::SpawnPiece(Board& board, int color) const {
    auto& cells = board.StateOf<Pen>(*this).cells;
    const int size = Support::Count(cells);
    const int start = board.GetRandomGenerator().Next(0, size);
    // Goes round from a random start: with 5 cells and a start of 3, the order is 3, 4, 0, 1, 2.
    // Without cells the answer is null.
    for (int offset = 0; offset < size; ++offset) {
        Pen::Cell& cell = cells[(start + offset) % size];
        ISlot& slot = *cell.slot;
        if (slot.GetPiece() != nullptr || !slot.IsActive()) {
            continue;
        }
        if (const int valid = ValidColorFor(slot, color, board.ColorValidator()); valid != kNoColor) {
            // Set before AddToSlot, because a handler may clear the cells and leave this reference
            // dangling.
            cell.delay = m_blockerRelocateDelay;
            std::make_shared<Vesk::Piece>(board, m_targetType.get(), valid)->AddToSlot(slot);
            return &slot;
        }
    }
    return nullptr;
}

void PieceSpawner::Describe(Host::Fields& fields) {
    fields("m_targetType", m_targetType);
    fields("m_colors", m_colors);
    fields("m_maxConcurrent", m_maxConcurrent);
    fields("m_minimumAmount", m_minimumAmount);
    fields("m_blockerRelocateDelay", m_blockerRelocateDelay);
}

} // namespace Vesk::Data::Blocker
