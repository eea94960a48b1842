#pragma once

#include "engine/board/Forward.h"

#include <span>

namespace Vesk::GravityHints {

/// A way that pieces take.
struct HintPath {
    std::vector<Vector2Int> MainPath;
    /// The branches of the fork at which the main path ends. Each starts at that fork.
    std::vector<HintPath> DelayedPaths;

    [[nodiscard]] int Count() const { return static_cast<int>(MainPath.size()); }
};

/// The cell's straight gravities.
[[nodiscard]] Direction FlowOf(const ISlot& slot);

/// The ways from the generators of every stage along the cells' gravities. Teleports are not followed.
class GravityHintPaths {
public:
    explicit GravityHintPaths(const BoardModel& boardModel) : m_boardModel(boardModel) {}

    void BuildPaths(std::span<const Data::StageData> stages);
    /// The cell must exist.
    [[nodiscard]] HintPath BuildPathForCoords(Vector2Int start);

    /// Longest first. Empty for a stage that the level does not have.
    [[nodiscard]] std::span<const HintPath> GetPathsForStage(int stageIndex) const;
    [[nodiscard]] bool BelongsToAnyPath(Vector2Int coords) const;
    [[nodiscard]] static bool BelongsToPath(const HintPath& path, Vector2Int coords);

private:
    [[nodiscard]] HintPath BuildBranch(Vector2Int start);
    /// The cell itself when nothing leaves it.
    [[nodiscard]] Vector2Int NextCell(Vector2Int current) const;
    [[nodiscard]] bool NodeFilter(std::span<const Vector2Int> partialPath, Vector2Int origin,
                                  Vector2Int candidate) const;
    bool EndNodeFilter(std::span<const Vector2Int> partialPath, Vector2Int current, HintPath& path);
    void AddDelayedPaths(HintPath& path, const ISlot& fork);

    const BoardModel& m_boardModel;
    std::vector<std::vector<HintPath>> m_paths;
    /// Which way a path leaves a fork. It stays as the last fork has left it.
    int m_forkPathCount = 0;
    /// The forks whose branches are being built; a branch that comes back to one of them ends.
    std::vector<const ISlot*> m_openForks;
    int m_forksLeft = 0;
};

} // namespace Vesk::GravityHints
