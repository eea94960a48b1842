#include "framework/core/lifecycle/LifecyclePhases.h"

#include <limits>

namespace Orvane::Lifecycle::Detail {

namespace {

/// Makes one step of the routine in progress, or of the one that the component begins. True when that has ended.
template <class Role>
bool StepToItsEnd(Support::Coroutine& inProgress, Role* component, Support::Coroutine (Role::*begin)()) {
    if (!inProgress && component != nullptr) {
        inProgress = (component->*begin)();
    }
    // A step that cancels and restarts the controller leaves a phase that is no longer this routine's.
    const Support::Coroutine routine = inProgress;
    if (routine.Step() || routine != inProgress) {
        return false;
    }
    inProgress = {};
    return true;
}

} // namespace

void SetupPhase::Reset() {
    m_position = 0;
    m_routine = {};
}

void SetupPhase::Step() {
    if (!Finished() && StepToItsEnd(m_routine, At(m_position), &ISetupComponent::Setup)) {
        ++m_position;
    }
}

void StartPhase::Run() {
    for (m_position = 0; m_position < Count(); ++m_position) {
        if (IStartComponent* component = At(m_position)) {
            component->Start();
        }
    }
}

void UpdatePhase::Update(float dt) {
    for (int i = 0; i < Count(); ++i) {
        m_position = std::max(m_position, i);
        if (IUpdateComponent* component = At(i)) {
            component->Update(dt);
        }
    }
}

void TeardownPhase::Reset() {
    m_position = std::numeric_limits<int>::max();
    m_routine = {};
    m_begun.Clear();
}

void TeardownPhase::Step() {
    m_position = std::min(m_position, Count() - 1);
    if (Finished()) {
        return;
    }
    m_begun.Register(At(m_position));
    if (StepToItsEnd(m_routine, At(m_position), &ITeardownComponent::Teardown)) {
        --m_position;
    }
}

void CancelPhase::Run() {
    if (std::exchange(m_started, true)) {
        return;
    }
    m_answers = m_successes = 0;
    CheckFinished();
    components.ForEach([this](ICancelComponent& component) { component.Cancel(this); });
}

void CancelPhase::OnCancelled(bool successful) {
    ++m_answers;
    m_successes += successful ? 1 : 0;
    CheckFinished();
}

void CancelPhase::CheckFinished() {
    int living = 0;
    components.ForEach([&](ICancelComponent&) { ++living; });
    if (m_answers >= living) {
        const bool successful = m_successes == m_answers;
        listeners.ForEach([=](ICancelListener& listener) { listener.OnCancelled(successful); });
        m_lastListener.OnCancelled(successful);
    }
}

} // namespace Orvane::Lifecycle::Detail
