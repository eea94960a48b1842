#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>

namespace Host {

/// All time that the program sees, in seconds. Every reading is constant within a frame.
class Clock {
public:
    using WallTimePoint = std::chrono::system_clock::time_point;

    Clock();

    /// Above 0 from the start, and one more in each frame.
    [[nodiscard]] int FrameCount() const { return m_frameCount; }
    /// Scaled by the time scale, and capped so that a hitch does not make the game jump.
    [[nodiscard]] float DeltaTime() const { return m_delta; }
    [[nodiscard]] float UnscaledDeltaTime() const { return m_unscaledDelta; }
    [[nodiscard]] float SmoothDeltaTime() const { return m_smoothDelta; }
    [[nodiscard]] float Time() const { return static_cast<float>(m_time); }
    [[nodiscard]] float UnscaledTime() const { return static_cast<float>(m_realTime); }
    /// Since the start; never jumps, and the window counts the time that the machine sleeps in it (`LivedTime`).
    [[nodiscard]] double RealTime() const { return m_realTime; }
    /// The calendar time, in UTC.
    [[nodiscard]] WallTimePoint WallTime() const { return m_wallTime; }
    /// The machine's clock of time lived through (`LivedTime`), which goes on from one run to the next within one boot.
    [[nodiscard]] double BootTime() const { return m_bootTime; }
    /// Names the machine's boot, so that readings of `BootTime` from another run can be compared with this one's;
    /// empty where the system does not tell it.
    [[nodiscard]] const std::string& BootId() const { return m_bootId; }
    /// What to add to the wall time to get the local time.
    [[nodiscard]] std::chrono::seconds UtcOffset() const;

    [[nodiscard]] float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }
    [[nodiscard]] int TargetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int rate) { m_targetFrameRate = rate; }

    /// Lets go of the system's clock, time zone and boot: from now on the wall time and the boot time move with the
    /// frames, and the boot is unknown until `SetBoot` names one.
    void SetWallTime(WallTimePoint time, std::chrono::seconds utcOffset = {});
    void SetBoot(std::string id, double seconds);
    /// Starts a frame, and forgets the frames asked for in the last one.
    void Advance(float realSeconds);

    /// What waits on the frames asks for one within this much real time from this frame on, 0 for the next frame
    /// whenever it comes: a routine that yields for the next frame or for a time, a running tween, a polled timer. A
    /// window at rest makes the next frame by then, so that such waits end in their time.
    void AskForFrameWithin(double realSeconds);
    /// As `AskForFrameWithin`, for a stretch of scaled game time; nothing while the time scale stands still.
    void AskForFrameWithinGameTime(double seconds);
    /// The earliest frame asked for since this frame began, in real seconds from it; none when nothing waits on the
    /// frames.
    [[nodiscard]] std::optional<double> FrameAskedWithin() const { return m_frameAskedWithin; }

private:
    int m_frameCount = 1;
    int m_targetFrameRate = 60;
    float m_timeScale = 1;
    float m_delta = 1.0f / 60;
    float m_unscaledDelta = m_delta;
    float m_smoothDelta = m_delta;
    double m_time = 0;
    double m_realTime = 0;
    WallTimePoint m_wallTime = std::chrono::system_clock::now();
    double m_bootTime;
    std::string m_bootId;
    std::optional<std::chrono::seconds> m_manualOffset;
    std::optional<double> m_frameAskedWithin;
};

[[nodiscard]] Clock& GetClock();

/// The name of a boot as the kernel gives it, read from `in`: 36 characters, lowercase hexadecimal digits in groups of
/// 8, 4, 4, 4 and 12 with a dash between, and at most an end of line after them. Anything else, of any length, names no
/// boot, and only those characters are read.
[[nodiscard]] std::string BootIdFrom(std::istream& in);

/// The system's clock of time lived through, in seconds from an arbitrary start: it never jumps with the calendar, and
/// it goes on while the machine sleeps, so that a laptop closed with the game running counts as time away, as a closed
/// game does. The one reading of it that the program makes; the frames' real time is measured with it.
[[nodiscard]] std::chrono::duration<double> LivedTime();

} // namespace Host
