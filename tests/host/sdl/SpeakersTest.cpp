#include "host/sdl/Speakers.h"

#include "tests/fixtures/support/EnvironmentVariable.h"
#include "tests/fixtures/support/TemporaryFolder.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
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
        // Over the drivers that the environment names, as a run without a display names them (`m_headless`).
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // A signal that ends the test ends it, rather than being an event that nobody reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The driver warns at length that it writes to a file.
        SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_speakers.emplace();
    }

    ~SpeakersTest() override {
        LetGo();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        for (const char* hint : {SDL_HINT_AUDIODRIVER, SDL_HINT_VIDEODRIVER, SDL_HINT_NO_SIGNAL_HANDLERS}) {
            SDL_ResetHint(hint);
        }
    }

    Speakers& GetSpeakers() { return *m_speakers; }

    /// Speakers of the patience given in place of the usual ones.
    void ReplaceSpeakers(Speakers::Patience patience) {
        LetGo();
        // What the speakers before wrote is not taken for the new ones' playing.
        std::filesystem::remove(m_output);
        m_speakers.emplace(patience);
    }

    [[nodiscard]] const std::filesystem::path& Folder() const { return m_folder.Path(); }

    /// Runs frames until the device plays, which it does once a frame has taken it.
    void AwaitTheDevice() {
        const auto deadline = SteadyClock::now() + std::chrono::seconds(10);
        while (!m_speakers->IsOpen() && SteadyClock::now() < deadline) {
            RunFor(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(m_speakers->IsOpen()) << "the device did not open";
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

    /// Whether the device is given any sound within the time given, while frames run.
    bool SoundsWithin(std::chrono::milliseconds time) {
        for (const auto until = SteadyClock::now() + time; SteadyClock::now() < until;) {
            if (LoudestFor(std::chrono::milliseconds(20)) > 0) {
                return true;
            }
        }
        return false;
    }

private:
    /// Closes the speakers, and waits a while for what a busy machine leaves to the system at the close, which would
    /// go on into the next speakers' sound.
    void LetGo() {
        m_speakers->Close();
        EXPECT_TRUE(m_speakers->AwaitWhatWasLeft(std::chrono::seconds(30))) << "the closing never ended";
        m_speakers.reset();
    }

    [[nodiscard]] std::uintmax_t Written() const {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(m_output, error);
        return error ? 0 : size;
    }

    Testing::EnvironmentVariable m_headless{"SDL_AUDIODRIVER", "dummy"};
    Testing::TemporaryFolder m_folder;
    std::filesystem::path m_output = m_folder.Path() / "output.raw";
    std::optional<Speakers> m_speakers;
};

TEST(SpeakersRetryTest, EachFailureInARowDoublesTheWaitUpToTheLongest) {
    using std::chrono::milliseconds;
    const std::pair<int, milliseconds> rows[] = {
        {1, milliseconds(3000)},  {2, milliseconds(6000)},  {3, milliseconds(12000)}, {4, milliseconds(24000)},
        {5, milliseconds(48000)}, {6, milliseconds(60000)}, {7, milliseconds(60000)}, {1000, milliseconds(60000)},
    };
    for (const auto& [failures, wait] : rows) {
        EXPECT_EQ(Speakers::WaitAfter(failures, {}), wait) << failures << " failures";
    }
    EXPECT_EQ(Speakers::WaitAfter(3, {.betweenTries = milliseconds(10), .longestBetweenTries = milliseconds(25)}),
              milliseconds(25));
}

TEST_F(SpeakersTest, AVolumeSetWhileTheMusicFadesInHoldsOnceItHasFaded) {
    GetSpeakers().PlayMusic(kMusic);
    ASSERT_NO_FATAL_FAILURE(AwaitTheDevice());
    // The track is decoded first; the first sound of it comes early in its fade-in.
    ASSERT_TRUE(SoundsWithin(std::chrono::seconds(5))) << "the music does not play";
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
    // Two decodes, one after the other, which a loaded machine makes slowly.
    EXPECT_TRUE(SoundsWithin(std::chrono::seconds(10))) << "music asked for while another was decoded never plays";
}

TEST_F(SpeakersTest, ClosingWhileATrackCannotBeStoppedReturnsInTime) {
    constexpr std::chrono::milliseconds kPatience(300);
    ReplaceSpeakers({.toClose = kPatience});
    ASSERT_NO_FATAL_FAILURE(AwaitTheDevice());
    // A track read from a pipe waits to open it, as on a disk that hangs, until the pipe is opened to be written,
    // which is done once the closing has returned, or after a while if it does not. It is opened without waiting for
    // its reader, who may never come, and only for a while.
    const std::filesystem::path pipe = Folder() / "music.ogg";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::promise<void> returned;
    std::thread writer([&pipe, closed = returned.get_future()] {
        closed.wait_for(std::chrono::seconds(3));
        for (const auto deadline = SteadyClock::now() + std::chrono::seconds(10); SteadyClock::now() < deadline;) {
            if (const int end = open(pipe.c_str(), O_WRONLY | O_NONBLOCK); end >= 0) {
                close(end);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    GetSpeakers().PlayMusic(pipe);
    const auto start = SteadyClock::now();
    GetSpeakers().Close();
    const auto took = SteadyClock::now() - start;
    returned.set_value();
    writer.join();
    EXPECT_LT(took, kPatience + std::chrono::milliseconds(700));
    EXPECT_TRUE(GetSpeakers().IsLeftToTheSystem());
    // The closing goes on once the track is done, and shuts the sound down before the next test starts it again.
    ASSERT_TRUE(GetSpeakers().AwaitWhatWasLeft(std::chrono::seconds(10))) << "the closing did not end after the track";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U);
}

/// A track that comes into a pipe a little at a time, as from a slow disk, so that its decode goes on for ten seconds
/// or more.
class SlowTrack {
public:
    SlowTrack(const std::filesystem::path& pipe, const std::filesystem::path& track) : m_pipe(pipe) {
        EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        std::ifstream file(track, std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(file), {});
        m_writer = std::jthread([this](const std::stop_token& stop) { Feed(stop); });
    }

    /// Whether the track's reader has opened the pipe within a while, and so reads it.
    bool AwaitTheReader() {
        std::unique_lock lock(m_mutex);
        return m_opened.wait_for(lock, std::chrono::seconds(10), [this] { return m_reading; });
    }

private:
    /// Never for long: the pipe is opened without waiting for a reader, and a write after the reader has gone fails.
    void Feed(const std::stop_token& stop) {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        const auto deadline = SteadyClock::now() + std::chrono::seconds(20);
        int end = -1;
        while (end < 0 && !stop.stop_requested() && SteadyClock::now() < deadline) {
            end = open(m_pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (end < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        {
            const std::lock_guard lock(m_mutex);
            m_reading = end >= 0;
        }
        m_opened.notify_all();
        constexpr std::size_t kPiece = 128;
        for (std::size_t at = 0;
             end >= 0 && at < m_bytes.size() && !stop.stop_requested() && SteadyClock::now() < deadline;) {
            const ssize_t written = write(end, m_bytes.data() + at, std::min(kPiece, m_bytes.size() - at));
            if (written < 0 && errno != EAGAIN) {
                break;
            }
            at += static_cast<std::size_t>(std::max<ssize_t>(written, 0));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (end >= 0) {
            close(end);
        }
    }

    std::filesystem::path m_pipe;
    std::vector<char> m_bytes;
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_reading = false;
    std::jthread m_writer;
};

/// The processors that this process may run on, which may be fewer than the machine has.
unsigned ProcessorsOfThisProcess() {
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (sched_getaffinity(0, sizeof(processors), &processors) != 0) {
        return std::max(1U, std::thread::hardware_concurrency());
    }
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&processors)));
}

/// That many loops that keep a processor busy for each processor that the test may run on, as long as it lives and
/// for half a minute at most.
class BusyMachine {
public:
    explicit BusyMachine(unsigned loopsAProcessor) {
        const unsigned loops = loopsAProcessor * ProcessorsOfThisProcess();
        for (unsigned loop = 0; loop < loops; ++loop) {
            m_loops.emplace_back([](const std::stop_token& stop) {
                const auto deadline = SteadyClock::now() + std::chrono::seconds(30);
                while (!stop.stop_requested() && SteadyClock::now() < deadline) {
                }
            });
        }
    }

private:
    std::vector<std::jthread> m_loops;
};

class ClosingTest : public SpeakersTest, public testing::WithParamInterface<unsigned> {};

TEST_P(ClosingTest, ATrackBeingDecodedIsStoppedAndTheDeviceClosesInTime) {
    // Far less than the track's decode takes, ten seconds at the least, and room for a busy machine to start and wake
    // the few threads of a closing, which alone takes a second or two there.
    constexpr std::chrono::milliseconds kPatience(4000);
    ReplaceSpeakers({.toClose = kPatience});
    ASSERT_NO_FATAL_FAILURE(AwaitTheDevice());
    SlowTrack track(Folder() / "music.ogg", kLongSound);
    const BusyMachine busy(GetParam());
    GetSpeakers().PlayMusic(Folder() / "music.ogg");
    ASSERT_TRUE(track.AwaitTheReader()) << "the track is not decoded";
    const auto start = SteadyClock::now();
    GetSpeakers().Close();
    const auto took = SteadyClock::now() - start;
    EXPECT_FALSE(GetSpeakers().IsLeftToTheSystem()) << "the closing waited for the track";
    EXPECT_LT(took, kPatience + std::chrono::seconds(1));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U) << "the sound is not shut down";
}

INSTANTIATE_TEST_SUITE_P(, ClosingTest, testing::Values(0U, 6U), [](const testing::TestParamInfo<unsigned>& info) {
    return info.param == 0 ? std::string("OnAnIdleMachine")
                           : "With" + std::to_string(info.param) + "BusyLoopsAProcessor";
});

} // namespace
} // namespace Host::Sdl
