#pragma once

#include "framework/core/utils/SceneBehaviourSingleton.h"

#include <functional>

namespace Orvane::Utils {

namespace CoroutineUtils {

/// Ignores the time scale. It only yields frames, so any runner can run it.
Support::Coroutine WaitForRealSeconds(float seconds);

} // namespace CoroutineUtils

/// Calls functions later, whichever scene is loaded by then.
class ActionDelayer : public SceneBehaviourSingleton<ActionDelayer> {
public:
    /// A real-time delay of 0 or less calls at once.
    void FireActionWithDelay(std::function<void()> action, float seconds, bool timeScaleDependent = false);
};

} // namespace Orvane::Utils
