/*
 * Runs callbacks level by level, from a copy of the levels taken at the start. The plain form
 * calls them directly, while the coroutine form collects the routines they make and steps those of
 * one level together until all are done.
 */
#include "framework/core/scheduling/PriorityAction.h"

#include "support/Algorithms.h"
#include "support/Exceptions.h"

namespace Orvane::Utils {

void PriorityAction::Run() const {
    // A callback may destroy the queue.
    const Support::LifeWatch life = Watch();
    for (const auto& [priority, callbacks] : LevelMap(Levels())) {
        // The default actions belong to the queue and end with it, while the copied callbacks
        // still run after it is destroyed.
        if (life.IsAlive()) {
            m_defaultAction.Raise(priority);
        }
        for (const auto& callback : callbacks) {
            callback();
        }
    }
}

void PriorityCoroutineAction::AddDefault(DefaultAction action) {
    // A callback whose receiver is gone equals the empty one, so this clears out dead entries.
    std::erase(m_defaultActions, DefaultAction());
    if (!Support::Contains(m_defaultActions, action)) {
        m_defaultActions.push_back(std::move(action));
    }
}

void PriorityCoroutineAction::Run() {
    if (!m_runner) {
        throw Support::InvalidOperationException("Please specify a coroutine runner in the constructor");
    }
    m_runner->StartCoroutine(RunLevels());
}

Support::Coroutine PriorityCoroutineAction::RunLevels() {
    const LevelMap levels = Levels();
    for (const auto& [priority, factories] : levels) {
        std::vector<Support::Coroutine> routines;
        for (const auto& factory : factories) {
            routines.push_back(factory());
        }
        // Read afresh for each level, so a default action added while one level runs takes part in
        // the next. The copy lets a factory change the list.
        for (const DefaultAction& factory : std::vector(m_defaultActions)) {
            routines.push_back(factory(priority));
        }
        // A factory whose receiver is gone returns an empty routine, which must not be stepped.
        std::erase(routines, Support::Coroutine());

        while (!routines.empty()) {
            for (std::size_t i = routines.size(); i-- > 0;) {
                routines[i].Step();
            }
            std::erase_if(routines, std::mem_fn(&Support::Coroutine::IsDone));
            // Also yields after the last step: routines that finish in their second and third step
            // hold the level for three frames, and the next level starts in the fourth.
            co_yield {};
        }
    }
}

} // namespace Orvane::Utils
