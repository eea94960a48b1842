#pragma once

#include "host/audio/Audio.h"
#include "host/sdl/SdlHandle.h"

#include <SDL_mixer.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>

namespace Host::Sdl {

/// The system's sound output. The device opens on a thread of its own, so that a sound server that hangs holds
/// neither the window nor the endings; one that is lost, or was not there, is tried again until it opens. While there
/// is no device, clips are dropped and the music waits for it. A track is decoded on a thread of its own too, and
/// starts on the frame after it is ready; one that is no longer wanted, as at the close, stops as it reads on.
class Speakers : public IAudioDevice {
public:
    /// How long the device is waited for. A test that makes it hang waits less.
    struct Patience {
        /// Opening may take this long before sound is given up for the run.
        std::chrono::milliseconds toOpen{std::chrono::seconds(5)};
        /// Closing may take this long before the device is left to the system.
        std::chrono::milliseconds toClose{std::chrono::seconds(2)};
        /// How long after a first failure the device is tried again. Each failure after it doubles the wait, up to
        /// `longestBetweenTries`, since each try opens every device file that SDL knows of, and a machine without a
        /// sound device seldom gets one.
        std::chrono::milliseconds betweenTries{std::chrono::seconds(3)};
        std::chrono::milliseconds longestBetweenTries{std::chrono::minutes(1)};
    };

    /// How long the speakers wait before they try again after that many failures in a row (one or more): 3 s, 6 s,
    /// 12 s and so on, at most the longest wait. A device that opens, or that is lost, starts the count again.
    [[nodiscard]] static std::chrono::milliseconds WaitAfter(int failures, const Patience& patience);

    /// Starts opening the device. SDL's video must be initialised already.
    Speakers();
    explicit Speakers(Patience patience);
    Speakers(const Speakers&) = delete;
    Speakers& operator=(const Speakers&) = delete;
    ~Speakers() override;

    void PlayClip(const std::filesystem::path& file, float volume) override;
    void PlayMusic(const std::filesystem::path& file) override;
    void SetMusicVolume(float volume) override;

    /// Once a frame, on the thread that plays: takes the device once it has opened, and tries again after a failure.
    void Update();
    /// For SDL's word that an output device has gone, which may be ours.
    void OnDeviceRemoved();
    /// Lets go of the device, and returns within `Patience::toClose` even when it does not close. Plays nothing after.
    void Close();
    /// Whether a device that did not answer is left to the system, so that SDL's sound must not be shut down.
    [[nodiscard]] bool IsLeftToTheSystem() const { return m_leftToTheSystem; }
    /// Waits, for at most the time given, until what was left to the system at the close has ended, for whoever
    /// starts SDL's sound again in the same process. True once nothing is left.
    [[nodiscard]] bool AwaitWhatWasLeft(std::chrono::milliseconds limit);
    /// Whether the device has opened and plays what it is given.
    [[nodiscard]] bool IsOpen() const { return m_state == State::Open; }

    struct Attempt;
    class Decoding;

private:
    enum class State { Opening, Open, Waiting, GivenUp, Closed };

    void StartOpening(bool closeFirst);
    void TakeAttempt();
    void StartMusic();
    void TakeMusic();
    void ApplyMusicVolume();

    Patience m_patience;
    State m_state = State::Opening;
    std::shared_ptr<Attempt> m_attempt;
    /// The opening or the closing that was left to the system at the close.
    std::shared_ptr<Attempt> m_left;
    std::thread m_thread;
    std::chrono::steady_clock::time_point m_startedAt;
    /// Whether a failure to open has been told since sound last worked.
    bool m_failureTold = false;
    /// The failures to open since sound last worked, or since the device was lost.
    int m_failures = 0;
    /// Whether SDL told of a lost device while a try was under way, which can only be the one the try opened.
    bool m_lostWhileOpening = false;
    bool m_leftToTheSystem = false;
    std::map<std::filesystem::path, Handle<Mix_Chunk, Mix_FreeChunk>> m_clips;
    /// The playing track, decoded whole.
    Handle<Mix_Chunk, Mix_FreeChunk> m_music;
    std::filesystem::path m_musicFile;
    /// One track at a time: one asked for meanwhile starts once it is done.
    std::unique_ptr<Decoding> m_decoding;
    float m_musicVolume = 1;
    /// Whether the music's channel has the volume last set, which waits while the music fades in.
    bool m_musicVolumeApplied = true;
};

} // namespace Host::Sdl
