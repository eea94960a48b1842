/*
 * Advances the program's time frame by frame: `Advance` takes the real length of a frame and
 * updates the scaled, smoothed and real readings from it. Wall and boot time are read from the
 * system until `SetWallTime` stores an offset, after which they grow by the frame lengths instead.
 * Requests for a frame gather between two calls of `Advance`, and the earliest one stands.
 */
#include "host/Clock.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <istream>
#include <utility>

namespace Host {
namespace {
constexpr float kLongestDelta = 1.0f / 3;
constexpr float kSmoothing = 0.2f;

std::string ReadBootId() {
    std::ifstream file("/proc/sys/kernel/random/boot_id");
    return BootIdFrom(file);
}
} // namespace

std::string BootIdFrom(std::istream& in) {
    // The kernel's form and its end of line, and one more character to tell a longer text from it.
    constexpr std::size_t kLength = 36;
    std::string id(kLength + 2, '\0');
    in.read(id.data(), static_cast<std::streamsize>(id.size()));
    // The count tells how much arrived even when the read hits the end: 37 for a name with its
    // newline, 0 for a file that did not open, which gives an empty name.
    id.resize(static_cast<std::size_t>(in.gcount()));
    if (id.size() == kLength + 1 && id.back() == '\n') {
        id.pop_back();
    }
    if (id.size() != kLength) {
        return {};
    }
    for (std::size_t i = 0; i < kLength; ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = id[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return {};
        }
    }
    return id;
}

Clock::Clock() : m_bootTime(LivedTime().count()), m_bootId(ReadBootId()) {}

std::chrono::seconds Clock::UtcOffset() const {
    if (m_manualOffset) {
        return *m_manualOffset;
    }
    // Uses the frame's wall time, so the offset follows the daylight saving in force at that date.
    const std::time_t now = std::chrono::system_clock::to_time_t(m_wallTime);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

std::chrono::duration<double> LivedTime() {
#ifdef CLOCK_BOOTTIME
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    }
#endif
    // A system without it has no sleep that the steady clock would miss, or none that it can tell of.
    return std::chrono::steady_clock::now().time_since_epoch();
}

void Clock::SetWallTime(WallTimePoint time, std::chrono::seconds utcOffset) {
    // Only the first call clears the name, so `SetBoot` has to come after it; later calls keep
    // what it set.
    if (!m_manualOffset) {
        m_bootId.clear();
    }
    m_wallTime = time;
    m_manualOffset = utcOffset;
}

void Clock::SetBoot(std::string id, double seconds) {
    m_bootId = std::move(id);
    m_bootTime = seconds;
}

void Clock::Advance(float realSeconds) {
    ++m_frameCount;
    m_frameAskedWithin.reset();
    m_unscaledDelta = realSeconds;
    // The cap comes before the scale: a frame of 1 s at scale 2 adds 2/3 s of game time, while the
    // real time gets the full second.
    m_delta = std::min(realSeconds, kLongestDelta) * m_timeScale;
    m_smoothDelta = std::lerp(m_smoothDelta, m_delta, kSmoothing);
    m_time += m_delta;
    m_realTime += realSeconds;
    if (m_manualOffset) {
        m_wallTime += std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(realSeconds));
        m_bootTime += realSeconds;
    } else {
        m_wallTime = std::chrono::system_clock::now();
        m_bootTime = LivedTime().count();
    }
}

void Clock::AskForFrameWithin(double realSeconds) {
    realSeconds = std::max(realSeconds, 0.0);
    m_frameAskedWithin = std::min(m_frameAskedWithin.value_or(realSeconds), realSeconds);
}

void Clock::AskForFrameWithinGameTime(double seconds) {
    if (m_timeScale > 0) {
        // At scale 0.5, 1 s of game time takes 2 s of real time.
        AskForFrameWithin(seconds / m_timeScale);
    }
}

} // namespace Host
