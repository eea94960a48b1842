/*
 * Waits for its cell to be destabilized and, if the cell is empty, asks the derived class to
 * produce something. A new piece is moved back by one cell against the fall direction and then
 * told to fall, so that it seems to enter from outside. The derived class decides what to make,
 * and uses the helpers here to choose a colour, check the room and add a piece or a blocker. A
 * counter of productions since the cell last stabilized spaces out pieces that fall as a group.
 */
#include "engine/modifiers/BaseGenerator.h"

#include "engine/board/BigPiece.h"
#include "engine/board/Blocker.h"
#include "engine/board/Board.h"
#include "engine/board/Piece.h"
#include "engine/data/BlockerTypeData.h"
#include "engine/data/LevelData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/events/MatchEvents.h"
#include "engine/modifiers/CellArea.h"
#include "engine/view/ITransform.h"
#include "host/Console.h"
#include "support/Algorithms.h"

#include <fmt/format.h>

namespace Vesk::Modifiers {
namespace {

// Blockers on the cell or on its piece rule it out, while an empty cell passes. A falling piece
// may be cleared, but not one that moves in another way.
bool CanBeCleared(const ISlot* slot) {
    if (!slot->Blockers().empty() || !slot->PieceBlockers().empty()) {
        return false;
    }
    const auto* type = slot->PieceType();
    if (type == nullptr) {
        return true;
    }
    const IPiece& piece = *slot->GetPiece();
    const bool isSliding = piece.IsMoving() && !piece.IsFalling();
    return !type->Indestructible() && !type->BigPiece() && !piece.WillBeDestroyed() && !isSliding;
}

} // namespace

BaseGenerator::BaseGenerator(const Data::Modifiers::ModifierTypeData& type, bool groupFalling, ISlot& slot,
                             Board& board)
    : BaseModifier(type, board), m_slot(slot), m_groupFalling(groupFalling) {
    // Each of the many generators of a level hears its own cell only.
    board.Events().Slot.Destabilized.AddFor(slot, this, &BaseGenerator::GeneratePiece);
    board.Events().Slot.Stabilized.AddFor(slot, this, &BaseGenerator::ResetCounter);
}

bool BaseGenerator::RemoveView(ISlot& slot) {
    // Both subscriptions end here even if the cell has no view, so the generator produces nothing
    // afterwards.
    m_board.Events().Slot.Destabilized.Remove(this, &BaseGenerator::GeneratePiece);
    m_board.Events().Slot.Stabilized.Remove(this, &BaseGenerator::ResetCounter);
    return BaseModifier::RemoveView(slot);
}

void BaseGenerator::GeneratePiece(ISlot& slot) {
    if (m_board.IsDestroyed() || slot.GetPiece() != nullptr || !slot.CanHavePiece(nullptr)) {
        return;
    }
    if (Produce()) {
        RunAnimations(slot, m_board);
        ShiftPiece();
        // Counting after the shift gives the first piece a 0. Three productions without a rest
        // pass 0, 1 and 2 to Fall when group falling is on, and 0 each time when it is off.
        ++m_generationCounter;
    }
}

void BaseGenerator::ResetCounter(ISlot&) {
    m_generationCounter = 0;
}

int BaseGenerator::ChooseColor(const PieceType& type, int color) {
    const auto& colors = m_board.GetLevelData().AvailablePieces();
    // A given colour is kept, and so is the lack of one for a kind without colour or a level that
    // lists none.
    if (!type.Colored() || color != kNoColor || colors.empty()) {
        return color;
    }
    return colors[m_board.GetRandomGenerator().Next(Support::Count(colors))].Color();
}

bool BaseGenerator::AvailableArea(Vector2Int size) const {
    // A size without extent needs no room.
    if (size.x < 1 || size.y < 1) {
        return true;
    }
    const SlotList slots = CellArea{m_slot.Coords(), size}.Slots(m_board);
    // Counting the cells catches an area that reaches past the board: 3 by 2 needs six, so finding
    // four is a refusal. The product is taken in 64 bits so that large sizes do not overflow.
    return std::ssize(slots) == std::int64_t{size.x} * size.y && std::ranges::all_of(slots, CanBeCleared);
}

void BaseGenerator::ClearArea(Vector2Int size) {
    for (ISlot* slot : CellArea{m_slot.Coords(), size}.Slots(m_board)) {
        slot->DestroyPiece();
    }
}

void BaseGenerator::AddPiece(const PieceType& type, int color, Vector2Int size) {
    if (type.BigPiece()) {
        // The covered cells must be emptied before the big piece takes them. The colour is not
        // used for a big piece.
        ClearArea(size);
        std::make_shared<BigPieceMaster>(m_board, &type, size)->AddToSlot(m_slot);
    } else {
        std::make_shared<Piece>(m_board, &type, color)->AddToSlot(m_slot);
    }
}

void BaseGenerator::AddBlocker(const BlockerType& type) {
    Blocker::Create(Data::Blocker::BlockerData(type), m_board)->AddToSlot(m_slot);
}

void BaseGenerator::ReportBadData(std::string_view problem) const {
    Host::LogWarning(fmt::format("The generator at ({}, {}) {}.", m_slot.Coords().x, m_slot.Coords().y, problem));
}

void BaseGenerator::ShiftPiece() {
    const Direction fallDirection = FallDirection(m_slot);
    // The cell may still have no piece here, for instance when a blocker was produced. ShiftSlot
    // then does nothing.
    const IBigPiece* big = m_slot.GetPiece() != nullptr ? m_slot.GetPiece()->AsBigPiece() : nullptr;
    if (big == nullptr) {
        ShiftSlot(&m_slot, fallDirection);
        return;
    }
    // The cell may be any part of the big piece. At (4, 7) with internal coordinates (1, 0), the
    // piece starts at (3, 7).
    const Vector2Int origin = m_slot.Coords() - big->InternalCoords();
    const FallProcessOrder order = big->GetFallProcessOrder(fallDirection);
    // The bounds are exclusive and the steps may be negative: from 1 to -1 by -1 visits 1 and 0.
    for (int x = order.origins.x; x != order.bounds.x; x += order.increments.x) {
        for (int y = order.origins.y; y != order.bounds.y; y += order.increments.y) {
            ShiftSlot(m_board.GetSlot(origin + Vector2Int(x, y)), fallDirection);
        }
    }
}

void BaseGenerator::ShiftSlot(ISlot* slot, Direction fallDirection) {
    // The shared reference keeps the piece alive through both calls below.
    const auto piece = Support::Shared(slot != nullptr ? slot->GetPiece() : nullptr);
    if (!piece) {
        return;
    }
    if (const ViewRef view = piece->View()) {
        // With a fall direction of (0, -1) and a cell height of 2, the view starts 2 higher. The
        // height serves for sideways falls too.
        view->SetLocalPosition(view->LocalPosition() - Host::Vector3(AsVector2Int(fallDirection), 0) * SlotSize().y);
    }
    piece->OnGenerated(*slot);
    piece->Fall(m_groupFalling ? m_generationCounter : 0);
}

} // namespace Vesk::Modifiers
