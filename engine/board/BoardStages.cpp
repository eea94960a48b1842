/*
 * Keeps two flags on the cells, one for active and one for belonging to the current stage, and
 * fades the views to match the second. Setting either flag for a list of places first clears it on
 * every cell, so a call replaces the earlier selection. ExistingSlots drops places without a cell.
 */
#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/data/LevelData.h"
#include "engine/data/SettingsData.h"
#include "engine/events/MatchEvents.h"
#include "engine/view/ITransform.h"

namespace Vesk {

namespace {

/// A stage may name places where the board has no cell.
SlotList ExistingSlots(const Board& board, std::span<const Data::SlotData> listed) {
    SlotList slots;
    for (const Data::SlotData& data : listed) {
        if (ISlot* slot = board.GetSlot(data.Coords())) {
            slots.push_back(slot);
        }
    }
    return slots;
}

} // namespace

void Board::InitializeActiveSlots(int stageIndex) {
    InitializeActiveSlots(m_levelData->Stages().at(static_cast<std::size_t>(stageIndex)).Slots());
    m_events.Board.OnPiecesInitialized();
}

void Board::InitializeActiveSlots(std::span<const Data::SlotData> slots) {
    DisableAllSlots();
    const SlotList active = ExistingSlots(*this, slots);
    // All listed cells become active before the first event, so a handler sees the whole new
    // selection.
    for (ISlot* slot : active) {
        slot->SetIsActive(true);
    }
    // While the board is not interactable, cells are activated without any stabilized events.
    if (!m_isInteractable) {
        return;
    }
    for (ISlot* slot : active) {
        if (slot->GetPiece() != nullptr && !slot->GetPiece()->IsFalling()) {
            m_events.Slot.OnStabilized(*slot);
        }
    }
}

void Board::DisableAllSlots() {
    for (ISlot* slot : m_slots.Slots()) {
        slot->SetIsActive(false);
    }
}

void Board::InitializeStageSlots(std::span<const Data::SlotData> slots) {
    ResetBelongsToCurrentStage();
    for (ISlot* slot : ExistingSlots(*this, slots)) {
        slot->SetBelongsToCurrentStage(true);
    }
}

void Board::ResetBelongsToCurrentStage() {
    for (ISlot* slot : m_slots.Slots()) {
        slot->SetBelongsToCurrentStage(false);
    }
}

void Board::DestabilizeEmptyCurrentStageSlots() {
    for (ISlot* slot : m_slots.Slots()) {
        // The test reads the active flag, not the one for the current stage.
        if (slot->IsActive() && slot->GetPiece() == nullptr) {
            m_events.Slot.OnDestabilized(*slot);
        }
    }
}

void Board::FadeSlotsOnStageChange() {
    for (const ISlot* slot : m_slots.Slots()) {
        if (const ViewRef view = slot->View()) {
            // Cells of the current stage fade to 1 and all others to 0.
            FadeWithChildren(*view, slot->BelongsToCurrentStage());
        }
    }
}

void Board::FadeWithChildren(View::ITransform& view, bool fadeIn) {
    RunVisualRoutine(view.Fade(fadeIn ? 1.0f : 0.0f, fadeIn, false, m_settingsData->CameraEasing(),
                               m_settingsData->CameraEasingDuration()));
    // Fades are started view by view down the whole tree, and a missing child is skipped.
    for (int index = 0; index < view.ChildCount(); ++index) {
        if (const ViewRef child = view.GetChild(index)) {
            FadeWithChildren(*child, fadeIn);
        }
    }
}

} // namespace Vesk
