#pragma once

#include "engine/board/BoardStrategies.h"
#include "engine/data/Difficulty.h"
#include "engine/events/MatchEvents.h"
#include "engine/level/boosters/BoosterTypeData.h"

#include <deque>
#include <optional>
#include <string_view>

namespace Host {
class Camera;
class SceneObject;
} // namespace Host

namespace Vesk {

class BoardResourcesInfo;
class CameraMover;
class LevelEndHandler;

namespace Boosters {
class BoostersManager;
} // namespace Boosters

namespace Data::Modifiers {
class TaggedGoalAreaData;
} // namespace Data::Modifiers

namespace Goals {
class LevelGoals;
} // namespace Goals

namespace GravityHints {
class GravityHint;
} // namespace GravityHints

namespace Input {
class IBoardInteractions;
} // namespace Input

/// Takes the kinds of the specials that a skipped end sequence would still have fired.
using CollectPieces = std::function<void(const std::vector<const Data::Piece::PieceTypeData*>&)>;

/// A level in play: `Build` it, `Play` it, and `Update` it once a frame. One object serves many levels in turn; its
/// events, strategies and input stay, and everything else is made anew by each build.
///
/// A factory makes it. A handler that runs inside `Update` may rebuild it, dispose it or drop the last pointer to it.
class Level final : public Support::IDisposable {
public:
    /// Null settings stand for the defaults.
    Level(BoardStrategies strategies, std::shared_ptr<Input::IBoardInteractions> boardInteractions,
          std::shared_ptr<const Data::SettingsData> settingsData);
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    ~Level() override;

    // Life

    /// Null level data means the same level again, and a null camera the main one. Without a scene object only the
    /// board and the goals are made; such a build can be read, but not played.
    void Build(std::shared_ptr<const Data::LevelData> levelData, Host::SceneObject* sceneObject,
               Host::Camera* alternativeCamera = nullptr);
    /// The first stage starts once the camera has panned over all stages.
    void Play(const Data::Boosters::BoosterTypeList& preGameBoosters = {});
    /// Polls input, advances the routines, and runs at most one logic step.
    void Update();
    /// Destroys the board. A later `Build` starts afresh.
    void Dispose() override;
    /// Completes a won level at once.
    void SkipCompleteLevelSequence(const CollectPieces& onCollectPieces);

    // What lasts

    [[nodiscard]] Vesk::Events::MatchEvents& Events() { return m_events; }
    [[nodiscard]] const Data::SettingsData& GetSettingsData() const { return *m_settingsData; }
    [[nodiscard]] Input::IBoardInteractions* BoardInteractions() const { return m_boardInteractions.get(); }

    // What the last build made. All are null before the first; after `Dispose` they can still be read, and are inert.

    [[nodiscard]] const std::shared_ptr<const Data::LevelData>& CurrentLevelData() const { return m_levelData; }
    [[nodiscard]] Board* CurrentBoard() const { return m_board.get(); }
    [[nodiscard]] Vesk::Goals::LevelGoals* Goals() const { return m_goals.get(); }
    /// Null after a build without a scene object, like `BoardResources`.
    [[nodiscard]] Boosters::BoostersManager* GetBoostersManager() const { return m_boostersManager.get(); }
    [[nodiscard]] BoardResourcesInfo* BoardResources() const { return m_boardResources.get(); }

    // The level data. These throw before the first build.

    [[nodiscard]] int ID() const;
    [[nodiscard]] Data::Difficulty GetDifficulty() const;
    /// The seed that the board really used.
    [[nodiscard]] int Seed() const;
    [[nodiscard]] const std::vector<Data::StageData>& Stages() const;
    [[nodiscard]] const Data::StageData& ActiveStage() const;
    /// The first in column order, or null.
    [[nodiscard]] const Data::Modifiers::TaggedGoalAreaData* FindGoalTaggedModifier(std::string_view tag) const;

    // Progress

    [[nodiscard]] int CurrentStageIndex() const { return m_currentStageIndex; }
    /// The goals of the last stage are met.
    [[nodiscard]] bool IsCompleted() const { return m_isCompleted; }
    void SetIsCompleted(bool value) { m_isCompleted = value; }
    /// Stays at its negative start when moves are unlimited.
    [[nodiscard]] int RemainingMoves() const { return m_remainingMoves; }
    void SetRemainingMoves(int value) { m_remainingMoves = value; }
    [[nodiscard]] bool CanMove() const { return m_remainingMoves > 0 || m_unlimitedMoves; }
    /// Also makes the board interactable.
    void AddMoves(int moves);
    void ConsumeMovement(bool byMovement, bool wasBoardIdling);

    // Input

    [[nodiscard]] bool ListenToInput() const;
    [[nodiscard]] bool BlockInputExternally() const { return m_blockInputExternally; }
    /// A flag for the host's own use.
    [[nodiscard]] bool IsInputEnabled() const { return m_isInputEnabled; }
    void SetIsInputEnabled(bool value) { m_isInputEnabled = value; }
    /// Keeps input off until `RestoreListenToInput`.
    void ForceBlockInput();
    void RestoreListenToInput(bool listenToInput);
    /// Only these cells take input from now on.
    void RestrictSelectableSlots(std::vector<Vector2Int> unrestrictedSlots);
    void RemoveSlotRestrictions();

    // The board. These throw before the first build.

    /// The best possible move.
    [[nodiscard]] std::optional<Matches::AvailableMatch> GetAvailableMatch() const;
    [[nodiscard]] ISlot* GetSlotFromTile(Vector2Int coords) const;
    [[nodiscard]] Host::Vector3 GetSlotPosition(Vector2Int coords) const;
    [[nodiscard]] ViewRef GetPieceViewForCoord(Vector2Int coords) const;
    /// The world positions of all active cells but these.
    [[nodiscard]] std::vector<Host::Vector3> GetPositionsToDarkenSlots(const SlotList& slots) const;
    /// Where in the world the swap would end, if the cell can be matched that way.
    [[nodiscard]] std::optional<Host::Vector3> CanBeMatched(const ISlot& slotOrigin, const ISlot& slotToSwap) const;
    /// The active cells in which the uppermost thing is of the kind with that asset name.
    [[nodiscard]] std::vector<Vector2Int> GetSlotsWithPiece(std::string_view pieceId) const;
    [[nodiscard]] std::vector<Vector2Int> GetSlotsWithBlocker(std::string_view blockerId) const;
    [[nodiscard]] Modifiers::GoalAreaController& GetGoalAreasController() const;
    /// Slides the board's view to that position.
    void OffsetBoard(Host::Vector3 offset, Callback callback);

    /// Queues a destination that the next jumping blocker must take.
    void AddForcedNextJumpCoords(Vector2Int coords);
    /// Takes the oldest out of the queue.
    [[nodiscard]] std::optional<Vector2Int> TryGetNextJumpForcedPosition();

private:
    [[nodiscard]] const Data::LevelData& RequireLevelData() const;
    [[nodiscard]] Board& RequireBoard() const;

    void ReleaseBoard();
    void SetupBoardLogic();
    void SetupGoals();
    void SetupBoardVisual(Host::SceneObject& sceneObject, Host::Camera* camera);
    void OnBoardDestabilize(bool byMovement, bool isBoardIdling);
    void Step(Board& board);
    void DetectIdle(Board& board);

    void RequestEndChecks();
    /// The cells in play have changed, perhaps while the board is at rest.
    void RequestPossibleMoveCheck() { m_possibleMoveCheckDue = true; }
    void CheckPossibleMove(Board& board);
    /// False when there was no move and no reshuffle could make one.
    bool ReshuffleIfNoMove(Board& board);
    void VerifyLevelConditions(Board& board);
    void CompleteStage(Board& board);
    void ActivateCurrentStage();
    void StartStage(Board& board, bool followsPiece);
    void SetFollowCamera();
    void CheckCamera();

    Vesk::Events::MatchEvents m_events;
    BoardStrategies m_strategies;
    std::shared_ptr<Input::IBoardInteractions> m_boardInteractions;
    std::shared_ptr<const Data::SettingsData> m_settingsData;

    std::shared_ptr<const Data::LevelData> m_levelData;
    std::shared_ptr<Board> m_board;
    std::shared_ptr<Vesk::Goals::LevelGoals> m_goals;
    std::shared_ptr<Boosters::BoostersManager> m_boostersManager;
    std::shared_ptr<BoardResourcesInfo> m_boardResources;
    std::shared_ptr<GravityHints::GravityHint> m_gravityHint;
    std::shared_ptr<CameraMover> m_cameraMover;
    std::shared_ptr<LevelEndHandler> m_endHandler;
    std::vector<Support::Subscription> m_moveWatches;
    Support::Subscription m_cameraWatch;
    std::deque<Vector2Int> m_forcedJumpSlots;

    int m_remainingMoves = 0;
    int m_currentStageIndex = 0;
    float m_accumulatedTime = 0;
    bool m_unlimitedMoves = false;
    bool m_isCompleted = false;
    bool m_startedGame = false;
    bool m_destabilizeStartedByMovement = false;
    bool m_possibleMoveCheckDue = false;
    bool m_blockInputExternally = false;
    bool m_isInputEnabled = true;
};

namespace LevelHelper {

/// The world positions of the active cells that are not listed, in column order.
[[nodiscard]] std::vector<Host::Vector3> GetPositionsToDarkenSlots(const SlotList& slots, const Board& board);

} // namespace LevelHelper

} // namespace Vesk
