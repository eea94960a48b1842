#pragma once

#include <thread>

namespace Host::Sdl {

/// Ends a wait for SDL's events once one of the signals that `EndingSignals` catches has come, which does not wake SDL
/// by itself: a thread of its own waits for it and then pushes an event. SDL must take events for as long as it lives.
class EndingWake {
public:
    EndingWake();
    EndingWake(const EndingWake&) = delete;
    EndingWake& operator=(const EndingWake&) = delete;
    ~EndingWake();

    /// Whether the ending's signals end a wait for events; where the system gave no way to hear them, a wait must look
    /// for them from time to time.
    [[nodiscard]] bool Wakes() const { return m_thread.joinable(); }

private:
    /// Readable once the thread is to end without pushing anything.
    int m_stop = -1;
    std::thread m_thread;
};

} // namespace Host::Sdl
