/*
 * Runs a level from build to disposal: it creates the board, goals and view services, then drives
 * them frame by frame. Build prepares everything, Play starts the camera tour that leads into the
 * current stage, and Update polls input, advances the routines and runs a logic step when enough
 * time has gathered. A step applies gravity, detects that the board has come to rest and decides
 * whether input is heard. Since event handlers may rebuild or drop the level in the middle of a
 * call, the entry points pin the level, and Play and Update also hold the board they began with
 * and test whether it was destroyed.
 */
#include "engine/level/Level.h"

#include "engine/board/Board.h"
#include "engine/data/LevelData.h"
#include "engine/data/SettingsData.h"
#include "engine/goals/Goal.h"
#include "engine/goals/LevelGoals.h"
#include "engine/level/CameraMover.h"
#include "engine/level/LevelEndHandler.h"
#include "engine/level/boosters/BoostersManager.h"
#include "engine/level/input/IBoardInteractions.h"
#include "engine/matching/BoardResourcesInfo.h"
#include "engine/matching/Gravity.h"
#include "engine/matching/SpecialCombinationsFactory.h"
#include "engine/matching/hints/GravityHint.h"
#include "engine/modifiers/ConveyorController.h"
#include "engine/modifiers/panels/MovingPanelController.h"
#include "engine/view/BoardView.h"
#include "host/Clock.h"
#include "host/render/Camera.h"
#include "support/Algorithms.h"

namespace Vesk {

Level::Level(BoardStrategies strategies, std::shared_ptr<Input::IBoardInteractions> boardInteractions,
             std::shared_ptr<const Data::SettingsData> settingsData)
    : m_strategies(std::move(strategies)), m_boardInteractions(std::move(boardInteractions)),
      m_settingsData(settingsData ? std::move(settingsData) : std::make_shared<Data::SettingsData>()) {
    // Tests the member, because the parameter was emptied by the move above. The rest of the
    // class, the destructor included, uses this pointer without a check.
    if (!m_boardInteractions) {
        throw Support::ArgumentNullException("A level needs board interactions.");
    }
    Matches::SpecialCombinationsFactory::Initialize();
}

Level::~Level() {
    // The interactions object is shared and may outlive the level, so the release below also
    // disposes it and stops its listening.
    Expire();
    ReleaseBoard();
}

// Building

void Level::Build(std::shared_ptr<const Data::LevelData> levelData, Host::SceneObject* sceneObject,
                  Host::Camera* alternativeCamera) {
    // With neither new nor earlier level data the call does nothing, and a finished build is never
    // torn down for it.
    if (!levelData && !m_levelData) {
        return;
    }
    // Comes before the new data is stored, so the old board is taken down while `m_levelData`
    // still describes it.
    ReleaseBoard();
    if (levelData) {
        m_levelData = std::move(levelData);
    }
    m_forcedJumpSlots.clear();
    m_remainingMoves = m_levelData->MaxMoves();
    // A negative limit such as -1 means unlimited. The flag is kept apart from the counter, so the
    // counter's later value does not decide it.
    m_unlimitedMoves = m_remainingMoves < 0;
    m_currentStageIndex = 0;
    m_isCompleted = false;
    m_destabilizeStartedByMovement = false;
    m_possibleMoveCheckDue = false;
    // Steps must fall on the same frames in every game, or one seed would not always give one game.
    m_accumulatedTime = 0;

    // The goals need the board, and the view services need both board and level data. The move
    // watches come last, so that filling the board cannot consume a move.
    SetupBoardLogic();
    SetupGoals();
    if (sceneObject != nullptr) {
        SetupBoardVisual(*sceneObject, alternativeCamera != nullptr ? alternativeCamera : Host::Camera::Main());
    }
    // Tokens, because a move that is being announced while the level is rebuilt must not reach the new game.
    for (const auto handler : {&Level::ConsumeMovement, &Level::OnBoardDestabilize}) {
        m_moveWatches.push_back(m_events.Board.Destabilized.Subscribe(std::bind_front(handler, this)));
    }
    // A blocker that spreads can cover the last move without stirring the board.
    m_moveWatches.push_back(
        m_events.Blocker.Created.Subscribe([this](ISlot&, IBlocker&, bool) { RequestPossibleMoveCheck(); }));
    m_strategies.matchResolver->SuscribeSlotEvents();
}

void Level::SetupBoardLogic() {
    // Assigned before it is filled, so that code reaching back through the level during the
    // filling already finds this board.
    m_board = std::make_shared<Board>(m_strategies, m_events, m_levelData, m_settingsData, this);
    m_board->FillBoard();
    m_board->BoardInitializationEvents();
}

void Level::SetupGoals() {
    const int stageCount = Support::Count(Stages());
    m_goals = std::make_shared<Goals::LevelGoals>(*this, stageCount);
    m_goals->OnAllGoalsCompleted.Add(this, &Level::RequestEndChecks);
    for (int stage = 0; stage < stageCount; ++stage) {
        // Objectives take their totals from the cells that are active when they are made.
        m_board->InitializeActiveSlots(stage);
        // Reads the stage index each time it is asked. Objectives of all stages exist from the
        // start, but this answers true only for those of the stage now in play.
        const Goals::CanUpdate isCurrent = [this, stage] { return m_currentStageIndex == stage; };
        for (const Data::GoalData& goal : Stages()[stage].Goals()) {
            // An entry without a goal kind adds nothing to its stage.
            if (goal.Goal() != nullptr) {
                m_goals->AddGoal(std::make_shared<Goals::Goal>(*m_board, goal, isCurrent), stage);
            }
        }
    }
    // The loop leaves the last stage's cells active; this returns to those of the current stage,
    // index 0 during a build.
    m_board->InitializeActiveSlots(m_currentStageIndex);
}

void Level::SetupBoardVisual(Host::SceneObject& sceneObject, Host::Camera* camera) {
    auto& view = sceneObject.GetOrAddComponent<View::BoardView>();
    view.Initialize(m_levelData->Width(), m_levelData->Height());
    m_board->InitializeView(view, camera);
    m_board->Conveyors().InitializeConveyorViews();
    m_board->GetMovingPanelController().InitializeMovingPanels();

    // These services are built on a reference to the board, which is why ReleaseBoard drops them
    // before it drops the board.
    m_boardResources = std::make_shared<BoardResourcesInfo>(*m_board);
    m_boostersManager = std::make_shared<Boosters::BoostersManager>(*m_board);
    m_gravityHint =
        std::make_shared<GravityHints::GravityHint>(*m_board, m_board->GetBoardModel(), view.GetBoardData(), Stages());

    m_cameraMover = std::make_shared<CameraMover>(*m_board);
    // Puts the view on the last stage at once, where the tour in Play begins.
    m_cameraMover->UpdateBoardPosition(Stages().back(), nullptr, true, false);

    m_boardInteractions->SetInputEvents();
    m_boardInteractions->Initialize(*this, view);
}

// Can run twice on the same objects, first from the owner and then through ReleaseBoard, so
// whatever it calls must bear a second call. Board, goals and services stay allocated for readers;
// only the camera mover and the end handler are let go.
void Level::Dispose() {
    // Makes Update return early from here on, even when disposal was triggered by a handler.
    m_startedGame = false;
    // Dropped before the board is destroyed, so that its teardown cannot reach the move handlers.
    m_moveWatches.clear();
    m_cameraWatch.Reset();
    m_boardInteractions->Dispose();
    m_boardInteractions->SetListenToInput(false);
    // The member is already null while the handler is being disposed, and the local pointer keeps
    // the handler alive until that is done.
    if (const auto endHandler = std::exchange(m_endHandler, nullptr)) {
        endHandler->Dispose();
    }
    m_cameraMover = nullptr;
    if (m_board) {
        m_board->DestroyBoard();
    }
    for (Support::IDisposable* service : std::initializer_list<Support::IDisposable*>{
             m_boostersManager.get(), m_boardResources.get(), m_gravityHint.get()}) {
        // After a build without a scene object these pointers are null.
        if (service != nullptr) {
            service->Dispose();
        }
    }
}

/// Also lets go of what a disposed level still offers for reading.
void Level::ReleaseBoard() {
    Dispose();
    if (const auto goals = std::exchange(m_goals, nullptr)) {
        goals->Dispose();
    }
    m_boostersManager = nullptr;
    m_boardResources = nullptr;
    m_gravityHint = nullptr;
    m_board = nullptr;
}

// Playing

void Level::Play(const Data::Boosters::BoosterTypeList& preGameBoosters) {
    if (!m_levelData) {
        return;
    }
    // Null after a build without a scene object and also after Dispose, so a disposed level has to
    // be built again before it can be played.
    if (!m_cameraMover) {
        throw Support::InvalidOperationException("Only a level that was built on a scene object can be played.");
    }
    const auto pin = Pin();
    const auto board = m_board;
    m_startedGame = true;
    // Set again because the counter can be changed between Build and Play.
    m_remainingMoves = m_levelData->MaxMoves();
    m_boostersManager->InitializeActivatedBoosters(preGameBoosters);
    if (m_endHandler) {
        m_endHandler->Dispose();
    }
    m_endHandler = std::make_shared<LevelEndHandler>(*board, *this);
    m_events.Level.OnStarted();
    // A handler of the start event may have rebuilt or disposed the level. Dispose clears the
    // camera mover and destroys the board together, so a live board here means that the mover is
    // still there.
    if (!board->IsDestroyed()) {
        board->RunVisualRoutine(m_cameraMover->ShowAllStages([this] { ActivateCurrentStage(); }));
    }
}

void Level::SkipCompleteLevelSequence(const CollectPieces& onCollectPieces) {
    const auto pin = Pin();
    // Before Play there is no end handler, and the call does nothing.
    if (m_endHandler) {
        m_endHandler->SkipCompleteLevelSequence(onCollectPieces);
    }
}

// Whatever raises an event may come back to find its board destroyed, and the level at the start of another game.
void Level::Update() {
    if (!m_startedGame) {
        return;
    }
    const auto pin = Pin();
    const auto board = m_board;
    m_boardInteractions->Update();
    // After a rebuild `m_board` is a different board, so the local one is asked; its destruction
    // ends this frame's work.
    if (board->IsDestroyed()) {
        return;
    }

    m_accumulatedTime += Host::GetClock().DeltaTime();
    // At a step time of 0.02 and frames of 0.015, the first frame reaches 0.015 and runs no step,
    // the second reaches 0.030, runs one and keeps 0.010, and the third reaches 0.025 and runs
    // another. After a long frame the surplus is worked off one step per frame.
    const bool isStepDue = m_accumulatedTime >= Data::SettingsData::StepTime();
    if (isStepDue) {
        m_accumulatedTime -= Data::SettingsData::StepTime();
        board->UpdateLogicRoutines();
    }
    board->UpdateVisualRoutines();
    if (isStepDue && !board->IsDestroyed()) {
        Step(*board);
    }
    // Pieces that fall, match or burst, and what the board presents, are shown at the full rate until the board has
    // settled and its presentation ended; a level that the time scale holds still shows nothing new.
    if (!board->IsDestroyed() && (!board->IsIdling() || board->HasVisualRoutines()) &&
        Host::GetClock().TimeScale() > 0) {
        Host::GetClock().AskForFrameWithin(0);
    }
}

void Level::Step(Board& board) {
    // Gravity goes first, so that rest is judged on the board as this step leaves it.
    board.GetGravity().ProcessGravity();
    DetectIdle(board);
    // The request stays pending while the board is busy and is taken up in the first step that
    // finds it idling.
    if (m_possibleMoveCheckDue && board.IsIdling() && !board.IsDestroyed()) {
        CheckPossibleMove(board);
    }
    if (board.IsDestroyed()) {
        return;
    }
    // Worked out afresh in each step, so a value set elsewhere lasts only until the next one
    // unless input is blocked externally. Simultaneous matches let the player act while pieces
    // still move.
    if (!m_blockInputExternally) {
        m_boardInteractions->SetListenToInput(!m_goals->AllGoalsCompleted() && board.IsInteractable() &&
                                              (board.IsIdling() || m_settingsData->SimultaneousMatches()));
    }
    // The hint exists here, because a level can only be played after a build with a scene object.
    if (m_levelData->GravityHints()) {
        m_gravityHint->Update();
    }
}

// IsIdle tells the state of the moment, while IsIdling remembers that rest was announced. The
// event is therefore raised once for each time the board settles, not in each step of rest. The
// search for moving pieces stands last in the condition and runs only when the cheaper tests pass.
void Level::DetectIdle(Board& board) {
    if (!board.IsIdle()) {
        board.SetIsIdling(false);
    } else if (!board.IsIdling() && !board.IsDestroyed() && !board.FindMovingPieces()) {
        // Set before the event, so that its handlers already see an idling board.
        board.SetIsIdling(true);
        m_events.Board.OnStartedIdling(m_destabilizeStartedByMovement);
        VerifyLevelConditions(board);
        m_destabilizeStartedByMovement = false;
    }
}

// Moves and input

void Level::OnBoardDestabilize(bool byMovement, bool isBoardIdling) {
    // Stays set once a move has disturbed a resting board. The falls and matches that follow
    // report no movement and cannot clear it; DetectIdle does that after the next rest.
    m_destabilizeStartedByMovement |= byMovement && isBoardIdling;
}

// The unnamed second parameter gives this the same signature as OnBoardDestabilize, which lets
// Build subscribe both in one loop.
void Level::ConsumeMovement(bool byMovement, bool) {
    if (byMovement && !m_unlimitedMoves) {
        --m_remainingMoves;
    }
}

void Level::AddMoves(int moves) {
    // An unlimited level keeps its negative counter and only has its board made interactable.
    if (!m_unlimitedMoves) {
        m_remainingMoves += moves;
    }
    RequireBoard().SetIsInteractable(true);
}

bool Level::ListenToInput() const {
    return m_boardInteractions->ListenToInput();
}

void Level::ForceBlockInput() {
    // The flag keeps Step from turning input back on, and the direct call below makes the block
    // take effect at once. Neither Build nor Dispose clears the flag.
    m_blockInputExternally = true;
    m_boardInteractions->SetListenToInput(false);
}

void Level::RestoreListenToInput(bool listenToInput) {
    m_blockInputExternally = false;
    // Holds until the next step, which decides by the state of the board again.
    m_boardInteractions->SetListenToInput(listenToInput);
}

void Level::RestrictSelectableSlots(std::vector<Vector2Int> unrestrictedSlots) {
    m_boardInteractions->RestrictSelectableSlots(std::move(unrestrictedSlots));
}

void Level::RemoveSlotRestrictions() {
    m_boardInteractions->RemoveSlotRestrictions();
}

void Level::AddForcedNextJumpCoords(Vector2Int coords) {
    m_forcedJumpSlots.push_back(coords);
}

std::optional<Vector2Int> Level::TryGetNextJumpForcedPosition() {
    if (m_forcedJumpSlots.empty()) {
        return std::nullopt;
    }
    // Copied before the pop, which destroys the element. With (2,3) and then (4,1) queued, calls
    // give (2,3), (4,1) and then nothing; a new build empties the queue.
    const Vector2Int coords = m_forcedJumpSlots.front();
    m_forcedJumpSlots.pop_front();
    return coords;
}

void Level::OffsetBoard(Host::Vector3 offset, Callback callback) {
    constexpr float kDuration = 0.3f;
    if (!m_cameraMover) {
        throw Support::InvalidOperationException("The level has no view to move.");
    }
    // The offset is passed on as the target position itself; nothing is added to it here.
    m_cameraMover->MoveBoardTo(offset, kDuration, std::move(callback));
}

} // namespace Vesk
