#include "host/sdl/Video.h"

#include "host/Console.h"
#include "host/platform/EndingSignals.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/support/EnvironmentVariable.h"
#include "tests/fixtures/support/TemporaryFolder.h"

#include <SDL.h>
#include <arpa/inet.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace Host::Sdl {
namespace {

TEST(VideoTest, TellsAGlDriverThatDrawsOnTheProcessor) {
    const std::pair<const char*, bool> rows[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-9-amd64)", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& [name, software] : rows) {
        EXPECT_EQ(DrawsOnTheProcessor(name), software) << (name != nullptr ? name : "(none)");
    }
}

/// The libraries of GL that the process has loaded: its dispatchers, Mesa's drivers and the compiler they bring.
std::vector<std::string> GlLibraries() {
    std::vector<std::string> found;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::string file = line.substr(std::min(line.size(), line.find('/')));
        for (const char* library : {"/libGL", "/libEGL", "/libOpenGL", "/dri/", "/libgallium", "/libLLVM"}) {
            if (file.find(library) != std::string::npos && std::ranges::find(found, file) == found.end()) {
                found.push_back(file);
            }
        }
    }
    return found;
}

std::size_t Threads() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

struct ProbeRow {
    const char* videoDriver;
    /// Whether SDL is then told to draw with its software renderer.
    bool software;
};

void PrintTo(const ProbeRow& row, std::ostream* out) {
    *out << row.videoDriver;
}

class RendererTest : public testing::TestWithParam<ProbeRow> {};

/// Mesa's GL on the processor, as on a machine without a graphics card, where SDL's offscreen driver opens GL, and no
/// GL where its dummy driver draws: the choice follows the driver, and the game is left with no GL driver of its own
/// and no thread of one.
TEST_P(RendererTest, TheGlDriverIsAskedInAProcessOfItsOwn) {
    const Testing::EnvironmentVariable driver("SDL_VIDEODRIVER", GetParam().videoDriver);
    const Testing::EnvironmentVariable onTheProcessor("LIBGL_ALWAYS_SOFTWARE", "1");
    const Testing::EnvironmentVariable renderer("SDL_RENDER_DRIVER", nullptr);
    const Testing::EnvironmentVariable acceleration("SDL_FRAMEBUFFER_ACCELERATION", nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const std::vector<std::string> before = GlLibraries();
    const std::size_t threads = Threads();
    // The game's start waits ten seconds; the test is about the choice, which a loaded machine makes slowly, in close
    // to a minute on one loaded far past that.
    ChooseRenderer(std::chrono::minutes(2));
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    EXPECT_EQ(chosen != nullptr && std::string(chosen) == "software", GetParam().software);
    EXPECT_EQ(GlLibraries(), before) << "the probe left GL loaded";
    EXPECT_LE(Threads(), threads) << "the probe left threads behind";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    for (const char* hint : {SDL_HINT_RENDER_DRIVER, SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_HINT_NO_SIGNAL_HANDLERS}) {
        SDL_ResetHint(hint);
    }
}

INSTANTIATE_TEST_SUITE_P(, RendererTest, testing::Values(ProbeRow{"offscreen", true}, ProbeRow{"dummy", false}),
                         [](const testing::TestParamInfo<ProbeRow>& info) {
                             return std::string(info.param.software ? "GlOnTheProcessor" : "NoGl");
                         });

struct AskerRow {
    const char* name;
    /// What the stand-in of the program that asks the GL driver does.
    std::string script;
    bool software;
    const char* warning;
};

/// However the program that asks the GL driver ends, the window draws as it can: one that ends without an answer, as a
/// GL driver ends it under a limit of memory, tells that GL cannot be used, since SDL would load the same driver into
/// the game.
TEST(VideoTest, HowTheAskerEndsChoosesTheRenderer) {
    const AskerRow rows[] = {
        {"on the processor", fmt::format("exit {}", kGlDrawsOnTheProcessor), true, nullptr},
        {"elsewhere", fmt::format("exit {}", kGlDrawsElsewhere), false, nullptr},
        {"an X error", "echo X Error of failed request >&2; exit 1", true,
         "ended {} with status 1; the game draws without GL"},
        {"killed by a signal", "kill -SEGV $$", true,
         "ended {} by signal 11 (Segmentation fault); the game draws without GL"},
        {"killed", "kill -KILL $$", true, "ended {} by signal 9 (Killed); the game draws without GL"},
    };
    const Testing::EnvironmentVariable renderer("SDL_RENDER_DRIVER", nullptr);
    const Testing::EnvironmentVariable acceleration("SDL_FRAMEBUFFER_ACCELERATION", nullptr);
    Testing::HostSession session;
    const Testing::TemporaryFolder folder;
    const std::filesystem::path asker = folder.Path() / "gl asker \u00FC";
    for (const AskerRow& row : rows) {
        {
            std::ofstream script(asker);
            script << "#!/bin/sh\n" << row.script << "\n";
        }
        std::filesystem::permissions(asker, std::filesystem::perms::owner_all);
        std::vector<std::string> warnings;
        const Support::Subscription heard = GetConsole().MessageReceived.Subscribe([&warnings](const LogEntry& entry) {
            if (entry.type == LogType::Warning) {
                warnings.push_back(entry.text);
            }
        });
        ChooseRenderer(std::chrono::minutes(2), asker);
        const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        EXPECT_EQ(chosen != nullptr && std::string(chosen) == "software", row.software) << row.name;
        if (row.warning != nullptr) {
            EXPECT_EQ(warnings, std::vector<std::string>{"The GL driver " +
                                                         fmt::format(fmt::runtime(row.warning), asker.string())})
                << row.name;
        } else {
            EXPECT_THAT(warnings, testing::IsEmpty()) << row.name;
        }
        for (const char* hint : {SDL_HINT_RENDER_DRIVER, SDL_HINT_FRAMEBUFFER_ACCELERATION}) {
            SDL_ResetHint(hint);
        }
    }
}

/// A display that takes connections and never answers them, as an X server that hangs.
class SilentDisplay {
public:
    SilentDisplay() {
        m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        socklen_t length = sizeof(address);
        EXPECT_EQ(bind(m_socket, reinterpret_cast<const sockaddr*>(&address), length), 0);
        EXPECT_EQ(listen(m_socket, 4), 0);
        EXPECT_EQ(getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
        // A display's number is its port less 6000.
        m_name = "127.0.0.1:" + std::to_string(ntohs(address.sin_port) - 6000);
    }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;
    ~SilentDisplay() { close(m_socket); }

    [[nodiscard]] const std::string& Name() const { return m_name; }

private:
    int m_socket = -1;
    std::string m_name;
};

TEST(VideoTest, AnAskerThatDoesNotAnswerIsEndedAfterThePatienceAndSdlChooses) {
    const SilentDisplay display;
    const Testing::EnvironmentVariable driver("SDL_VIDEODRIVER", "x11");
    const Testing::EnvironmentVariable where("DISPLAY", display.Name().c_str());
    const Testing::EnvironmentVariable renderer("SDL_RENDER_DRIVER", nullptr);
    const Testing::EnvironmentVariable acceleration("SDL_FRAMEBUFFER_ACCELERATION", nullptr);
    Testing::HostSession session;
    std::vector<std::string> warnings;
    const Support::Subscription heard = GetConsole().MessageReceived.Subscribe([&warnings](const LogEntry& entry) {
        if (entry.type == LogType::Warning) {
            warnings.push_back(entry.text);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    ChooseRenderer(std::chrono::milliseconds(300));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kLongestGlAsk) << "the game's own patience was waited";
    EXPECT_EQ(SDL_GetHint(SDL_HINT_RENDER_DRIVER), nullptr);
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "The GL driver did not answer within 0.3 seconds; SDL chooses how the game draws"});
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "the asker is left behind";
    EXPECT_EQ(errno, ECHILD);
}

/// The pid that the asker wrote to the file given, once it has; 0 when it had not within a minute.
pid_t AwaitAsker(const std::filesystem::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        pid_t pid = 0;
        if (std::ifstream(file) >> pid; pid > 0 || std::chrono::steady_clock::now() >= deadline) {
            return pid;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A game asked to end while the asker has not answered goes on to its ending at once, without waiting out its patience:
// the signal, which comes to another thread here, ends the wait itself.
TEST(VideoTest, AnEndingSignalEndsTheWaitForTheAsker) {
    const Testing::EnvironmentVariable renderer("SDL_RENDER_DRIVER", nullptr);
    const Testing::EnvironmentVariable acceleration("SDL_FRAMEBUFFER_ACCELERATION", nullptr);
    Testing::HostSession session;
    const Testing::TemporaryFolder folder;
    const std::filesystem::path asker = folder.Path() / "gl asker";
    const std::filesystem::path started = folder.Path() / "started";
    {
        std::ofstream script(asker);
        script << "#!/bin/sh\necho $$ >'" << started.string() << ".new'\nmv '" << started.string() << ".new' '"
               << started.string() << "'\nexec sleep 600\n";
    }
    std::filesystem::permissions(asker, std::filesystem::perms::owner_all);
    std::vector<std::string> warnings;
    const Support::Subscription heard = GetConsole().MessageReceived.Subscribe([&warnings](const LogEntry& entry) {
        if (entry.type == LogType::Warning) {
            warnings.push_back(entry.text);
        }
    });
    std::signal(SIGTERM, SIG_DFL);
    const EndingSignals signals;
    // Should the signal not end the wait, the asker is ended a while later, so that the test fails and goes on.
    std::atomic<bool> rescued = false;
    std::jthread sender([&started, &rescued](const std::stop_token& stop) {
        const pid_t pid = AwaitAsker(started);
        std::raise(SIGTERM);
        std::mutex mutex;
        std::unique_lock lock(mutex);
        if (!std::condition_variable_any().wait_for(lock, stop, std::chrono::minutes(2), [] { return false; }) &&
            !stop.stop_requested() && pid > 0) {
            rescued = true;
            kill(pid, SIGKILL);
        }
    });
    ChooseRenderer(std::chrono::minutes(10), asker);
    sender.request_stop();
    sender.join();
    EXPECT_FALSE(rescued) << "the signal did not end the wait";
    EXPECT_EQ(SDL_GetHint(SDL_HINT_RENDER_DRIVER), nullptr);
    EXPECT_THAT(warnings, testing::IsEmpty());
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "the asker is left behind";
}

} // namespace
} // namespace Host::Sdl
