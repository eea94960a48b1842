#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/data/LevelData.h"
#include "engine/data/ObjectiveTypeData.h"
#include "engine/goals/LevelGoals.h"
#include "engine/level/CameraMover.h"
#include "engine/level/Level.h"
#include "engine/matching/hints/GravityHint.h"
#include "host/assets/Resources.h"
#include "support/Algorithms.h"

// What a level decides each time its board comes to rest, and how it goes from stage to stage.

namespace Vesk {

namespace {

void RemoveOnStageEndBlockers(Board& board) {
    for (const auto& type : Host::GetResources().LoadAll<Data::Blocker::BlockerTypeData>("Blockers")) {
        if (!type->DestroyOnStageEnd()) {
            continue;
        }
        for (ISlot* slot : board.GetSlotsWithBlocker(type.get(), true)) {
            if (IBlocker* blocker = slot->GetBlockerOfType(type.get())) {
                blocker->ForceActivate(*slot, false, false);
            }
        }
    }
}

} // namespace

/// Goals can be met without the board stirring, even before their stage begins. The player is then locked out, and so
/// cannot make the move that would bring on the next checks.
void Level::RequestEndChecks() {
    m_board->SetIsIdling(false);
}

void Level::VerifyLevelConditions(Board& board) {
    m_possibleMoveCheckDue = false;
    if (board.IsDestroyed() || m_isCompleted) {
        return;
    }
    if (m_goals->AllGoalsCompleted()) {
        CompleteStage(board);
        if (board.IsDestroyed()) {
            return;
        }
        if (m_currentStageIndex + 1 >= Support::Count(Stages())) {
            m_isCompleted = true;
            m_events.Level.OnCompletedAllStages();
            return;
        }
        ++m_currentStageIndex;
        ActivateCurrentStage();
    } else if (!ReshuffleIfNoMove(board)) {
        return;
    }
    if (!board.IsDestroyed() && !CanMove()) {
        m_events.Level.OnRanOutOfMoves();
    }
}

// The cells in play change while the board rests when the camera follows a piece or a blocker spreads: the board
// must offer a move among the new ones as it does at the end of a move. The moves left have not changed.
void Level::CheckPossibleMove(Board& board) {
    m_possibleMoveCheckDue = false;
    if (!m_isCompleted && !m_goals->AllGoalsCompleted()) {
        ReshuffleIfNoMove(board);
    }
}

bool Level::ReshuffleIfNoMove(Board& board) {
    if (board.AvailableMatchFinder().HasAvailableMatches(false)) {
        return true;
    }
    if (!board.Reshuffle(true)) {
        m_events.Level.OnCouldNotReshuffle();
        return false;
    }
    if (!board.IsDestroyed()) {
        m_events.Level.OnReshuffled();
    }
    return true;
}

void Level::CompleteStage(Board& board) {
    m_cameraWatch.Reset();
    RemoveOnStageEndBlockers(board);
    if (!board.IsDestroyed()) {
        m_events.Stage.OnCompleted();
    }
}

void Level::ActivateCurrentStage() {
    Board& board = *m_board;
    board.InitializeActiveSlots(m_currentStageIndex);
    if (board.IsDestroyed()) {
        return;
    }
    const Data::StageData& stage = ActiveStage();
    board.InitializeStageSlots(stage.Slots());
    board.FadeSlotsOnStageChange();
    SetFollowCamera();

    const auto camera = m_cameraMover;
    const Callback start = [this, &board, follows = camera->FollowCamera()] { StartStage(board, follows); };
    if (!camera->FollowCamera()) {
        camera->UpdateBoardPosition(stage, start, false, true);
        return;
    }
    m_cameraWatch = m_events.Board.StartedIdling.Subscribe([this](bool) { CheckCamera(); });
    if (!camera->UpdateBoardPositionToPiece(stage, start)) {
        camera->UpdateBoardPositionToEntry(stage, start);
    }
}

void Level::StartStage(Board& board, bool followsPiece) {
    if (m_levelData->GravityHints()) {
        m_gravityHint->ShowHints(m_currentStageIndex);
    }
    if (m_goals->AllGoalsCompleted()) {
        RequestEndChecks();
    }
    m_events.Stage.OnStarted();
    if (followsPiece && !board.IsDestroyed()) {
        m_events.Stage.OnVisibleAreaUpdated();
        // The fill leaves a move in the stage, but not always in the part of it that the camera shows.
        RequestPossibleMoveCheck();
    }
    if (!board.IsDestroyed()) {
        board.DestabilizeEmptyCurrentStageSlots();
    }
}

void Level::SetFollowCamera() {
    m_cameraMover->SetFollowCamera(false);
    for (const Data::GoalData& goal : ActiveStage().Goals()) {
        if (!goal.Follow() || goal.Goal() == nullptr) {
            continue;
        }
        m_cameraMover->SetFollowCamera(true);
        m_cameraMover->SetFollowType(goal.FollowType());
        for (const auto& objective : goal.Goal()->Objectives()) {
            if (objective && objective->FollowCamera()) {
                m_cameraMover->SetFollowPieceType(objective->FollowPiece());
            }
        }
    }
}

void Level::CheckCamera() {
    m_cameraMover->UpdateBoardPositionToPiece(ActiveStage(), [this] {
        m_events.Stage.OnVisibleAreaUpdated();
        RequestPossibleMoveCheck();
    });
}

} // namespace Vesk
