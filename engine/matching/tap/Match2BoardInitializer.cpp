/*
 * Fills the board with random pieces in two passes, then goes through the stages and recolours a
 * cell's surroundings where a stage has no move.
 */
#include "engine/matching/tap/Match2BoardInitializer.h"

#include "engine/board/Board.h"
#include "engine/matching/ColorGroupDatabase.h"
#include "support/Algorithms.h"

namespace Vesk {

void Match2BoardInitializer::AssignColorSetToSlots(const SlotList& slots, std::vector<int>& colors) {
    // The colours must not be empty. The chosen one is copied, since its entry is removed below so
    // that a later set draws from the rest.
    const int color = colors[GetBoard().GetRandomGenerator().Next(Support::Count(colors))];
    for (ISlot* slot : slots) {
        GetBoard().ChangePieceColor(*slot, color);
    }
    Support::RemoveFirst(colors, color);
}

void Match2BoardInitializer::InitializeColors() {
    InitializeRandomPieces(false);
    InitializeRandomPieces(true);
    EnsureAvailableMatchesOnAllStages();
}

void Match2BoardInitializer::EnsureAvailableMatchesOnAllStages() {
    for (int stage = 0; stage < StageCount(); ++stage) {
        if (StageHasMove(stage)) {
            continue;
        }
        // Only cells without a group are tried, and the first success ends the search. If none
        // succeeds, the stage stays without a move.
        for (ISlot* candidate : ShuffledCandidates()) {
            if (!m_colorGroupDatabase->GetColorGroupAt(candidate) && RecolorForMove(*candidate)) {
                break;
            }
        }
    }
}

} // namespace Vesk
