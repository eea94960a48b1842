/*
 * Answers a component's questions through its owner and keeps a list of its routines, so that they
 * can all be stopped together.
 */
#include "host/scene/Component.h"

#include "host/Console.h"
#include "host/scene/SceneRoutines.h"
#include "host/scene/World.h"

namespace Host {

void Component::ThrowNotOnObject() const {
    throw Support::NullReferenceException("This " + TypeName() + " is not, or no longer, on a scene object.");
}

Transform& Component::GetTransform() const {
    return Owner().GetTransform();
}

const std::string& Component::Name() const {
    return Owner().Name();
}

void Component::SetEnabled(bool enabled) {
    m_enabled = enabled;
    // Before Awake the flag alone is enough, since the owner reads it in Refresh when it first
    // becomes active.
    if (m_awake && m_owner != nullptr) {
        m_owner->Refresh(*this);
    }
}

bool Component::IsDoomed() const {
    return m_doomed || m_owner == nullptr || m_owner->IsDoomed();
}

Support::Coroutine Component::StartCoroutine(Support::Coroutine routine) {
    if (m_owner == nullptr || m_dying || !m_owner->ActiveInHierarchy()) {
        LogWarning("A routine of " + TypeName() + " was not started, because its object is inactive.");
        routine.Stop();
        return routine;
    }
    std::erase_if(m_runningRoutines, std::mem_fn(&Support::Coroutine::IsDone));
    // Recorded before the start, because the first step runs at once and may itself call
    // StopAllCoroutines.
    m_runningRoutines.push_back(routine);
    GetWorld().m_routines->Start(*this, routine);
    return routine;
}

void Component::StopAllCoroutines() {
    // The list is taken out first, so that a stop which leads to another start does not change
    // what is being walked.
    for (const Support::Coroutine& routine : std::exchange(m_runningRoutines, {})) {
        routine.Stop();
    }
}

Support::WaitUntil WaitFor(Support::Coroutine running) {
    return {[running] { return running.IsDone(); }};
}

} // namespace Host
