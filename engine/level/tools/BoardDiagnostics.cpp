/*
 * Copies a running level into plain data, lists its possible moves, plays one of them and forces
 * the level to end. State, movements and play go through `GetBoard`, which throws while there is
 * no board; the methods that end the level work on the level alone. A movement from `GetMovements`
 * can be handed to `Move` as it is, since an origin and a direction are enough for a swap or an
 * activation.
 */
#include "engine/level/tools/BoardDiagnostics.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/IPiece.h"
#include "engine/data/SettingsData.h"
#include "engine/data/SlotData.h"
#include "engine/goals/LevelGoals.h"
#include "engine/level/Level.h"
#include "engine/level/boosters/BoostersManager.h"
#include "engine/level/input/IBoardInteractions.h"
#include "engine/modifiers/IModifier.h"

namespace Vesk::Diagnostics {

namespace {

Data::SlotState StateOf(const ISlot& slot) {
    Data::SlotState state{.position = slot.Coords(), .gravity = slot.Gravities()};
    if (const IPiece* piece = slot.GetPiece()) {
        // The qualified call starts its lookup in `Asset`, so a `Name` declared further down does
        // not replace it.
        state.piece = {piece->Type() != nullptr ? piece->Type()->Asset::Name() : "none", piece->Color()};
    }
    const auto addNames = [&](const auto& entities) {
        for (const auto& entity : entities) {
            state.entityIDs.push_back(entity->Type().Asset::Name());
        }
    };
    // The order of these calls is part of the result, because `entityIDs` is compared element by
    // element.
    addNames(slot.GetAllModifiers());
    addNames(slot.Blockers());
    addNames(slot.PieceBlockers());
    return state;
}

} // namespace

Board& BoardDiagnostics::GetBoard() const {
    if (m_level.CurrentBoard() == nullptr) {
        throw Support::InvalidOperationException("There is no board to diagnose.");
    }
    return *m_level.CurrentBoard();
}

const Vesk::Data::LevelData* BoardDiagnostics::GetLevelData() const {
    return m_level.CurrentLevelData().get();
}

Data::State BoardDiagnostics::GetState() const {
    const Board& board = GetBoard();
    Data::State state{.game = {.stage = m_level.CurrentStageIndex()},
                      .board = {.seed = m_level.Seed(), .size = board.GetBoardModel().Size()}};
    if (const Boosters::BoostersManager* boosters = m_level.GetBoostersManager()) {
        for (const auto& booster : boosters->Boosters()) {
            state.game.boosters.push_back(booster->Type().Name());
        }
    }
    for (const auto& goal : m_level.Goals()->Goals()) {
        state.board.goals.push_back({goal->Type().Name(), goal->Current(), goal->Total()});
    }
    for (const ISlot* slot : board.GetActiveSlots()) {
        state.board.slots.push_back(StateOf(*slot));
    }
    return state;
}

std::vector<Data::Movement> BoardDiagnostics::GetMovements() const {
    return GetMovements(GetBoard().AvailableMatchFinder().GetAvailableMatches());
}

std::vector<Data::Movement>
BoardDiagnostics::GetMovements(const std::vector<Matches::AvailableMatch>& availableMatches) {
    std::vector<Data::Movement> movements;
    for (const Matches::AvailableMatch& match : availableMatches) {
        movements.push_back({.origin = match.Origin->Coords(), .direction = match.Direction, .weight = match.Order});
    }
    return movements;
}

bool BoardDiagnostics::Move(const Data::Movement& movement, bool consumeMove) {
    // Playing a move can destroy the board, which is still asked about that afterwards, so the
    // level and the board are held until the end of the method.
    const auto pin = m_level.Pin();
    const auto board = Support::Shared(&GetBoard());
    ISlot* slot = board->GetSlot(movement.origin);
    // A board that is not idling takes a move only when the settings allow simultaneous matches.
    const bool mayAct = board->IsInteractable() && !board->IsDestroyed() &&
                        (board->IsIdling() || m_level.GetSettingsData().SimultaneousMatches());
    if (!mayAct || slot == nullptr) {
        return false;
    }
    if (!movement.booster.empty()) {
        // This path returns before the count of moves is touched, so `consumeMove` has no effect
        // on a booster.
        m_level.GetBoostersManager()->SelectBooster(movement.booster);
        m_level.GetBoostersManager()->RunActiveBooster(*slot);
        return true;
    }

    if (movement.direction == Direction::None) {
        slot->ActivateByMatch(*board, kNoColor);
    } else if (ISlot* destination = slot->GetSlotInDirection(movement.direction); destination == nullptr) {
        return false;
    } else if (board->SwapSlots(*slot, *destination) && !board->IsDestroyed()) {
        // Only a swap that was accepted and left the board standing is announced. A refused one
        // still reaches the lines below and returns true.
        board->Events().Board.OnDestabilized(true, board->IsIdling());
    }
    if (consumeMove && !board->IsDestroyed()) {
        m_level.SetRemainingMoves(m_level.RemainingMoves() - 1);
    }
    return true;
}

void BoardDiagnostics::ReplaceSelectedPiece(const Vesk::Data::Piece::PieceTypeData& type, int color) {
    if (ISlot* slot = m_level.BoardInteractions()->SelectedSlot()) {
        GetBoard().ReplacePieceWithType(*slot, type, color, true);
    }
}

void BoardDiagnostics::CompleteLevel() {
    // The flag is set before the event, so its listeners already see a completed level.
    m_level.SetIsCompleted(true);
    m_level.Events().Level.OnCompletedAllStages();
}

void BoardDiagnostics::CompleteLevelOnMovementRemain() {
    m_level.SetRemainingMoves(1);
    CompleteLevel();
}

void BoardDiagnostics::OutOfMoves() {
    // The count is set first, so the listeners of the event read zero moves.
    m_level.SetRemainingMoves(0);
    m_level.Events().Level.OnRanOutOfMoves();
}

} // namespace Vesk::Diagnostics
