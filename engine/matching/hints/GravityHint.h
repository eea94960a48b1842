#pragma once

#include "engine/matching/hints/FollowPathAnimation.h"

namespace Vesk::Data {
class BoardData;
} // namespace Vesk::Data

namespace Vesk::GravityHints {

/// Shows, now and then, which way the pieces of a stage will flow. It changes nothing on the board.
class GravityHint final : public Support::IDisposable {
public:
    /// The paths follow the gravities and generators as they are now.
    GravityHint(Board& board, BoardModel& boardModel, const Data::BoardData& boardData,
                std::span<const Data::StageData> stages);

    /// True from the first `ShowHints` on.
    [[nodiscard]] bool Active() const { return m_active; }
    void ShowHints(int stageIndex);
    /// Once per logic step. Only the frames that run a step count towards the next showing.
    void Update();
    /// May be called after the board is gone.
    void Dispose() override;

private:
    void TryToRunDelayedPaths(const HintPath& path, Vector2Int origin);
    /// Starts markers on the side channels, which no generator's path covers.
    void TryToFindNewPath(const HintPath& path, Vector2Int origin);

    Board& m_board;
    GravityHintPaths m_paths;
    FollowPathAnimation m_animationRunner;
    int m_frequency;
    bool m_active = false;
    float m_timeSinceLastExecution = 0.0f;
};

} // namespace Vesk::GravityHints
