/*
 * Starts further markers from a cell that a marker has just reached, on those neighbours that lie
 * on a known path. Whether a visited neighbour is started again depends on how much shorter its
 * path is than the stage's longest.
 */
#include "engine/matching/hints/ExpansiveExtension.h"

#include "engine/board/BoardModel.h"
#include "engine/board/ISlot.h"
#include "engine/matching/hints/FollowPathAnimation.h"
#include "support/Algorithms.h"

#include <algorithm>

namespace Vesk::GravityHints {

void ExpansiveExtension::OnReachedNextTarget(GravityHintPaths& paths, FollowPathAnimation& animRunner, Board&,
                                             BoardModel& boardModel, Vector2Int coords) const {
    const ISlot& slot = *boardModel[coords];
    const Direction flow = At(FlowOf(slot), 0);
    for (const Direction side : AsCollection(Minus(Direction::Straight, flow))) {
        const ISlot* neighbor = slot.GetNeighbor(side);
        if (neighbor == nullptr || !paths.BelongsToAnyPath(neighbor->Coords())) {
            continue;
        }
        const int visits = animRunner.VisitCount(neighbor->Coords());
        const int slack =
            DiffBetweenLongestPathAndPathForCoords(paths.GetPathsForStage(animRunner.Stage()), neighbor->Coords());
        // With a longest path of 9 cells and one of 4, the slack is 5 and 5 / 2 gives 2, so a
        // neighbour visited once may start again, but not one visited twice. A slack of -1 gives 0
        // and allows no repeat.
        if (visits == 0 || (visits < slack / 2 && side != Opposite(flow) && !animRunner.IsAnyViewIn(*neighbor))) {
            animRunner.Start(paths, paths.BuildPathForCoords(neighbor->Coords()));
        }
    }
}

int ExpansiveExtension::DiffBetweenLongestPathAndPathForCoords(std::span<const HintPath> paths, Vector2Int coords) {
    // Branches are not searched, so a cell that lies only on one of them yields -1.
    const auto found =
        std::ranges::find_if(paths, [&](const HintPath& path) { return Support::Contains(path.MainPath, coords); });
    return found != paths.end() ? paths.front().Count() - found->Count() : -1;
}

} // namespace Vesk::GravityHints
