#pragma once

#include "engine/board/BoardModel.h"
#include "engine/board/BoardStrategies.h"
#include "engine/board/Forward.h"
#include "engine/board/ISlot.h"
#include "engine/board/RandomGenerator.h"
#include "engine/events/Routine.h"
#include "support/Coroutine.h"

#include <map>
#include <span>
#include <typeindex>

namespace Host {
class Camera;
} // namespace Host

namespace Vesk {

/// Kinds that are layers of one obstacle, joined by their `ReplacementBlocker`.
using BlockerSet = std::vector<const Data::Blocker::BlockerTypeData*>;

/// The board of one played level: the grid, the one random generator, the two routine runners, and the moves.
/// Own it with a `shared_ptr`, and keep a copy while calling into it: a handler may rebuild the level meanwhile.
class Board final : public Support::Object {
public:
    using BlockerType = Data::Blocker::BlockerTypeData;
    using ModifierType = Data::Modifiers::ModifierTypeData;
    using PieceType = Data::Piece::PieceTypeData;

    /// Builds the empty grid. `events` and `level` must outlive the board; one that no level plays has a null `level`.
    Board(BoardStrategies strategies, Events::MatchEvents& events, std::shared_ptr<const Data::LevelData> levelData,
          std::shared_ptr<const Data::SettingsData> settingsData, Level* level);
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;
    ~Board() override;

    // Life

    void FillBoard();
    /// Lets the blockers' behaviours see the filled board.
    void BoardInitializationEvents();
    void InitializeView(View::IBoardView& view, Host::Camera* camera);
    void EmptyBoard();
    /// Empties the board, stops its routines and ends its subscriptions. May be called twice, and from a handler.
    void DestroyBoard();
    [[nodiscard]] bool IsDestroyed() const { return m_isDestroyed; }

    [[nodiscard]] bool HasLevel() const { return m_level != nullptr; }
    /// Throws for a board without a level.
    [[nodiscard]] Level& GetLevel() const;
    [[nodiscard]] Events::MatchEvents& Events() const { return m_events; }
    [[nodiscard]] BoardModel& GetBoardModel() { return m_slots; }
    [[nodiscard]] const BoardModel& GetBoardModel() const { return m_slots; }
    /// Null outside the grid and where the level has no cell.
    [[nodiscard]] ISlot* GetSlot(Vector2Int coords) const { return m_slots[coords]; }
    [[nodiscard]] const Data::LevelData& GetLevelData() const { return *m_levelData; }
    [[nodiscard]] const Data::SettingsData& GetSettingsData() const { return *m_settingsData; }
    /// Every random choice of the rules comes from here.
    [[nodiscard]] RandomGenerator& GetRandomGenerator() { return m_randomGenerator; }
    /// Null until `InitializeView`.
    [[nodiscard]] View::IBoardView* View() const { return m_view.Get(); }

    [[nodiscard]] Gravity& GetGravity() const { return *m_gravity; }
    [[nodiscard]] Modifiers::ConveyorController& Conveyors() const { return *m_conveyors; }
    [[nodiscard]] Modifiers::GoalAreaController& GetGoalAreaController() const { return *m_goalAreaController; }
    [[nodiscard]] Modifiers::MovingPanelController& GetMovingPanelController() const { return *m_movingPanels; }

    [[nodiscard]] IBoardInitializer& BoardInitializer() const { return *m_strategies.boardInitializer; }
    [[nodiscard]] Matches::IMatchResolver& MatchResolver() const { return *m_strategies.matchResolver; }
    [[nodiscard]] Matches::IAvailableMatchFinder& AvailableMatchFinder() const {
        return *m_strategies.availableMatchFinder;
    }
    [[nodiscard]] Matches::IColorValidator& ColorValidator() const { return *m_strategies.colorValidator; }

    /// Set when the first stage starts, and never cleared.
    [[nodiscard]] bool IsStageStarted() const { return m_isStageStarted; }
    void SetIsStageStarted(bool value) { m_isStageStarted = value; }
    /// The level's verdict at its last step that nothing is going on.
    [[nodiscard]] bool IsIdling() const { return m_isIdling; }
    void SetIsIdling(bool value) { m_isIdling = value; }
    /// The player may act.
    [[nodiscard]] bool IsInteractable() const { return m_isInteractable; }
    void SetIsInteractable(bool value) { m_isInteractable = value; }

    // What the board keeps for others

    /// What a shared asset remembers about this board. It is made on first use, and stays valid while the board exists.
    template <class State>
    [[nodiscard]] State& StateOf(const Support::Object& asset) {
        std::shared_ptr<void>& state = m_assetStates[{&asset, typeid(State)}];
        if (!state) {
            state = std::make_shared<State>();
        }
        return *static_cast<State*>(state.get());
    }
    /// Keeps alive what only its subscriptions would, and disposes it in `DestroyBoard`.
    void Own(std::shared_ptr<Support::IDisposable> object);
    /// Keeps a modifier alive, also while it is between two cells.
    void StartUpdatingModifier(Modifiers::IModifier& modifier);
    void StopUpdatingModifier(Modifiers::IModifier& modifier);

    // Routines. The first stretch of a routine runs inside the call that starts it.

    /// For whatever decides the game; advanced once per logic step. The board is busy while one runs.
    std::shared_ptr<Utils::IRoutine> RunLogicRoutine(Support::Coroutine coroutine);
    /// For presentation; advanced once per frame.
    std::shared_ptr<Utils::IRoutine> RunVisualRoutine(Support::Coroutine coroutine);
    void UpdateLogicRoutines();
    void UpdateVisualRoutines();
    /// Some presentation is under way: a piece's fall or slide, an effect, a hint that follows its path.
    [[nodiscard]] bool HasVisualRoutines() const { return m_visualRoutineRunner.Count() > 0; }
    /// No logic routine is left. That is one step after the last one has finished.
    [[nodiscard]] bool IsIdle() const { return m_logicRoutineRunner.Count() == 0; }
    /// Some piece is falling, moving, leaving, or in a cell that an effect has picked.
    [[nodiscard]] bool FindMovingPieces() const;
    [[nodiscard]] bool FindTargetedPieces() const;

    // Moves. Those that answer true have started a move; the caller raises `BoardEvents::Destabilized`.

    bool SwapSlots(ISlot& origin, ISlot& destination);
    /// A swap that needs no match.
    bool ForceSwapSlots(ISlot& focus, ISlot& target, float duration);
    bool DoubleTapSlot(ISlot& slot);
    [[nodiscard]] bool WillCreateCombination(const ISlot& focus, const ISlot& target) const;
    void ProcessSpecialCombination(ISlot& origin, ISlot& target);
    /// For whoever animates a combination. Hangs each piece's view under the other cell, and answers the call that
    /// replaces both by `combined`, drawn that far from the target's centre, and fires it.
    [[nodiscard]] Callback BeginCombination(ISlot& origin, ISlot& target, IPiece& combined,
                                            Host::Vector2 viewOffset = Host::Vector2(0.0f));
    /// Deals the movable pieces anew, with no ready match and a possible move. On failure nothing has changed places.
    bool Reshuffle(bool updateViews);
    /// Raises `AvailableMatches`, and `AvailableMatch` with the best of them.
    void SuggestAvailableMatch();

    // Content

    /// `kNoColor` keeps the old piece's colour, or in an empty cell picks one that makes no match.
    void ReplacePieceWithType(ISlot& slot, const PieceType& type, int color, bool stabilizeSlot);
    void ReplacePieceWithBlocker(ISlot& slot, const BlockerType& type);
    /// Puts a new piece of the same kind in the old one's place, with its layers.
    void ChangePieceColor(ISlot& slot, int color);
    void FallSlotContentToSlot(ISlot& origin, ISlot& destiny, Direction fallDirection);
    /// Activates the piece there without damaging any layer.
    void ActivatePieceInSlot(Vector2Int coords);
    /// Damages the straight neighbours that no wall shields and that are not in `selected`.
    void ActivateAdjecentToSlot(Vector2Int coords, int matchColor, int damage, const SlotList* selected,
                                IPiece* effectSource);
    /// Slides the views of the two cells' pieces to where the pieces now are. With no piece it never calls back.
    void UpdateSlotViews(ISlot& origin, ISlot& target, Callback callback, float duration);

    // Stages

    /// Makes that stage's cells the active ones and raises `PiecesInitialized`.
    void InitializeActiveSlots(int stageIndex);
    /// Makes the listed cells the active ones; on an interactable board their ready matches then resolve.
    void InitializeActiveSlots(std::span<const Data::SlotData> slots);
    void DisableAllSlots();
    void InitializeStageSlots(std::span<const Data::SlotData> slots);
    void ResetBelongsToCurrentStage();
    void DestabilizeEmptyCurrentStageSlots();
    void FadeSlotsOnStageChange();

    // Queries. Cells come in column order. A null kind and `kNoColor` match any; typeless pieces match nothing.

    [[nodiscard]] SlotList GetActiveSlots() const;
    [[nodiscard]] SlotList GetSlotsWithPiece(const PieceType* type, int color, bool onlyActiveSlots,
                                             bool onlyCurrentStageSlots, bool checkActivationAvailability) const;
    /// The active cells that hold this very piece.
    [[nodiscard]] SlotList GetSlotsWithPiece(const IPiece& piece) const;
    void GetSlotsWithPiece(SlotList& result) const;
    [[nodiscard]] SlotList GetSlotsWithBlocker(const BlockerType* type, bool onlyActiveSlots) const;
    /// `onlyActiveSlots` holds only for the cells that are listed for their piece.
    [[nodiscard]] SlotList GetSlotsWithPieceOrBlocker(const BlockerType* blockerType, const PieceType* pieceType,
                                                      int color, bool onlyActiveSlots) const;
    /// A cell is listed once for each kind of the set that it holds. `filter` leaves out `type` and the last layers.
    [[nodiscard]] SlotList GetSlotsWithBlockersOfSameSet(const BlockerType& type, bool filter) const;
    /// Here a null kind matches nothing.
    [[nodiscard]] SlotList GetSlotsWithModifier(const ModifierType* type, bool onlyCurrentStageSlots,
                                                const Data::StageData* stage = nullptr) const;
    /// The same for a class of modifier, whatever its kind.
    template <class Modifier>
    [[nodiscard]] SlotList GetSlotsWithModifier(bool onlyCurrentStageSlots,
                                                const Data::StageData* stage = nullptr) const {
        SlotList slots = GetSlotsOfStage(onlyCurrentStageSlots, stage);
        std::erase_if(slots, [](const ISlot* slot) { return slot->FindModifier<Modifier>() == nullptr; });
        return slots;
    }
    /// All the cells that those modifiers cover.
    [[nodiscard]] SlotList GetSlotsWithAreaModifier(const ModifierType* type, bool onlyCurrentStageSlots,
                                                    const Data::StageData* stage = nullptr) const;
    /// An active cell is listed once for each modifier of that class or interface that it holds.
    template <class Modifier>
    [[nodiscard]] SlotList GetSlotsWithModifierByType() const {
        SlotList slots;
        for (ISlot* slot : GetActiveSlots()) {
            for (const auto& modifier : slot->GetAllModifiers()) {
                if (dynamic_cast<const Modifier*>(modifier.get()) != nullptr) {
                    slots.push_back(slot);
                }
            }
        }
        return slots;
    }
    /// Counts in the current stage, and only pieces of exactly that kind.
    [[nodiscard]] int GetPieceCount(const PieceType* type, int color) const;
    /// Counts in all stages the pieces of exactly that kind that lie under that blocker.
    [[nodiscard]] int GetCombinationCount(const PieceType* pieceType, int color, const BlockerType* blockerType) const;
    /// Counts in the current stage.
    [[nodiscard]] int GetBlockerCountOfSameSet(const BlockerType& type) const;
    /// Of equally common colours, the one that got there first. 0 when there is none.
    [[nodiscard]] int GetMostCommonColor(int excludedColor) const;
    [[nodiscard]] bool IsInAnyMultipleSlotsModifier(Vector2Int coords) const;
    /// The world position of the cell's view, or zero.
    [[nodiscard]] Host::Vector3 GetSlotPosition(Vector2Int coords) const;
    [[nodiscard]] static bool AreNeighbors(const ISlot* first, const ISlot* second);
    /// Whether `destiny` is the adjacent cell that way, as opposed to one behind a teleport.
    [[nodiscard]] bool AreConnected(const ISlot& origin, Direction direction, const ISlot* destiny) const;

    // Blocker kinds

    /// How many kinds the resource folder "Blockers" holds.
    [[nodiscard]] int BlockerTypeCount() const { return m_blockerTypeCount; }
    /// How many blockers of that kind live on this board.
    [[nodiscard]] int TypeCount(const BlockerType& type) const;
    void ChangeTypeCount(const BlockerType& type, int difference);
    /// Null for a kind from outside that folder.
    [[nodiscard]] const BlockerSet* GetBlockerSetForType(const BlockerType& type) const;
    [[nodiscard]] static IBlocker* GetBlockerInSlot(const ISlot* slot, const BlockerType* type);
    /// The blocker of the first of these kinds that the cell holds. The range is of plain or smart pointers.
    template <std::ranges::range Types>
    [[nodiscard]] static IBlocker* GetBlockerInSlot(const ISlot* slot, const Types& types) {
        for (const auto& type : types) {
            if (IBlocker* blocker = GetBlockerInSlot(slot, std::to_address(type))) {
                return blocker;
            }
        }
        return nullptr;
    }
    /// How many other layers lie beneath one of that kind.
    [[nodiscard]] static int GetLayerThickness(const BlockerType& type);

private:
    struct Move;

    void SetSize();
    void SetupBlockerSets();
    void AddBlockerSet(const BlockerType& type);
    void CreateControllers();
    void DisposeControllers();
    void Subscribe();
    void Unsubscribe();
    void StageStarted();
    void OnStartedIdling(bool destabilizeStartedByMovement);
    void OnBlockerCreated(ISlot& slot, IBlocker& blocker, bool isGrowing);
    void CheckMatchesDestroyedBlocker(ISlot& slot, IBlocker& blocker, bool isGrowing);
    [[nodiscard]] SlotList GetSlotsOfStage(bool onlyCurrentStageSlots, const Data::StageData* stage) const;

    [[nodiscard]] bool MayExchange(const Move& move) const;
    void StartSwap(const Move& move, const SlotList& matchedSlots, Callback completion);
    void AnimateSwap(const Move& move, float duration, Callback completion);
    void FinishValidSwap(const Move& move, const SlotList& matchedSlots);
    void FinishActivateOnSwap(const Move& move);
    void StartInvalidSwap(const Move& move);
    static void SwapSlotViews(const Move& move, Callback callback);
    static void CombineSlotViews(const Move& move, const PieceType& type, Callback callback);
    void FinishCombination(const Move& move, IPiece& combined, Host::Vector2 viewOffset);
    void RaiseStabilized(ISlot& first, ISlot& second);

    std::shared_ptr<Utils::IRoutine> RunRoutine(Utils::RoutineRunner& runner, Support::Coroutine coroutine);
    /// Moves the piece's view under the cell's, leaving it where it is on the screen.
    static void HangUnder(const IPiece& piece, const ISlot& slot);
    void FadeWithChildren(View::ITransform& view, bool fadeIn);

    BoardStrategies m_strategies;
    Events::MatchEvents& m_events;
    std::shared_ptr<const Data::LevelData> m_levelData;
    std::shared_ptr<const Data::SettingsData> m_settingsData;
    Level* m_level;
    RandomGenerator m_randomGenerator;
    Support::Ref<View::IBoardView> m_view;
    bool m_isStageStarted = false;
    bool m_isIdling = true;
    bool m_isInteractable = false;
    bool m_isDestroyed = false;

    int m_blockerTypeCount = 0;
    std::vector<BlockerSet> m_blockerSets;
    // Both are only looked up, never walked: the order of addresses must not show.
    std::map<const BlockerType*, int> m_typeCounts;
    std::map<std::pair<const Support::Object*, std::type_index>, std::shared_ptr<void>> m_assetStates;

    BoardModel m_slots;
    ModifierList m_boardMods;
    std::vector<std::shared_ptr<Support::IDisposable>> m_owned;
    std::shared_ptr<Gravity> m_gravity;
    std::shared_ptr<Modifiers::ConveyorController> m_conveyors;
    std::shared_ptr<Modifiers::GoalAreaController> m_goalAreaController;
    std::shared_ptr<Modifiers::MovingPanelController> m_movingPanels;
    Utils::RoutineRunner m_visualRoutineRunner;
    Utils::RoutineRunner m_logicRoutineRunner;
};

} // namespace Vesk
