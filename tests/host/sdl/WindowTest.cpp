#include "host/sdl/Window.h"

#include "host/platform/EndingSignals.h"
#include "host/platform/Platform.h"
#include "host/scene/SceneObject.h"
#include "tests/fixtures/host/HostTest.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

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

    // And the frames after it come at the game's rate again.
    const int before = counter.frames;
    const auto awake = SteadyClock::now();
    while (SteadyClock::now() - awake < std::chrono::milliseconds(300)) {
        ASSERT_TRUE(window.RunFrame(session.GetRuntime()));
    }
    EXPECT_GT(counter.frames - before, 5);
    GetPlatform().quitRequested = true;
    window.Run(session.GetRuntime());
}

} // namespace
} // namespace Host
