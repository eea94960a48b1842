/*
 * Holds back one callback until the last of several parties has stepped a shared counter, in
 * whatever order they come.
 */
#include "framework/core/scheduling/StepCallback.h"

#include "support/Exceptions.h"

namespace Orvane::Utils {

void StepCallback::DoStep() {
    if (--m_count == 0 && m_callback) {
        // A copy, since the callback may destroy its owner.
        const auto callback = m_callback;
        callback();
    }
}

// The count starts at 1 for Ready itself, so functions called early cannot bring it to zero. Two
// calls of Add make 3, their steps leave 1, and Ready makes it 0.
StepCallbackBuilder::StepCallbackBuilder(std::function<void()> callback)
    : m_stepCallback(std::make_shared<StepCallback>(1, std::move(callback))) {}

std::function<void()> StepCallbackBuilder::Add() {
    if (m_ready) {
        throw Support::InvalidOperationException("Add called after Ready");
    }
    m_stepCallback->SetCount(m_stepCallback->Count() + 1);
    return [steps = m_stepCallback] { steps->DoStep(); };
}

void StepCallbackBuilder::Ready() {
    m_ready = true;
    m_stepCallback->DoStep();
}

} // namespace Orvane::Utils
