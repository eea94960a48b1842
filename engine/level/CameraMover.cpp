/*
 * Turns a stage, a cell or a followed piece into a box of cells and slides the board's view until
 * that box is framed. The framing methods pick a box and start MoveBoard as a visual routine of
 * the board, while the tour yields its moves one after another. MoveBoard updates the active cells
 * after the view has moved and before it calls back, so a callback can rely on them. Reach does
 * the arithmetic that trims a stage to the view. SlideTo stands apart: it goes to a plain position
 * and leaves masks and active cells alone.
 */
#include "engine/level/CameraMover.h"

#include "engine/board/Board.h"
#include "engine/data/LevelData.h"
#include "engine/data/SettingsData.h"
#include "engine/data/modifiers/GeneratorData.h"
#include "engine/goals/LevelGoals.h"
#include "engine/goals/ModifierObjectives.h"
#include "engine/level/Level.h"
#include "engine/matching/Astar.h"
#include "engine/view/IBoardView.h"
#include "support/Algorithms.h"

namespace Vesk {

using Data::StageData;
using Data::Modifiers::GeneratorTypeData;
using Support::Coroutine;

namespace {

// Integer division takes index 1 of three slots and index 2 of four. An empty list gives null,
// which callers treat as having no such place.
const ISlot* GetMiddleSlot(const SlotList& slots) {
    return slots.empty() ? nullptr : slots[slots.size() / 2];
}

// Both ends of a box are inclusive, so equal minimum and maximum frame exactly one cell.
CameraMover::Box BoxOf(Vector2Int cell) {
    return {cell.x, cell.x, cell.y, cell.y};
}

/// How many cells a box reaches from its centre, both ways along one axis.
class Reach {
public:
    Reach(const StageData& stage, Vector2Int center, Direction oneWay, int limit)
        : one(stage.CountSlotsInDirection(center, oneWay)),
          second(stage.CountSlotsInDirection(center, Opposite(oneWay))), m_stage(stage), m_center(center),
          m_oneWay(oneWay), m_limit(limit) {}

    // Cells beyond the centre towards `m_oneWay`, and in `second` those the opposite way. The
    // centre itself is in neither.
    int one;
    int second;

    [[nodiscard]] bool IsTooLong() const { return Excess() > 0; }

    /// When one side is short the other gives up the whole excess; otherwise both are cut to half the limit.
    void ReadjustBoundaries() {
        // Taken before either side changes, because both assignments below need the original
        // excess.
        const int excess = Excess();
        const int half = m_limit / 2;
        // With a limit of 9, sides of 2 and 10 have an excess of 4 and a half of 4: the short side
        // keeps its 2, the long one becomes 6, and 2 + 6 + 1 fills the limit. Sides of 6 and 7
        // both become 4.
        second = one < second && one < half ? second - excess : std::clamp(second, 0, half);
        // Compares with the already trimmed `second`. This mirrors the line above for the case
        // where `second` is the short side.
        one = second < one && second < half ? one - excess : std::clamp(one, 0, half);
    }

    /// Takes the longest runs that start from the cells which the other axis reaches.
    void ExpandAlong(const Reach& other) {
        one = other.LongestRun(m_oneWay);
        second = other.LongestRun(Opposite(m_oneWay));
    }

private:
    // The 1 stands for the centre cell. Zero or less means that the whole run fits.
    [[nodiscard]] int Excess() const { return one + second + 1 - m_limit; }

    [[nodiscard]] int LongestRun(Direction across) const {
        return std::max(ExpandCount(m_oneWay, across, one), ExpandCount(Opposite(m_oneWay), across, second));
    }

    [[nodiscard]] int ExpandCount(Direction expandDirection, Direction directionToCheck, int maxIterations) const {
        int longest = 0;
        for (int step = 1; step <= maxIterations; ++step) {
            // Steps start at 1, so the runs are measured from the neighbours of the centre
            // outwards. The first cell outside the stage ends the walk, even if the stage resumes
            // behind it.
            const Vector2Int cell = m_center + AsVector2Int(expandDirection) * step;
            if (!m_stage.BelongsToStage(cell)) {
                break;
            }
            longest = std::max(longest, m_stage.CountSlotsInDirection(cell, directionToCheck));
        }
        return longest;
    }

    const StageData& m_stage;
    Vector2Int m_center;
    Direction m_oneWay;
    int m_limit;
};

} // namespace

// Trims height first, then width. An axis that had to be trimmed fixes which rows or columns
// remain, and the other axis, if it was not too long itself, is measured again from those cells,
// since the stage may be wider there than at the centre. When both axes are too long from the
// start, each is only trimmed.
CameraMover::Box CameraMover::ComputeStageBoundariesFromSlot(const StageData& stage, Vector2Int center,
                                                             Vector2Int view) {
    Reach horizontal(stage, center, Direction::Left, view.x);
    Reach vertical(stage, center, Direction::Up, view.y);
    const bool wasTooTall = vertical.IsTooLong();
    if (wasTooTall) {
        vertical.ReadjustBoundaries();
        if (!horizontal.IsTooLong()) {
            horizontal.ExpandAlong(vertical);
        }
    }
    // Also catches a width that fitted at first and became too long through the expansion above.
    if (horizontal.IsTooLong()) {
        horizontal.ReadjustBoundaries();
        // A height that was already trimmed stays as it is; expanding it again would undo the
        // trimming.
        if (!wasTooTall) {
            vertical.ExpandAlong(horizontal);
            if (vertical.IsTooLong()) {
                vertical.ReadjustBoundaries();
            }
        }
    }
    // Left lowers x while up raises y, so `one` is subtracted on the first axis and added on the
    // second. A centre at x 5 with 2 cells to the left and 6 to the right gives columns 3 to 11.
    return {center.x - horizontal.one, center.x + horizontal.second, center.y - vertical.second,
            center.y + vertical.one};
}

float CameraMover::EasingDuration() const {
    return m_board.GetSettingsData().CameraEasingDuration();
}

const ISlot* CameraMover::MiddleGenerator(const StageData& stage) const {
    return GetMiddleSlot(m_board.GetSlotsWithModifier(GeneratorTypeData::ModTypeData(), false, &stage));
}

// Framing

void CameraMover::UpdateBoardPosition(const StageData& stage, Callback callback, bool forceNoDuration,
                                      bool updateMask) {
    // A stage that follows a piece but has no collector falls back to its full boundaries.
    const ISlot* collector =
        stage.IsFollowCamera() ? GetMiddleSlot(Goals::FindCollectorSlots(m_board, &stage)) : nullptr;
    const Box box = collector != nullptr ? BoxOf(collector->Coords()) : stage.GetBoundaries();
    // With a single stage there is nowhere to travel from, so the view jumps into place.
    const bool isInstant = forceNoDuration || m_board.GetLevelData().Stages().size() < 2;
    m_board.RunVisualRoutine(MoveBoard(box, isInstant ? 0 : EasingDuration(), std::move(callback), updateMask, true));
}

const ISlot* CameraMover::FindFollowedSlot() const {
    const Level& level = m_board.GetLevel();
    const ISlot* slot = nullptr;
    for (const auto& goal : level.Goals()->GetGoalsForStage(level.CurrentStageIndex())) {
        for (const auto& objective : goal->Objectives()) {
            // Objectives without distances are passed over. Each one with distances overwrites the
            // result, so the last in goal order decides, even when its answer is null.
            if (const auto* distances = dynamic_cast<const Goals::IDistanceObjective*>(objective.get())) {
                slot = m_followType == TrackType::Furthest ? distances->GetFurthestSlotToObjective()
                                                           : distances->GetClosestSlotToObjective();
            }
        }
    }
    return slot;
}

bool CameraMover::UpdateBoardPositionToPiece(const StageData& activeStage, Callback callback) {
    const ISlot* slot = FindFollowedSlot();
    // The callback is handed on only when there is a slot to frame; on false the caller has to
    // carry on by itself.
    if (slot != nullptr) {
        FrameAround(activeStage, slot->Coords(), std::move(callback));
    }
    return slot != nullptr;
}

// Tries the middle generator, then the middle active slot, then a default coordinate. A move is
// thus started in each case, unlike in UpdateBoardPositionToPiece.
void CameraMover::UpdateBoardPositionToEntry(const StageData& activeStage, Callback callback) {
    const ISlot* entry = MiddleGenerator(activeStage);
    if (entry == nullptr) {
        entry = GetMiddleSlot(m_board.GetActiveSlots());
    }
    FrameAround(activeStage, entry != nullptr ? entry->Coords() : Vector2Int(), std::move(callback));
}

void CameraMover::FrameAround(const StageData& stage, Vector2Int center, Callback callback) {
    const Data::SettingsData& settings = m_board.GetSettingsData();
    const Box box = ComputeStageBoundariesFromSlot(stage, center, {settings.DefaultWidth(), settings.DefaultHeight()});
    m_board.RunVisualRoutine(MoveBoard(box, EasingDuration(), std::move(callback), true, true));
}

// The tour at a level's start

Coroutine CameraMover::ShowAllStages(Callback callback) {
    const std::vector<StageData>& stages = m_board.GetLevelData().Stages();
    // The level's build has already framed the last stage, so only one that follows a piece still
    // needs a trip of its own. The stage list must not be empty.
    if (stages.back().IsFollowCamera()) {
        co_yield ShowFollowCameraStage(stages.back());
    }
    // Stage 0 is left out because the callback goes on to start the current stage. Four stages
    // show index 2, then 1; with one or two stages the loop does not run.
    for (int index = Support::Count(stages) - 2; index >= 1; --index) {
        const StageData& stage = stages[index];
        co_yield stage.IsFollowCamera() ? ShowFollowCameraStage(stage)
                                        : MoveBoard(stage.GetBoundaries(), EasingDuration(), nullptr, false, true);
    }
    if (callback) {
        callback();
    }
}

// The stage is held by reference across suspensions, so it has to outlive the routine; the tour
// passes elements of the level data's own list. Without a collector or a generator the stage is
// skipped and the tour goes on.
Coroutine CameraMover::ShowFollowCameraStage(const StageData& stage) {
    const ISlot* collector = GetMiddleSlot(Goals::FindCollectorSlots(m_board, &stage));
    const ISlot* generator = MiddleGenerator(stage);
    if (collector == nullptr || generator == nullptr) {
        co_return;
    }
    const BoardModel& grid = m_board.GetBoardModel();
    const Astar::Path path = Astar::FindPath(
        grid.Width(), grid.Height(), collector->Coords(), generator->Coords(),
        [&stage](const Astar::Path&, Vector2Int, Vector2Int next, Vector2Int) { return stage.BelongsToStage(next); });

    float duration = EasingDuration();
    for (const Vector2Int& cell : path) {
        // Ends at the first generator met on the way, which need not be the one that the path
        // leads to.
        if (const ISlot* slot = grid[cell]; slot != nullptr && slot->GetModifier(GeneratorTypeData::ModTypeData())) {
            break;
        }
        co_yield MoveBoard(BoxOf(cell), duration, nullptr, false, false);
        // The first move takes the normal easing time to reach the path; the later ones share the
        // stage's duration evenly. A duration of 3 over 12 cells gives 0.25 a cell. Inside the
        // loop the path has at least one cell, so the division has no zero case.
        duration = m_board.GetSettingsData().FollowCameraStageDuration() / static_cast<float>(path.size());
    }
}

// Moving

Coroutine CameraMover::MoveBoard(Box box, float duration, Callback callback, bool updateMask, bool useEasing) {
    // Runs before the move is yielded and gets the same duration, so that masks and view travel
    // together. Box and callback are taken by value because the routine outlives the call that
    // made it.
    if (updateMask) {
        UpdateMaskPosition(box, duration);
    }
    co_yield m_board.View()->UpdatePosition(box.minX, box.maxX, box.minY, box.maxY, duration, useEasing);
    ActivateSlotsIn(box);
    if (callback && !m_board.IsDestroyed()) {
        callback();
    }
}

void CameraMover::ActivateSlotsIn(Box box) {
    // The level's active stage counts here, not the stage being framed. During the tour a box may
    // therefore hold few or no cells that qualify.
    const StageData& stage = m_board.GetLevel().ActiveStage();
    std::vector<Data::SlotData> slots;
    for (int x = box.minX; x <= box.maxX; ++x) {
        for (int y = box.minY; y <= box.maxY; ++y) {
            if (stage.BelongsToStage({x, y})) {
                slots.emplace_back(Vector2Int(x, y));
            }
        }
    }
    m_board.InitializeActiveSlots(slots);
}

void CameraMover::UpdateMaskPosition(Box box, float duration) {
    std::vector<Direction> edges;
    // Looks for a slot on the line just outside one side of the box. The first hit is enough, and
    // returning at once keeps an edge from being listed twice. Slots of the whole board count,
    // whichever stage they belong to.
    const auto addIfLevelGoesOn = [&](Direction edge, Vector2Int first, Vector2Int step, int count) {
        for (int index = 0; index < count; ++index) {
            if (m_board.GetSlot(first + step * index) != nullptr) {
                edges.push_back(edge);
                return;
            }
        }
    };
    addIfLevelGoesOn(Direction::Left, {box.minX - 1, box.minY}, {0, 1}, box.maxY - box.minY);
    addIfLevelGoesOn(Direction::Right, {box.maxX + 1, box.minY}, {0, 1}, box.maxY - box.minY);
    addIfLevelGoesOn(Direction::Down, {box.minX, box.minY - 1}, {1, 0}, box.maxX - box.minX);
    addIfLevelGoesOn(Direction::Up, {box.minX, box.maxY + 1}, {1, 0}, box.maxX - box.minX);
    m_board.View()->UpdateCameraMasks(std::move(edges), box.minX, box.maxX, box.minY, box.maxY, duration);
}

void CameraMover::MoveBoardTo(Host::Vector3 target, float duration, Callback callback) {
    m_board.RunVisualRoutine(SlideTo(target, duration, std::move(callback)));
}

// The callback may be empty, and otherwise runs after the view's move has been yielded.
Coroutine CameraMover::SlideTo(Host::Vector3 target, float duration, Callback callback) {
    co_yield m_board.View()->UpdatePosition(target, duration);
    if (callback) {
        callback();
    }
}

} // namespace Vesk
