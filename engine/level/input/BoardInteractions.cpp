/*
 * Turns pointer events into booster runs, swaps and group matches. GameInput raises the events and
 * the two subclasses subscribe to them; a handler first asks OpenBoard whether the player may act,
 * then finds the cell under the pointer, and an armed booster is offered a tap or drag before it
 * can become a move. In the swapping variant press, drag and release share m_selectedSlot,
 * m_swapDone and m_markedForDoubleTap.
 */
#include "engine/level/input/BoardInteractions.h"

#include "engine/board/Board.h"
#include "engine/level/Level.h"
#include "engine/level/boosters/BoostersManager.h"
#include "engine/view/IBoardView.h"
#include "host/input/Input.h"
#include "support/Algorithms.h"

namespace Vesk::Input {

void BoardInteractions::Initialize(Level& level, View::IBoardView& boardView) {
    m_level = level;
    m_boardView = boardView;
}

void BoardInteractions::Dispose() {
    m_inputEvents.clear();
    m_gameInput->Reset();
    m_boardView = nullptr;
}

void BoardInteractions::RestrictSelectableSlots(std::vector<Vector2Int> unrestrictedSlots) {
    m_unrestrictedSlots = std::move(unrestrictedSlots);
}

bool BoardInteractions::MeetsRestrictions(const ISlot& slot) const {
    // No list at all allows every cell, while an empty list allows none.
    return !m_unrestrictedSlots || Support::Contains(*m_unrestrictedSlots, slot.Coords());
}

std::shared_ptr<Board> BoardInteractions::OpenBoard() const {
    const bool isOpen = m_listenToInput && m_level && m_boardView && m_level->CanMove();
    return isOpen ? Support::Shared(m_level->CurrentBoard()) : nullptr;
}

bool BoardInteractions::IsPlayable(const ISlot& slot) const {
    return MeetsRestrictions(slot) && slot.GetPiece() != nullptr && slot.CanBeSwapped();
}

bool BoardInteractions::TouchOrBoost(Board& board, ISlot& slot) const {
    slot.Touch();
    // The board may be gone after Touch, and then the gesture must stop here. Touch also runs for
    // restricted cells; only the booster is kept from those.
    if (board.IsDestroyed()) {
        return true;
    }
    if (MeetsRestrictions(slot) && m_level->GetBoostersManager()->RunActiveBooster(slot)) {
        TakePress();
        Announce(board, false);
        return true;
    }
    return false;
}

// A press goes on for some frames after the booster has run and disarmed itself; the rest of it, and its release, would
// select the struck cell or swap it as a move.
void BoardInteractions::TakePress() {
    Host::GetInput().TakePointerPress();
}

void BoardInteractions::Announce(Board& board, bool byMovement) {
    // A handler may have rebuilt the level during the action, and the new board must not pay for it.
    if (!board.IsDestroyed()) {
        board.Events().Board.OnDestabilized(byMovement, board.IsIdling());
    }
}

// Swapping

void BoardInteractionsMatch3::SetInputEvents() {
    using Self = BoardInteractionsMatch3;
    // Dropping the old subscriptions first keeps a repeated call from handling each event twice.
    m_inputEvents.clear();
    m_inputEvents.push_back(m_gameInput->OnMouseDown.Subscribe(std::bind_front(&Self::OnInputTap, this)));
    m_inputEvents.push_back(m_gameInput->OnMouseDrag.Subscribe(std::bind_front(&Self::OnInputDrag, this)));
    m_inputEvents.push_back(m_gameInput->OnMouseRelease.Subscribe(std::bind_front(&Self::OnInputRelease, this)));
}

void BoardInteractionsMatch3::Dispose() {
    BoardInteractions::Dispose();
    m_selectedSlot = nullptr;
    m_swapDone = false;
}

void BoardInteractionsMatch3::ClearSelection() {
    if (ISlot* selected = std::exchange(m_selectedSlot, nullptr)) {
        selected->Deselect();
    }
}

void BoardInteractionsMatch3::OnInputTap(Host::Vector2 position) {
    const auto board = OpenBoard();
    if (!board) {
        return;
    }
    m_swapDone = false;
    ISlot* slot = m_boardView->GetSlotInScreenPosition(position);
    // Pressing the selected cell again keeps the selection and its double-tap mark, so that the
    // release can count as the second tap.
    if (slot == nullptr || TouchOrBoost(*board, *slot) || slot == m_selectedSlot) {
        return;
    }
    // The old selection must survive a press on its neighbour, because SwapWithSelected needs both
    // cells on release.
    const bool willSwapOnRelease = Board::AreNeighbors(m_selectedSlot, slot) && MeetsRestrictions(*slot);
    if (willSwapOnRelease) {
        return;
    }
    ClearSelection();
    if (IsPlayable(*slot)) {
        m_selectedSlot = slot;
        m_markedForDoubleTap = false;
        slot->Select();
    }
}

Direction BoardInteractionsMatch3::ToBoardDirection(Direction direction, Host::Vector2 position) const {
    constexpr float kThreshold = 0.01f;
    // Two points one screen unit apart are mapped to the board, and taking their difference drops
    // the board's offset. If a drag of (1, 0) maps to a step of (0, 0.02), dividing by the length
    // gives (0, 1), so the board's scale does not count against the threshold. A step of zero
    // length cannot be divided and gives None.
    const Host::Vector3 step = m_boardView->ScreenToBoardSpace(position + Host::Vector2(AsVector2Int(direction))) -
                               m_boardView->ScreenToBoardSpace(position);
    const float length = glm::length(step);
    return length > 0 ? GameInput::VectorToDirection(Host::Vector2(step / length), kThreshold) : Direction::None;
}

void BoardInteractionsMatch3::OnInputDrag(Direction direction, Host::Vector2 position) {
    const auto board = OpenBoard();
    ISlot* slot = board && !m_swapDone ? m_boardView->GetSlotInScreenPosition(position) : nullptr;
    if (slot == nullptr || !IsPlayable(*slot)) {
        return;
    }
    const Direction way = ToBoardDirection(direction, position);
    ISlot* destination = slot->GetNeighbor(way);
    if (destination == nullptr || destination == slot || !board->AreConnected(*slot, way, destination) ||
        !destination->CanBeSwapped(slot) || !MeetsRestrictions(*destination)) {
        return;
    }
    ClearSelection();
    if (m_level->GetBoostersManager()->RunActiveBooster(*slot, *destination)) {
        TakePress();
        Announce(*board, false);
        return;
    }
    // Set before the outcome is known, so a press gets one attempt even if SwapSlots refuses it;
    // otherwise further drag events of the same press would try again.
    m_swapDone = true;
    if (board->SwapSlots(*slot, *destination)) {
        Announce(*board, true);
    }
}

void BoardInteractionsMatch3::OnInputRelease(Host::Vector2 position) {
    const auto board = OpenBoard();
    if (!board) {
        return;
    }
    m_swapDone = false;
    ISlot* slot = m_boardView->GetSlotInScreenPosition(position);
    if (slot == nullptr || m_selectedSlot == nullptr) {
        return;
    }
    if (slot == m_selectedSlot) {
        DoubleTap(*board, *slot);
    } else {
        SwapWithSelected(*board, *slot);
    }
}

void BoardInteractionsMatch3::SwapWithSelected(Board& board, ISlot& slot) {
    // These early exits keep the selection, so the player can still choose a neighbour. Past them
    // it is cleared, whether or not the swap succeeds.
    if (m_level->GetBoostersManager()->IsBoosterActive() || !slot.CanBeSwapped() || !MeetsRestrictions(slot) ||
        !Board::AreNeighbors(m_selectedSlot, &slot)) {
        return;
    }
    if (slot.CanBeSwapped(m_selectedSlot) && board.SwapSlots(*m_selectedSlot, slot)) {
        Announce(board, true);
    }
    ClearSelection();
}

void BoardInteractionsMatch3::DoubleTap(Board& board, ISlot& slot) {
    // The mark flips on each call: the first release stores true and returns false, the second
    // stores false and returns true. If DoubleTapSlot then refuses, the selection stays and the
    // count starts again.
    const bool isSecondTap = std::exchange(m_markedForDoubleTap, !m_markedForDoubleTap);
    if (isSecondTap && board.DoubleTapSlot(slot)) {
        Announce(board, true);
        ClearSelection();
    }
}

// Tapping groups

BoardInteractionsMatch2::BoardInteractionsMatch2(std::shared_ptr<GameInput> gameInput)
    : BoardInteractions(std::move(gameInput)) {
    // Subscribes at once, while the swapping variant reacts to nothing until SetInputEvents is
    // called on it.
    SetInputEvents();
}

void BoardInteractionsMatch2::SetInputEvents() {
    m_inputEvents.clear();
    m_inputEvents.push_back(
        m_gameInput->OnMouseRelease.Subscribe(std::bind_front(&BoardInteractionsMatch2::OnInputRelease, this)));
}

void BoardInteractionsMatch2::OnInputRelease(Host::Vector2 position) {
    const auto board = OpenBoard();
    ISlot* slot = board ? m_boardView->GetSlotInScreenPosition(position) : nullptr;
    // The order matters: a cell is touched and offered to the booster even when it holds no
    // playable piece, and its group is resolved only if neither step ended the gesture.
    if (slot != nullptr && !TouchOrBoost(*board, *slot) && IsPlayable(*slot) &&
        board->MatchResolver().ActivateMatchesOnSlot(*slot)) {
        Announce(*board, true);
    }
}

} // namespace Vesk::Input
