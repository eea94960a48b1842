#include "host/sdl/Window.h"

#include "host/platform/EndingSignals.h"
#include "host/platform/MemoryReserve.h"
#include "host/platform/Platform.h"
#include "host/render/Screen.h"
#include "host/render/Shapes.h"
#include "host/scene/SceneObject.h"
#include "host/scene/Transform.h"
#include "host/scene/World.h"
#include "host/sdl/FramePace.h"
#include "host/sdl/Screenshot.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/support/AddressSpace.h"
#include "tests/fixtures/support/TemporaryFolder.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace Host {
namespace {

/// Sends the program a signal in its first frame, and ends the loop itself if that does not.
struct Interrupter : Component {
    int signal = 0;
    std::string heard;
    int frames = 0;

    void Start() override { std::raise(signal); }
    void Update() override {
        if (++frames == 10) {
            heard += "ignored ";
            GetPlatform().quitRequested = true;
        }
    }
    void OnApplicationPause(bool paused) override { heard += paused ? "pause " : "resume "; }
    void OnApplicationQuit() override { heard += "quit"; }
};

TEST(WindowTest, AnEndingSignalPausesAndThenQuits) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const int signal : EndingSignals::kEnding) {
        SCOPED_TRACE(strsignal(signal));
        // A background job inherits an ignored SIGINT, which the game would respect.
        std::signal(signal, SIG_DFL);
        const EndingSignals signals;
        Sdl::Window window("Test");
        Testing::HostSession session;
        Interrupter& interrupter = SceneObject::Create().AddComponent<Interrupter>();
        interrupter.signal = signal;
        window.Run(session.GetRuntime());
        EXPECT_EQ(interrupter.heard, "pause quit");
    }
}

struct FrameCounter : Component {
    int frames = 0;

    void Update() override { ++frames; }
};

TEST(WindowTest, AStillGameWaitsForAnEventOrItsRestPace) {
    using SteadyClock = std::chrono::steady_clock;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const EndingSignals signals;
    Sdl::Window window("Test");
    Testing::HostSession session;
    const FrameCounter& counter = SceneObject::Create().AddComponent<FrameCounter>();
    // Nothing is drawn, so after the first frame none shows anything new: a second at the game's 60 frames would
    // be 60 frames, and at rest it is four or five.
    const auto start = SteadyClock::now();
    while (SteadyClock::now() - start < std::chrono::seconds(2)) {
        ASSERT_TRUE(window.RunFrame(session.GetRuntime()));
    }
    EXPECT_LT(counter.frames, 40);

    // An event that comes while the game rests brings the next frame at once.
    std::jthread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SDL_Event event{.type = SDL_USEREVENT};
        SDL_PushEvent(&event);
    });
    const auto waited = SteadyClock::now();
    ASSERT_TRUE(window.RunFrame(session.GetRuntime()));
    EXPECT_LT(SteadyClock::now() - waited, std::chrono::milliseconds(200));
    poster.join();

    // And the frames after it come at the game's rate again: the window lets them, however late a loaded machine makes
    // them.
    const auto awake = SteadyClock::now();
    SteadyClock::duration longest{};
    while (SteadyClock::now() - awake < std::chrono::milliseconds(300)) {
        ASSERT_TRUE(window.RunFrame(session.GetRuntime()));
        longest = std::max(longest, window.FrameInterval());
    }
    EXPECT_LE(longest, std::chrono::microseconds(1'000'000 / 60));
    GetPlatform().quitRequested = true;
    window.Run(session.GetRuntime());
}

// Only memory that a library of the window's could not have even with a piece of the reserve given back ends the game,
// after the frame, as want of memory. A piece given back on whatever thread, which the frame cannot take back, as
// the address space has run short, is tried for again at later frames while the game plays on. In a child, since the
// reserve is the process's.
TEST(WindowTest, MemoryThatALibraryCouldNotHaveEndsTheGameAfterTheFrameWhileItIsWanting) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "a sanitizer maps memory of its own, which a limit on the address space would fail";
#endif
#endif
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    enum class Want { Passed, ReserveShort, Lacked };
    for (const Want want : {Want::Passed, Want::ReserveShort, Want::Lacked}) {
        SCOPED_TRACE(want == Want::Passed ? "passed" : want == Want::ReserveShort ? "reserve short" : "lacked");
        // The child ends without its destructors: the session makes its folders in one that this removes.
        const Testing::TemporaryFolder childsTemporary;
        const pid_t child = fork();
        if (child == 0) {
            setenv("TMPDIR", childsTemporary.Path().c_str(), 1);
            const EndingSignals signals;
            Sdl::Window window("Test");
            Testing::HostSession session;
            const bool played = window.RunFrame(session.GetRuntime());
            bool asWanted = played;
            if (want == Want::Lacked) {
                // With no piece left to give, blocks of the size that the reserve covers fail until one is told.
                while (ReleaseMemoryReserve()) {
                }
                std::vector<void*> blocks;
                if (!Testing::LimitAddressSpace()) {
                    _exit(2);
                }
                while (!LackedMemory() && blocks.size() < 64) {
                    blocks.push_back(SDL_malloc(std::size_t{2} << 20));
                }
                const bool goesOn = window.RunFrame(session.GetRuntime());
                asWanted = asWanted && !goesOn && GetPlatform().outOfMemory;
                std::ranges::for_each(blocks, SDL_free);
            } else {
                std::thread([] { static_cast<void>(GiveBackMemoryReserve(1)); }).join();
                if (want == Want::ReserveShort && !Testing::LimitAddressSpace()) {
                    _exit(2);
                }
                const bool goesOn = window.RunFrame(session.GetRuntime());
                asWanted =
                    asWanted && goesOn && !GetPlatform().outOfMemory && MemoryReserveWhole() == (want == Want::Passed);
                // Once the address space is there again, a later frame takes the piece back.
                if (!Testing::LiftAddressSpaceLimit()) {
                    _exit(2);
                }
                asWanted = asWanted && window.RunFrame(session.GetRuntime()) && MemoryReserveWhole();
            }
            _exit(asWanted ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

/// Notes whether the game is paused, as a window that is minimised or hidden pauses it.
struct PauseWatcher : Component {
    std::atomic<bool> paused = false;

    void OnApplicationPause(bool pause) override { paused = pause; }
};

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

/// Whether SDL's queue holds a window's event that the frame has not taken yet.
bool WindowEventWaits() {
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0;
}

// A window that is minimised, which pauses the game, or hidden, as a desktop without a window manager hides a minimised
// one, makes no frame until it shows again: its frame waits for that event.
TEST(WindowTest, AWindowThatNobodySeesMakesNoFrames) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const EndingSignals signals;
    Sdl::Window window("Test");
    Testing::HostSession session;
    PauseWatcher& watcher = SceneObject::Create().AddComponent<PauseWatcher>();
    const FrameCounter& counter = SceneObject::Create().AddComponent<FrameCounter>();
    ASSERT_TRUE(window.RunFrame(session.GetRuntime()));
    for (const SDL_WindowEventID hiding : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
        SCOPED_TRACE(hiding == SDL_WINDOWEVENT_HIDDEN ? "hidden" : "minimised");
        std::atomic<bool> shown = false;
        SDL_Event hide = WindowEvent(hiding);
        SDL_PushEvent(&hide);
        // Shown again once the frame has taken the event that hid it, and the pause where there is one.
        std::jthread shower([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while ((WindowEventWaits() || (hiding == SDL_WINDOWEVENT_MINIMIZED && !watcher.paused)) &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            shown = true;
            SDL_Event show = WindowEvent(SDL_WINDOWEVENT_SHOWN);
            SDL_PushEvent(&show);
        });
        const int before = counter.frames;
        ASSERT_TRUE(window.RunFrame(session.GetRuntime()));
        shower.join();
        EXPECT_TRUE(shown) << "a frame was made while the window was away";
        EXPECT_FALSE(WindowEventWaits()) << "the frame did not wait for the window to show again";
        EXPECT_EQ(counter.frames, before + 1);
        EXPECT_FALSE(watcher.paused);
    }
    GetPlatform().quitRequested = true;
    window.Run(session.GetRuntime());
}

/// Notes what the game was told of its pause and its end.
struct EndingWatcher : Component {
    std::string heard;

    void OnApplicationPause(bool paused) override { heard += paused ? "pause " : "resume "; }
    void OnApplicationQuit() override { heard += "quit"; }
};

/// Whether the thread sleeps, as the frame's thread does while it waits for an event.
bool Sleeps(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the thread's name, which is in brackets and may hold anything.
    const std::size_t name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'S';
}

struct UnseenEndingRow {
    const char* name;
    SDL_WindowEventID hiding;
    std::vector<int> signals;
};

// A window that nobody sees waits for its next event with no time-out: an ending signal, or several at once, sent from
// another thread while it waits, end that wait themselves, and the game ends as it does when its window is closed.
TEST(WindowTest, AnEndingSignalEndsTheWaitOfAWindowThatNobodySees) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const UnseenEndingRow rows[] = {
        {"SIGTERM, minimised", SDL_WINDOWEVENT_MINIMIZED, {SIGTERM}},
        {"SIGTERM, hidden", SDL_WINDOWEVENT_HIDDEN, {SIGTERM}},
        {"SIGINT, hidden", SDL_WINDOWEVENT_HIDDEN, {SIGINT}},
        {"SIGHUP, minimised", SDL_WINDOWEVENT_MINIMIZED, {SIGHUP}},
        {"SIGTERM, SIGINT and SIGHUP at once, hidden", SDL_WINDOWEVENT_HIDDEN, {SIGTERM, SIGINT, SIGHUP}},
    };
    const pid_t frameThread = gettid();
    for (const UnseenEndingRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (const int signal : row.signals) {
            // A background job inherits an ignored SIGINT, which the game would respect.
            std::signal(signal, SIG_DFL);
        }
        const EndingSignals signals;
        Sdl::Window window("Test");
        Testing::HostSession session;
        const EndingWatcher& watcher = SceneObject::Create().AddComponent<EndingWatcher>();
        ASSERT_TRUE(window.RunFrame(session.GetRuntime()));
        SDL_Event hide = WindowEvent(row.hiding);
        SDL_PushEvent(&hide);
        std::jthread sender([&] {
            // Once the frame has taken the event that hid the window, and sleeps.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while ((WindowEventWaits() || !Sleeps(frameThread)) && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            std::vector<std::jthread> each;
            for (const int signal : row.signals) {
                each.emplace_back([signal] { std::raise(signal); });
            }
        });
        // Should the signal not end the wait, an event a while later does, so that the test fails and goes on.
        std::atomic<bool> rescued = false;
        std::jthread rescuer([&rescued](const std::stop_token& stop) {
            std::mutex mutex;
            std::unique_lock lock(mutex);
            if (!std::condition_variable_any().wait_for(lock, stop, std::chrono::minutes(2), [] { return false; })) {
                rescued = !stop.stop_requested();
                SDL_Event quit{.type = SDL_QUIT};
                SDL_PushEvent(&quit);
            }
        });
        window.Run(session.GetRuntime());
        rescuer.request_stop();
        rescuer.join();
        sender.join();
        EXPECT_FALSE(rescued) << "the signal did not end the wait";
        EXPECT_THAT(row.signals, testing::Contains(EndingSignals::Received()));
        EXPECT_EQ(watcher.heard, "pause quit");
    }
}

/// Waits, with nothing on screen, first a number of frames and then a short time, and notes when each wait ended.
struct Waiter : Component {
    using SteadyClock = std::chrono::steady_clock;
    int frames = 0;
    float seconds = 0;
    std::optional<SteadyClock::time_point> framesOver, secondsOver;

    Support::Coroutine Wait() {
        for (int i = 0; i < frames; ++i) {
            co_yield Support::NextFrame{};
        }
        framesOver = SteadyClock::now();
        co_yield Support::WaitForSeconds{seconds};
        secondsOver = SteadyClock::now();
    }
};

/// Runs frames until the window rests, within a while. Whether it rests.
bool AwaitRest(Sdl::Window& window, Runtime& runtime) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (window.FrameInterval() < Sdl::FramePace::kRestInterval && std::chrono::steady_clock::now() < deadline) {
        if (!window.RunFrame(runtime)) {
            return false;
        }
    }
    return window.FrameInterval() >= Sdl::FramePace::kRestInterval;
}

// What the window chose between frames, not how long they took: a loaded machine makes each frame late, but does not
// lengthen the wait that the window chose.
TEST(WindowTest, AGameAtRestStillRunsWhatWaitsForFramesOrForATimeInItsTime) {
    using SteadyClock = std::chrono::steady_clock;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const EndingSignals signals;
    Sdl::Window window("Test");
    Testing::HostSession session;
    ASSERT_TRUE(AwaitRest(window, session.GetRuntime())) << "the still game does not rest";
    Waiter& waiter = SceneObject::Create().AddComponent<Waiter>();
    waiter.frames = 30;
    waiter.seconds = 0.1f;
    waiter.StartCoroutine(waiter.Wait());
    SteadyClock::duration longestForFrames{}, longestForTime{};
    for (const auto deadline = SteadyClock::now() + std::chrono::seconds(30);
         !waiter.secondsOver && SteadyClock::now() < deadline;) {
        ASSERT_TRUE(window.RunFrame(session.GetRuntime()));
        if (waiter.secondsOver) {
            // Nothing waits after this frame.
            break;
        }
        auto& longest = waiter.framesOver ? longestForTime : longestForFrames;
        longest = std::max(longest, window.FrameInterval());
    }
    ASSERT_TRUE(waiter.framesOver.has_value());
    EXPECT_LE(longestForFrames, std::chrono::microseconds(1'000'000 / 60)) << "the frames of a wait came at rest";
    // A wait of a tenth of a second is due within it, where the rest's next frame would be later.
    ASSERT_TRUE(waiter.secondsOver.has_value());
    EXPECT_GE(*waiter.secondsOver - *waiter.framesOver, std::chrono::milliseconds(90));
    EXPECT_LT(longestForTime, std::chrono::milliseconds(110)) << "the wait of a time came at rest";

    // Once nothing waits, the game rests again.
    const FrameCounter& counter = SceneObject::Create().AddComponent<FrameCounter>();
    const auto after = SteadyClock::now();
    while (SteadyClock::now() - after < std::chrono::seconds(1)) {
        ASSERT_TRUE(window.RunFrame(session.GetRuntime()));
    }
    EXPECT_LT(counter.frames, 25);
    EXPECT_EQ(window.FrameInterval(), Sdl::FramePace::kRestInterval);
    GetPlatform().quitRequested = true;
    window.Run(session.GetRuntime());
}

/// Moves its object a little to the right at every frame.
struct Mover : Component {
    void Update() override { GetTransform().SetPosition(GetTransform().Position() + Vector3(0.05f, 0, 0)); }
};

/// The pixels that SDL's software renderer keeps for the window last opened.
SDL_Surface* WindowPixels() {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 1000; ++id) {
        window = SDL_GetWindowFromID(id) != nullptr ? SDL_GetWindowFromID(id) : window;
    }
    return window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
}

/// By position with y up.
Color PixelOf(const SDL_Surface& surface, Vector2Int position) {
    Uint32 pixel = 0;
    const auto* row = static_cast<const Uint8*>(surface.pixels) + (surface.h - 1 - position.y) * surface.pitch;
    std::memcpy(&pixel, row + position.x * surface.format->BytesPerPixel, surface.format->BytesPerPixel);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, surface.format, &r, &g, &b);
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

TEST(WindowTest, AFrameThatChangesLittleLeavesTheWholeWindowAsItsPictureIs) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const EndingSignals signals;
    Sdl::Window window("Test");
    Testing::HostSession session({}, true);
    session.WriteContent("Scenes/Moving", R"({"$type": "Scene", "children": {
        "Camera": {"tag": "MainCamera", "position": [0, 0, -10],
                   "components": {"Camera": {"orthographicSize": 4, "backgroundColor": "#000040"}}},
        "Square": {"position": [-1, 1], "components": {"PolygonRenderer": {"fillColor": "#ffcc00",
                   "points": [[0, 0], [0.5, 0], [0.5, 0.5], [0, 0.5]]}}}}})");
    window.Connect();
    GetWorld().LoadScene("Moving");
    ASSERT_TRUE(window.RunFrame(session.GetRuntime()));
    GetWorld().FindFirst<PolygonRenderer>()->Owner().AddComponent<Mover>();
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(window.RunFrame(session.GetRuntime()));
    }
    const Sdl::Screenshot picture(session.GetRuntime().LastDrawList());
    const SDL_Surface* shownPixels = WindowPixels();
    ASSERT_NE(shownPixels, nullptr);
    int differ = 0;
    for (int y = 0; y < GetScreen().height; ++y) {
        for (int x = 0; x < GetScreen().width; ++x) {
            const Color expected = picture.At({x, y});
            const Color shown = PixelOf(*shownPixels, {x, y});
            differ +=
                std::abs(expected.r - shown.r) + std::abs(expected.g - shown.g) + std::abs(expected.b - shown.b) > 0.02f
                    ? 1
                    : 0;
        }
    }
    EXPECT_EQ(differ, 0);
    GetPlatform().quitRequested = true;
    window.Run(session.GetRuntime());
}

} // namespace
} // namespace Host
