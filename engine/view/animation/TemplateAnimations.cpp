/*
 * Shows pooled copies of a template for the length of an animation and then disposes of them. Both
 * coroutines wait for the delay, look up the template by the run's index, and end early if there
 * is none or the view has gone. Spawn places each copy; the plain animation leaves it there, while
 * the burst makes one for each selected cell and moves it every frame. Time comes from the host
 * clock, so the number of frames varies but the duration does not shrink.
 */
#include "engine/view/animation/TemplateAnimations.h"

#include "engine/board/Board.h"
#include "engine/view/ITransform.h"
#include "engine/view/animation/ViewWatch.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"

namespace Vesk::Data::Piece::Animation {

void SpawningAnimation::Describe(Host::Fields& fields) {
    AnimationData::Describe(fields);
    fields("m_scaleWithView", m_scaleWithView);
    fields("m_noReparent", m_noReparent);
}

ViewRef SpawningAnimation::Spawn(const Host::SceneObject& original, View::ITransform& view) const {
    const bool beside = !m_noReparent && view.Parent();
    // A sibling of the view takes over its local position, as both are measured from the same
    // parent. A child of the view sits at zero instead.
    const ViewRef spawned = (beside ? *view.Parent() : view).AddChild(&original);
    spawned->SetLocalPosition(beside ? view.LocalPosition() : Host::Vector3());
    if (m_scaleWithView) {
        const Host::Vector3 scale = view.Scale();
        // Depth takes the mean of the other two: a view scaled 2 by 1 gives 1.5.
        spawned->SetScale({scale.x, scale.y, (scale.x + scale.y) / 2});
    }
    return spawned;
}

void TemplateAnimation::Describe(Host::Fields& fields) {
    SpawningAnimation::Describe(fields);
    fields("m_templates", m_templates);
}

Support::Coroutine TemplateAnimation::Animate(AnimationRun run) const {
    // The token writes to run.view through a reference, so both have to live in this coroutine's
    // frame. It is taken before the delay, because the view may be disposed during the wait.
    const auto watch = ForgetOnDisposal(run.view);
    co_yield WaitForDelay();
    const Host::SceneObject* original = TemplateAt(m_templates, run.index);
    if (original == nullptr || !run.view) {
        co_return;
    }
    const ViewRef spawned = Spawn(*original, *run.view);
    // The view is not read from here on, so its disposal does not cut the time short. With a
    // duration of 0, the copy is disposed of without a frame in between.
    for (float elapsed = 0; elapsed < Duration();) {
        elapsed += Host::GetClock().DeltaTime();
        co_yield {};
    }
    if (spawned) {
        spawned->Dispose();
    }
    co_yield {};
}

void BurstTemplateAnimation::AnimationInterpolation(Host::Vector3 origin, Host::Vector3 destination,
                                                    View::ITransform& moving, float time) const {
    moving.SetPosition(m_interpolation ? m_interpolation->Run(origin, destination, time)
                                       : Host::Lerp(origin, destination, time));
}

void BurstTemplateAnimation::Describe(Host::Fields& fields) {
    TemplateAnimation::Describe(fields);
    fields("m_interpolation", m_interpolation);
}

Support::Coroutine BurstTemplateAnimation::Animate(AnimationRun run) const {
    const auto watch = ForgetOnDisposal(run.view);
    co_yield WaitForDelay();
    const Host::SceneObject* original = TemplateAt(Templates(), run.index);
    if (original == nullptr || !run.view) {
        co_return;
    }
    // Start and destinations are read once, after the delay. A view or a cell that moves later
    // does not bend the flight.
    const Host::Vector3 origin = run.view->Position();
    const std::vector<Host::Vector3> destinations = PositionsOf(run.selected, run.board);
    std::vector<ViewRef> copies(destinations.size());
    std::ranges::generate(copies, [&] { return Spawn(*original, *run.view); });

    const auto moveTo = [&](float time) {
        // A copy and its destination share an index, so neither list may be reordered or shortened
        // while the burst runs.
        for (std::size_t index = 0; index < copies.size(); ++index) {
            if (copies[index]) {
                AnimationInterpolation(origin, destinations[index], *copies[index], time);
            }
        }
    };
    for (float elapsed = 0; elapsed < Duration();) {
        moveTo(elapsed / Duration());
        elapsed += Host::GetClock().DeltaTime();
        co_yield {};
    }
    // The loop seldom ends on the exact share: with a duration of 0.5 and frames of 0.2 it moves
    // the copies at 0, 0.4 and 0.8. A duration of 0 skips the loop, and with it the division.
    moveTo(1);
    for (const ViewRef& copy : copies) {
        if (copy) {
            copy->Dispose();
        }
    }
    co_yield {};
}

// Keeps the order of the slots, and repeats a position for a repeated slot. The burst relies on
// this to pair copies with destinations.
std::vector<Host::Vector3> PositionsOf(const SlotList& slots, const Board& board) {
    std::vector<Host::Vector3> positions;
    for (const ISlot* slot : slots) {
        positions.push_back(board.GetSlotPosition(slot->Coords()));
    }
    return positions;
}

} // namespace Vesk::Data::Piece::Animation
