#include "host/sdl/Speakers.h"

#include "tests/fixtures/support/TemporaryFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace Host::Sdl {
namespace {

using SteadyClock = std::chrono::steady_clock;

const std::filesystem::path kMusic = std::filesystem::path(MATCH3_SOURCE_DIR) / "content/Audio/MusicMap.ogg";
const std::filesystem::path kLongSound = std::filesystem::path(MATCH3_SOURCE_DIR) / "content/Audio/MusicLevel.ogg";

/// The speakers playing into a file, as SDL's disk driver writes it at the pace of a real device.
class SpeakersTest : public testing::Test {
protected:
    SpeakersTest() {
        setenv("SDL_DISKAUDIOFILE", m_output.c_str(), 1);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
        // The driver warns at length that it writes to a file.
        SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_speakers.emplace();
    }

    ~SpeakersTest() override {
        m_speakers.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Speakers& GetSpeakers() { return *m_speakers; }

    /// Speakers of the patience given in place of the usual ones.
    void ReplaceSpeakers(Speakers::Patience patience) {
        m_speakers.reset();
        // What the speakers before wrote is not taken for the new ones' playing.
        std::filesystem::remove(m_output);
        m_speakers.emplace(patience);
    }

    [[nodiscard]] const std::filesystem::path& Folder() const { return m_folder.Path(); }

    /// Runs frames until the device plays, which it does once a frame has taken it.
    void AwaitTheDevice() {
        const auto deadline = SteadyClock::now() + std::chrono::seconds(10);
        while (Written() == 0 && SteadyClock::now() < deadline) {
            RunFor(std::chrono::milliseconds(10));
        }
        ASSERT_GT(Written(), 0U) << "the device did not open";
        // The device may have opened since the last frame, which takes it.
        m_speakers->Update();
    }

    /// Frames of a hundred a second, as long as given.
    void RunFor(std::chrono::milliseconds time) {
        const auto end = SteadyClock::now() + time;
        while (SteadyClock::now() < end) {
            m_speakers->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    /// The loudest sample that the device is given over the time given from now, while frames run.
    int LoudestFor(std::chrono::milliseconds time) {
        const std::uintmax_t from = Written();
        RunFor(time);
        std::ifstream file(m_output, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(from));
        std::vector<std::int16_t> samples(static_cast<std::size_t>(Written() - from) / sizeof(std::int16_t));
        file.read(reinterpret_cast<char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
        int loudest = 0;
        for (const std::int16_t sample : samples) {
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        return loudest;
    }

private:
    [[nodiscard]] std::uintmax_t Written() const {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(m_output, error);
        return error ? 0 : size;
    }

    Testing::TemporaryFolder m_folder;
    std::filesystem::path m_output = m_folder.Path() / "output.raw";
    std::optional<Speakers> m_speakers;
};

TEST_F(SpeakersTest, AVolumeSetWhileTheMusicFadesInHoldsOnceItHasFaded) {
    GetSpeakers().PlayMusic(kMusic);
    ASSERT_NO_FATAL_FAILURE(AwaitTheDevice());
    // The track is decoded first; the first sound of it comes early in its fade-in.
    bool sounds = false;
    for (const auto until = SteadyClock::now() + std::chrono::seconds(5); !sounds && SteadyClock::now() < until;) {
        sounds = LoudestFor(std::chrono::milliseconds(20)) > 0;
    }
    ASSERT_TRUE(sounds) << "the music does not play";
    GetSpeakers().SetMusicVolume(0);
    RunFor(std::chrono::seconds(1));
    EXPECT_EQ(LoudestFor(std::chrono::milliseconds(300)), 0) << "the music was muted as it faded in";
    GetSpeakers().SetMusicVolume(1);
    EXPECT_GT(LoudestFor(std::chrono::milliseconds(300)), 0) << "the music does not play";
}

TEST_F(SpeakersTest, MusicThatStartsLeavesAClipThatPlays) {
    ASSERT_NO_FATAL_FAILURE(AwaitTheDevice());
    GetSpeakers().PlayClip(kLongSound, 1);
    GetSpeakers().SetMusicVolume(0);
    GetSpeakers().PlayMusic(kMusic);
    RunFor(std::chrono::seconds(1));
    EXPECT_GT(LoudestFor(std::chrono::milliseconds(300)), 0) << "the clip was cut off";
}

TEST_F(SpeakersTest, OnlyTheTrackAskedForLastPlays) {
    ASSERT_NO_FATAL_FAILURE(AwaitTheDevice());
    GetSpeakers().PlayMusic(kMusic);
    GetSpeakers().PlayMusic({});
    RunFor(std::chrono::seconds(1));
    EXPECT_EQ(LoudestFor(std::chrono::milliseconds(300)), 0) << "music stopped while it was decoded plays";
    GetSpeakers().PlayMusic(kLongSound);
    GetSpeakers().PlayMusic(kMusic);
    RunFor(std::chrono::seconds(1));
    EXPECT_GT(LoudestFor(std::chrono::milliseconds(300)), 0) << "music asked for while another was decoded never plays";
}

TEST_F(SpeakersTest, ClosingWhileATrackIsDecodedReturnsInTime) {
    constexpr std::chrono::milliseconds kPatience(300);
    ReplaceSpeakers({.toClose = kPatience});
    ASSERT_NO_FATAL_FAILURE(AwaitTheDevice());
    // A track read from a pipe is decoded until the pipe is written, which is done once the closing has returned, or
    // after a while if it does not.
    const std::filesystem::path pipe = Folder() / "music.ogg";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::promise<void> returned;
    std::thread writer([&pipe, closed = returned.get_future()] {
        closed.wait_for(std::chrono::seconds(3));
        std::ofstream{pipe};
    });
    GetSpeakers().PlayMusic(pipe);
    const auto start = SteadyClock::now();
    GetSpeakers().Close();
    const auto took = SteadyClock::now() - start;
    returned.set_value();
    writer.join();
    EXPECT_LT(took, kPatience + std::chrono::milliseconds(700));
    EXPECT_TRUE(GetSpeakers().IsLeftToTheSystem());
    // The closing goes on once the track is done, and shuts the sound down.
    const auto deadline = SteadyClock::now() + std::chrono::seconds(10);
    while (SDL_WasInit(SDL_INIT_AUDIO) != 0 && SteadyClock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U) << "the closing did not end after the track";
}

} // namespace
} // namespace Host::Sdl
