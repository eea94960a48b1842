/*
 * Counts idle events of the board down to a move and asks the controller for it, which in turn
 * calls MoveModifier to shift the platform itself. The counter stays at zero while the move runs,
 * and the finish callback winds it up again. The anchor cell is the source of the platform's
 * position, area and slots.
 */
#include "engine/modifiers/panels/MovingPanelPlatform.h"

#include "engine/board/Board.h"
#include "engine/events/MatchEvents.h"
#include "engine/modifiers/panels/MovingPanelController.h"

namespace Vesk::Modifiers {

MovingPanelPlatform::MovingPanelPlatform(const Kind& type, const Data::Modifiers::MovingPanelPlatformData& data,
                                         ISlot& slot, Board& board)
    : BaseModifier(type, board), m_data(Data::Retain(&data)) {
    RefreshSlots(slot);
}

void MovingPanelPlatform::RefreshSlots(ISlot& anchor) {
    // The anchor comes first, because Area reads the coordinates through it.
    m_anchor = &anchor;
    m_slots = Area().Slots(m_board);
}

Vector2Int MovingPanelPlatform::Coords() const {
    return m_anchor->Coords();
}

std::vector<Host::Vector2> MovingPanelPlatform::GetPathVertices() const {
    return m_board.GetMovingPanelController().GetPathVertices(m_data->PanelID());
}

void MovingPanelPlatform::Setup() {
    // With any other trigger the counter stays at 0, and RequestMove then does nothing.
    if (m_data->MoveTrigger() == Data::Modifiers::MoveTriggerType::PerMove) {
        m_movesTillNextPanelMove = m_data->MovesBetweenPanelMove();
        m_board.Events().Board.StartedIdling.Add(this, &MovingPanelPlatform::OnNewMove);
    }
}

void MovingPanelPlatform::OnNewMove(bool destabilizeStartedByMovement) {
    if (destabilizeStartedByMovement && !m_isDisposed) {
        RequestMove();
    }
}

void MovingPanelPlatform::RequestMove() {
    // With a setting of 2, the first request takes the counter to 1 and the second to 0, which
    // issues the move. Requests made during the move find 0 and are ignored.
    if (m_movesTillNextPanelMove > 0 && --m_movesTillNextPanelMove == 0) {
        m_board.GetMovingPanelController().MoveIssued(*this, Support::Weakly(this, [this] { OnMoveFinished(); }));
    }
}

void MovingPanelPlatform::OnMoveFinished() {
    m_movesTillNextPanelMove = m_data->MovesBetweenPanelMove();
}

void MovingPanelPlatform::MoveModifier(Vector2Int newCoords) {
    // Holds the platform while it belongs to neither cell, between Leave and AddModifier.
    const auto self = Support::Shared(this);
    ISlot& former = *m_anchor;
    Leave(former, false);
    RefreshSlots(*m_board.GetSlot(newCoords));
    TransferView(former, *m_anchor);
    m_anchor->AddModifier(self);
    // Needs TransferView to have run, since the root view is looked up by the new cell. The slide
    // comes after it and starts from the offset it leaves.
    m_renderer.FollowAnchor();
    m_board.RunVisualRoutine(m_renderer.MovePanel(self));
}

void MovingPanelPlatform::DestroyModifier(bool) {
    // Leaving the cell may release the last other reference, and Dispose still needs the object.
    const auto pin = Pin();
    Leave(*m_anchor, true);
    Dispose();
}

void MovingPanelPlatform::Dispose() {
    m_isDisposed = true;
    m_board.Events().Board.StartedIdling.Remove(this, &MovingPanelPlatform::OnNewMove);
}

} // namespace Vesk::Modifiers
