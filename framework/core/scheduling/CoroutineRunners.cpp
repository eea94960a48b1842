/*
 * Runs routines without the host's own coroutine support, either a step per update or all at once.
 * In the stepped runner each routine has a node, and a nested routine gets a node of its own that
 * its parent's node points to until it finishes. Stopping and finishing only set flags, and the
 * next update clears the flagged nodes away.
 */
#include "framework/core/scheduling/CoroutineRunners.h"

#include "host/Clock.h"
#include "host/PerRuntime.h"
#include "support/Algorithms.h"
#include "support/Format.h"

#include <algorithm>

namespace Orvane::Utils {
namespace {

[[noreturn]] void Refuse(const char* wait) {
    // The exception leaves `Update` in mid-pass, so the older routines are not stepped in that
    // pass.
    throw UpdateCoroutineRunner::InvalidYieldStatementException(
        Support::Format("[UpdateCoroutineRunner] Cannot process this yield command: {0}", wait));
}

} // namespace

UpdateCoroutineRunner::UpdateCoroutineRunner(IUpdateScheduler* scheduler) {
    if (scheduler != nullptr) {
        scheduler->Add(this);
    }
}

Support::Coroutine UpdateCoroutineRunner::StartCoroutine(Support::Coroutine routine) {
    if (routine) {
        m_nodes.push_back(std::make_shared<CoroutineNode>(CoroutineNode{routine}));
    }
    return routine;
}

void UpdateCoroutineRunner::StopCoroutine(const Support::Coroutine& routine) {
    for (std::size_t i = m_nodes.size(); i-- > 0;) {
        if (CoroutineNode& node = *m_nodes[i]; node.routine == routine && !node.stopped) {
            // The node is only marked, because a routine may call this while `Update` walks the
            // list by index.
            node.stopped = true;
            return;
        }
    }
}

void UpdateCoroutineRunner::Update() {
    std::erase_if(m_nodes, [](const auto& node) { return node->finished || node->stopped; });

    // A routine may destroy its runner.
    const Support::LifeWatch life = Watch();
    // Going backwards by index leaves out whatever is appended during the pass. With three nodes
    // the indices are 2, 1, 0, and a routine nested by one of them lands at 3 and gets its first
    // step in the next update. From then on it is stepped before its parent, which can therefore
    // resume in the same pass in which it finishes.
    for (std::size_t i = m_nodes.size(); i-- > 0 && life.IsAlive();) {
        // A copy of the pointer, since a step may start routines and reallocate the list, or
        // destroy the runner with it.
        const auto node = m_nodes[i];
        if (node->stopped || (node->waitFor && !node->waitFor->finished)) {
            continue;
        }
        node->waitFor = nullptr;
        node->finished = !node->routine.Step();
        if (!node->finished && life.IsAlive()) {
            Follow(*node, node->routine.Current());
        }
    }
    // Each routine here waits for the next update, or for one that does.
    if (life.IsAlive() && Host::HasRuntime() &&
        std::ranges::any_of(m_nodes, [](const auto& node) { return !node->finished && !node->stopped; })) {
        Host::GetClock().AskForFrameWithin(0);
    }
}

void UpdateCoroutineRunner::Follow(CoroutineNode& node, const Support::Yield& yielded) {
    std::visit(Support::Overloaded{
                   [](const Support::NextFrame&) {},
                   [&](const Support::Coroutine& nested) {
                       node.waitFor = m_nodes.emplace_back(std::make_shared<CoroutineNode>(CoroutineNode{nested}));
                   },
                   [](const Support::WaitForEndOfFrame&) { Refuse("WaitForEndOfFrame"); },
                   [](const Support::WaitForSeconds&) { Refuse("WaitForSeconds"); },
                   [](const Support::WaitForRealSeconds&) { Refuse("WaitForRealSeconds"); },
                   [](const Support::WaitUntil&) { Refuse("WaitUntil"); },
               },
               yielded);
}

Support::Coroutine ImmediateCoroutineRunner::StartCoroutine(Support::Coroutine routine) {
    // No frame passes inside this loop, so the routine must be able to end without one.
    while (routine.Step()) {
    }
    return routine;
}

} // namespace Orvane::Utils
