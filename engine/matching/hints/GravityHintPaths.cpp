/*
 * Follows the gravities from each generator cell, using the A* search as a plain walker.
 * BuildBranch walks until EndNodeFilter stops it; at a fork, that filter builds the branches
 * through AddDelayedPaths, which calls BuildBranch again, so a path becomes a tree. The fork
 * index, the stack of open forks and the fork budget carry the state of this recursion, and
 * BuildPathForCoords refills the budget for each tree.
 */
#include "engine/matching/hints/GravityHintPaths.h"

#include "engine/board/BoardModel.h"
#include "engine/board/ISlot.h"
#include "engine/data/StageData.h"
#include "engine/data/modifiers/GeneratorData.h"
#include "engine/matching/Astar.h"
#include "engine/modifiers/IModifier.h"
#include "support/Algorithms.h"

#include <algorithm>

namespace Vesk::GravityHints {

namespace {

/// A field of forks has exponentially many ways through it.
constexpr int kMaxForksPerPath = 256;

bool IsFork(const ISlot& slot) {
    return Length(FlowOf(slot)) > 1;
}

/// Sequence generators do not count.
bool HasGenerator(const ISlot* slot) {
    return slot != nullptr && std::ranges::any_of(slot->GetAllModifiers(), [](const auto& modifier) {
               return modifier->Type().DataType() == typeid(Data::Modifiers::GeneratorData);
           });
}

bool BelongsToAny(std::span<const HintPath> paths, Vector2Int coords) {
    return std::ranges::any_of(paths,
                               [&](const HintPath& path) { return GravityHintPaths::BelongsToPath(path, coords); });
}

} // namespace

Direction FlowOf(const ISlot& slot) {
    return Intersection(slot.Gravities(), Direction::Straight);
}

void GravityHintPaths::BuildPaths(std::span<const Data::StageData> stages) {
    m_paths.clear();
    for (const Data::StageData& stage : stages) {
        // A stage without generators gets an empty list too, so that the index stays that of the
        // stage.
        std::vector<HintPath>& paths = m_paths.emplace_back();
        for (const Data::SlotData& cell : stage.Slots()) {
            if (HasGenerator(m_boardModel[cell.Coords()])) {
                paths.push_back(BuildPathForCoords(cell.Coords()));
            }
        }
        // Count takes in the main path only, not the branches. ExpansiveExtension relies on the
        // longest being at the front.
        std::ranges::stable_sort(paths, std::greater(), &HintPath::Count);
    }
}

HintPath GravityHintPaths::BuildPathForCoords(Vector2Int start) {
    // The whole tree shares this budget. Eight levels of two-way forks would open 1 + 2 + 4 + ...
    // + 128 = 255 of them, nearly all of it.
    m_forksLeft = kMaxForksPerPath;
    return BuildBranch(start);
}

HintPath GravityHintPaths::BuildBranch(Vector2Int start) {
    HintPath path;
    path.MainPath = Astar::FindPath(
        m_boardModel.Width(), m_boardModel.Height(), start, {0, 0},
        [this](const Astar::Path& partialPath, Vector2Int origin, Vector2Int candidate, Vector2Int) {
            return NodeFilter(partialPath, origin, candidate);
        },
        [&](const Astar::Path& partialPath, Vector2Int current, int) {
            return EndNodeFilter(partialPath, current, path);
        });
    if (!path.DelayedPaths.empty()) {
        // The search stops one cell short of the fork. Every branch starts on it, so the first one
        // supplies the cell.
        path.MainPath.push_back(path.DelayedPaths.front().MainPath.front());
    }
    return path;
}

Vector2Int GravityHintPaths::NextCell(Vector2Int current) const {
    const ISlot& slot = *m_boardModel[current];
    // Only the first cell of a walk can be a fork, since a walk stops before the next one, so the
    // index matters there alone.
    return current + AsVector2Int(IsFork(slot) ? At(FlowOf(slot), m_forkPathCount) : FlowOf(slot));
}

bool GravityHintPaths::NodeFilter(std::span<const Vector2Int> partialPath, Vector2Int origin,
                                  Vector2Int candidate) const {
    // At most one neighbour passes, so the search has no choice to make, and no path can run in
    // circles.
    return candidate == NextCell(origin) && m_boardModel[candidate] != nullptr &&
           !Support::Contains(partialPath, candidate);
}

bool GravityHintPaths::EndNodeFilter(std::span<const Vector2Int> partialPath, Vector2Int current, HintPath& path) {
    const ISlot* next = m_boardModel[NextCell(current)];
    if (next == nullptr || Support::Contains(partialPath, next->Coords())) {
        return true;
    }
    // A fork that is still open, or is met with the budget spent, ends the path without being
    // added to it.
    if (IsFork(*next) && !Support::Contains(m_openForks, next) && m_forksLeft > 0) {
        AddDelayedPaths(path, *next);
    }
    return IsFork(*next);
}

void GravityHintPaths::AddDelayedPaths(HintPath& path, const ISlot& fork) {
    --m_forksLeft;
    m_openForks.push_back(&fork);
    const int branches = Length(FlowOf(fork));
    for (int branch = 0; branch < branches; ++branch) {
        // Set anew for each branch, as a fork nested in the one before may have changed it.
        m_forkPathCount = branch;
        path.DelayedPaths.push_back(BuildBranch(fork.Coords()));
    }
    m_forkPathCount = branches;
    // Once closed, the same fork may be opened again by a path that reaches it another way.
    m_openForks.pop_back();
}

std::span<const HintPath> GravityHintPaths::GetPathsForStage(int stageIndex) const {
    if (stageIndex < 0 || stageIndex >= Support::Count(m_paths)) {
        return {};
    }
    return m_paths[stageIndex];
}

bool GravityHintPaths::BelongsToAnyPath(Vector2Int coords) const {
    // Looks through all stages. Paths built on request are not stored here and do not count.
    return std::ranges::any_of(m_paths, [&](const auto& paths) { return BelongsToAny(paths, coords); });
}

bool GravityHintPaths::BelongsToPath(const HintPath& path, Vector2Int coords) {
    return Support::Contains(path.MainPath, coords) || BelongsToAny(path.DelayedPaths, coords);
}

} // namespace Vesk::GravityHints
