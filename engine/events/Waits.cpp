#include "engine/data/SettingsData.h"
#include "engine/events/Routine.h"
#include "host/Clock.h"

namespace Vesk::Utils {

Support::Coroutine WaitForTime(float seconds) {
    seconds -= Host::GetClock().DeltaTime();
    do {
        co_yield {};
        seconds -= Host::GetClock().DeltaTime();
    } while (seconds > 0.0f);
}

Support::Coroutine WaitForLogicTime(float seconds) {
    const float step = Data::SettingsData::StepTime();
    seconds -= step;
    do {
        co_yield {};
        seconds -= step;
    } while (seconds >= step * 0.5f);
}

} // namespace Vesk::Utils
