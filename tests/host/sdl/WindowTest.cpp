#include "host/sdl/Window.h"

#include "host/platform/EndingSignals.h"
#include "host/platform/Platform.h"
#include "host/scene/SceneObject.h"
#include "tests/fixtures/host/HostTest.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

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

} // namespace
} // namespace Host
