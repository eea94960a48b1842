/*
 * Builds the paths of all stages once, then has the runner replay those of the current stage
 * whenever the interval has passed. While markers run, the runner's event comes back here for each
 * cell reached: one listener starts the branches of a fork, the other starts paths on uncovered
 * neighbours. Update does nothing until ShowHints has been called.
 */
#include "engine/matching/hints/GravityHint.h"

#include "engine/board/Board.h"
#include "engine/data/BoardData.h"
#include "engine/data/LevelData.h"
#include "host/Clock.h"

#include <ranges>

namespace Vesk::GravityHints {

namespace {

FollowPathAnimation MakeRunner(Board& board, const Data::BoardData& data) {
    const Data::Difficulty difficulty = board.GetLevelData().GetDifficulty();
    return {board, data.GetGravityHintAnimations(difficulty), data.GetGravityHintSpeed(difficulty),
            data.GetGravityHintAnimationLinger(difficulty), data.GetGravityHintExtensions(difficulty)};
}

} // namespace

GravityHint::GravityHint(Board& board, BoardModel& boardModel, const Data::BoardData& boardData,
                         std::span<const Data::StageData> stages)
    : m_board(board), m_paths(boardModel), m_animationRunner(MakeRunner(board, boardData)),
      m_frequency(boardData.GetGravityHintFrequency(board.GetLevelData().GetDifficulty())) {
    m_animationRunner.OnReachedNewSlot.Add(this, &GravityHint::TryToRunDelayedPaths);
    m_animationRunner.OnReachedNewSlot.Add(this, &GravityHint::TryToFindNewPath);
    m_paths.BuildPaths(stages);
}

void GravityHint::ShowHints(int stageIndex) {
    m_active = true;
    // Forgetting the visits lets TryToFindNewPath start the side channels again.
    m_animationRunner.Reset();
    m_animationRunner.SetStage(stageIndex);
    // The list is longest first, so the shortest path is started first.
    for (const HintPath& path : m_paths.GetPathsForStage(stageIndex) | std::views::reverse) {
        m_animationRunner.Start(m_paths, path);
    }
}

void GravityHint::Update() {
    if (!m_active || !m_board.IsStageStarted()) {
        return;
    }
    m_timeSinceLastExecution += Host::GetClock().DeltaTime();
    if (m_timeSinceLastExecution >= static_cast<float>(m_frequency)) {
        ShowHints(m_animationRunner.Stage());
        // Only this method zeroes the time, so a direct call of ShowHints does not put off the
        // next showing.
        m_timeSinceLastExecution = 0.0f;
    }
}

void GravityHint::Dispose() {
    m_active = false;
    m_animationRunner.OnReachedNewSlot.Clear();
    // This works on the routines and markers that the runner keeps, without using the board.
    m_animationRunner.Reset();
}

void GravityHint::TryToRunDelayedPaths(const HintPath& path, Vector2Int origin) {
    for (const HintPath& branch : path.DelayedPaths) {
        // Branches start at the fork, the last cell of the main path, so they all set out when the
        // marker arrives there.
        if (branch.MainPath.front() == origin) {
            m_animationRunner.Start(m_paths, branch);
        }
    }
}

void GravityHint::TryToFindNewPath(const HintPath&, Vector2Int origin) {
    const ISlot& slot = *m_board.GetSlot(origin);
    for (const Direction side : AsCollection(Minus(Direction::Straight, At(FlowOf(slot), 0)))) {
        const ISlot* neighbor = slot.GetNeighbor(side);
        // The path built here is not added to m_paths, so it is the visit count that keeps a later
        // marker from starting it again.
        if (neighbor != nullptr && !m_paths.BelongsToAnyPath(neighbor->Coords()) &&
            m_animationRunner.VisitCount(neighbor->Coords()) == 0) {
            m_animationRunner.Start(m_paths, m_paths.BuildPathForCoords(neighbor->Coords()));
        }
    }
}

} // namespace Vesk::GravityHints
