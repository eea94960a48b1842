/*
 * Keeps the colour groups of a board current by passing each cell that settles or comes loose on
 * to the database it owns. `Initialize` has to come first, since the other methods use the events
 * and the database that it sets.
 */
#include "engine/matching/ColorGroupResolver.h"

#include "engine/board/Board.h"
#include "engine/events/MatchEvents.h"

namespace Vesk::Matches {

void ColorGroupResolver::Initialize(Board& board, Events::MatchEvents& events) {
    m_board = board;
    m_events = &events;
    m_colorGroupDatabase = std::make_shared<ColorGroupDatabase>(board, events);
    board.BoardInitializer().InitializeDatabase(*m_colorGroupDatabase);
    board.AvailableMatchFinder().Initialize(*m_colorGroupDatabase);
}

void ColorGroupResolver::SuscribeSlotEvents() {
    // Taking the handlers off first keeps a repeated call from subscribing them twice.
    UnsuscribeSlotEvents();
    m_events->Slot.Stabilized.Add(this, &ColorGroupResolver::OnSlotStabilized);
    m_events->Slot.Destabilized.Add(this, &ColorGroupResolver::OnSlotDestabilized);
}

void ColorGroupResolver::UnsuscribeEvents() {
    UnsuscribeSlotEvents();
    // The database has subscriptions of its own, apart from the two for single cells.
    m_colorGroupDatabase->UnsuscribeEvents();
}

void ColorGroupResolver::UnsuscribeSlotEvents() {
    m_events->Slot.Stabilized.Remove(this, &ColorGroupResolver::OnSlotStabilized);
    m_events->Slot.Destabilized.Remove(this, &ColorGroupResolver::OnSlotDestabilized);
}

void ColorGroupResolver::OnSlotStabilized(ISlot& slot) {
    m_colorGroupDatabase->OnSlotStabilized(&slot);
}

void ColorGroupResolver::OnSlotDestabilized(ISlot& slot) {
    m_colorGroupDatabase->OnSlotDestabilized(&slot);
}

} // namespace Vesk::Matches
