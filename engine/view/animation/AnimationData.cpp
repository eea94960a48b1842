/*
 * Waits for, measures and plays authored animations as coroutines that the caller steps. A list
 * plays its entries in turn, while a composed animation hands each element to the board as a
 * routine of its own and then waits until all are done. The assets stay unchanged during a run, so
 * several runs can use one at the same time. Null entries are passed over wherever entries are
 * timed or played.
 */
#include "engine/view/animation/AnimationData.h"

#include "engine/board/Board.h"
#include "engine/view/animation/ViewWatch.h"
#include "host/assets/Fields.h"

namespace Vesk::Data::Piece::Animation {
namespace {

Support::Coroutine WaitWatching(float seconds, ViewRef* view) {
    // The watch has to live in this routine's frame, so that it lasts as long as the wait. In a
    // plain function that returns the wait, it would end before the first step.
    const auto watch = ForgetOnDisposal(*view);
    co_yield Utils::WaitForTime(seconds);
}

float LongestDuration(const AssetList<AnimationData>& animations) {
    float longest = 0;
    for (const auto& animation : animations) {
        // A null element counts as 0, as does an empty list.
        longest = std::max(longest, animation ? animation->Duration() : 0);
    }
    return longest;
}

} // namespace

void AnimationData::Describe(Host::Fields& fields) {
    fields("m_delay", m_delay);
    fields("m_duration", m_duration);
}

Support::Coroutine AnimationData::WaitForDelay() const {
    return m_delay > 0 ? Utils::WaitForTime(m_delay) : Support::Coroutine();
}

Support::Coroutine AnimationData::WaitForDelay(ViewRef& view) const {
    return m_delay > 0 ? WaitWatching(m_delay, &view) : Support::Coroutine();
}

float AnimationDataList::TotalDuration() const {
    float total = 0;
    for (const auto& animation : List()) {
        // The cast of a null entry gives null, so such an entry falls through to the check below
        // and adds nothing. Entries of 0.5, a composition of 0.2 and 0.8, and null make 0.5 + 0.8
        // + 0 = 1.3.
        if (const auto* composed = dynamic_cast<const IComposed<AnimationData>*>(animation.get())) {
            total += LongestDuration(composed->Elements());
        } else if (animation) {
            total += animation->Duration();
        }
    }
    return total;
}

Support::Coroutine AnimationDataList::Run(ViewRef view, int index, Board& board, SlotList selected,
                                          SlotList areaOfEffect, std::vector<int> ordered,
                                          const ActionData* action) const {
    // Most lists hold one animation, which needs neither a routine around it nor a watch on the view for the next.
    if (size() == 1) {
        const auto& animation = List().front();
        return animation ? animation->Run(view, index, board, std::move(selected), std::move(areaOfEffect),
                                          std::move(ordered), action)
                         : Support::Coroutine();
    }
    return RunInTurn(view, index, board, std::move(selected), std::move(areaOfEffect), std::move(ordered), action);
}

Support::Coroutine AnimationDataList::RunInTurn(ViewRef view, int index, Board& board, SlotList selected,
                                                SlotList areaOfEffect, std::vector<int> ordered,
                                                const ActionData* action) const {
    const auto watch = ForgetOnDisposal(view);
    for (const auto& animation : List()) {
        if (animation) {
            // The lists are copied and not moved, because the next entries need them too. The view
            // is read afresh for each entry, so one that starts after the view's disposal gets
            // null.
            co_yield animation->Run(view, index, board, selected, areaOfEffect, ordered, action);
        }
    }
}

void ComposedAnimation::Describe(Host::Fields& fields) {
    AnimationData::Describe(fields);
    fields("m_animations", m_animations);
}

Support::Coroutine ComposedAnimation::Animate(AnimationRun run) const {
    std::vector<std::shared_ptr<Utils::IRoutine>> routines;
    routines.reserve(m_animations.size());
    for (const auto& animation : m_animations) {
        if (animation) {
            routines.push_back(run.board.RunVisualRoutine(animation->Run(run.view, run.index, run.board, run.selected,
                                                                         run.areaOfEffect, run.ordered, run.action)));
        }
    }
    // The parts run in routines of their own, and are asked about in each update without resuming this one.
    const auto finished = [&routines] { return std::ranges::all_of(routines, &Utils::IRoutine::IsDone); };
    // With no routines this is true at once, so an empty composition ends without waiting.
    if (!finished()) {
        co_yield Support::WaitUntil{finished};
    }
}

} // namespace Vesk::Data::Piece::Animation
