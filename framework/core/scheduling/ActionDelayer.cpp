/*
 * Delays a call by starting a routine that yields a single wait and then makes the call, and
 * offers a separate wait that polls the real-time clock once a frame.
 */
#include "framework/core/scheduling/ActionDelayer.h"

#include "host/Clock.h"

namespace Orvane::Utils {
namespace {

Support::Coroutine FireAfter(std::function<void()> action, float seconds, bool timeScaleDependent) {
    if (timeScaleDependent) {
        co_yield Support::WaitForSeconds{seconds};
    } else if (seconds > 0) {
        // A scaled delay yields its wait even for 0 seconds, whereas this branch lets 0 fall
        // through to the call within the first step.
        co_yield Support::WaitForRealSeconds{seconds};
    }
    if (action) {
        action();
    }
}

} // namespace

Support::Coroutine CoroutineUtils::WaitForRealSeconds(float seconds) {
    const double end = Host::GetClock().RealTime() + seconds;
    while (Host::GetClock().RealTime() < end) {
        co_yield {};
    }
}

void ActionDelayer::FireActionWithDelay(std::function<void()> action, float seconds, bool timeScaleDependent) {
    StartCoroutine(FireAfter(std::move(action), seconds, timeScaleDependent));
}

} // namespace Orvane::Utils
