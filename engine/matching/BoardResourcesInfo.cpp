/*
 * Tallies activated pieces by listening to the board's event from construction until Dispose,
 * which must come before destruction because the handler is registered with this object's address.
 */
#include "engine/matching/BoardResourcesInfo.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/events/MatchEvents.h"

#include <algorithm>

namespace Vesk {

BoardResourcesInfo::BoardResourcesInfo(Board& board) : m_events(board.Events()) {
    m_events.Piece.Activated.Add(this, &BoardResourcesInfo::OnPieceActivated);
}

void BoardResourcesInfo::Dispose() {
    m_events.Piece.Activated.Remove(this, &BoardResourcesInfo::OnPieceActivated);
}

void BoardResourcesInfo::OnPieceActivated(ISlot&, IPiece& piece) {
    const auto known = std::ranges::find_if(m_activated, [&](const auto& entry) { return entry.piece->Equals(piece); });
    // A piece not yet known is appended with count 0, and the shared increment makes it 1.
    ++(known != m_activated.end() ? *known : m_activated.emplace_back(Support::Shared(&piece))).count;
}

} // namespace Vesk
