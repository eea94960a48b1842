#include "engine/data/SettingsData.h"
#include "engine/events/Routine.h"
#include "host/Clock.h"

namespace Vesk::Utils {

// Both count the time down in a condition, which a routine asks without resuming the wait in each update.

Support::Coroutine WaitForTime(float seconds) {
    seconds -= Host::GetClock().DeltaTime();
    co_yield Support::WaitUntil{[&seconds] {
        seconds -= Host::GetClock().DeltaTime();
        return !(seconds > 0.0f);
    }};
}

Support::Coroutine WaitForLogicTime(float seconds) {
    const float step = Data::SettingsData::StepTime();
    seconds -= step;
    co_yield Support::WaitUntil{[&seconds, step] {
        seconds -= step;
        return !(seconds >= step * 0.5f);
    }};
}

} // namespace Vesk::Utils
