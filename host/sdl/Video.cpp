#include "host/sdl/Video.h"

#include "host/Console.h"
#include "host/platform/EndingSignals.h"
#include "support/Algorithms.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace Host::Sdl {
namespace {

/// The drivers to try, in order. Wayland's library says on standard error that it has no runtime folder, so it is
/// tried only where there may be a Wayland display.
const char* VideoDrivers() {
    return IsSet("WAYLAND_DISPLAY") || IsSet("XDG_RUNTIME_DIR") ? "x11,wayland,kmsdrm" : "x11,kmsdrm";
}

/// What the program that asks the GL driver tells: its exit status, or the signal that ended it.
struct AskerEnd {
    std::optional<int> status;
    int signal = 0;
};

/// Whether the GL driver that SDL's renderer would draw with draws on the processor; false where GL opens no context.
/// Asked in a small hidden window of its own, as SDL itself asks the driver.
bool AskGlHere() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr) {
        return false;
    }
    bool software = false;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        if (auto* getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            software = DrawsOnTheProcessor(reinterpret_cast<const char*>(getString(GL_RENDERER)));
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return software;
}

/// The program that asks the GL driver, beside the one that runs.
std::filesystem::path GlAsker() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(kGlAsker) : self.parent_path() / kGlAsker;
}

/// Waits for the program for as long as given, and kills it after that. How it ended, by itself; nothing of that
/// when it was killed. The wait ends as the program ends or an ending signal comes; where the system gives no
/// descriptor of the program, it looks every millisecond.
AskerEnd AwaitExit(pid_t asker, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The C library's own wrapper of this is not declared for C++ in every version.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, asker, 0));
    std::array<pollfd, 2> waited{{{.fd = ended, .events = POLLIN, .revents = 0},
                                  {.fd = EndingSignals::Descriptor(), .events = POLLIN, .revents = 0}}};
    const Support::ScopeExit closeEnded([ended] {
        if (ended >= 0) {
            close(ended);
        }
    });
    int status = 0;
    for (;;) {
        const pid_t gone = waitpid(asker, &status, WNOHANG);
        if (gone == asker) {
            if (WIFEXITED(status)) {
                return {.status = WEXITSTATUS(status)};
            }
            return {.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0};
        }
        if (gone < 0 && errno != EINTR) {
            return {};
        }
        // A game asked to end meanwhile goes on to its ending without the answer.
        const bool ending = EndingSignals::Received() != 0;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (ending || left.count() <= 0) {
            kill(asker, SIGKILL);
            waitpid(asker, &status, 0);
            if (!ending) {
                LogWarning(
                    fmt::format("The GL driver did not answer within {:g} seconds; SDL chooses how the game draws",
                                std::chrono::duration<double>(patience).count()));
            }
            return {};
        }
        poll(waited.data(), waited.size(),
             ended >= 0 ? static_cast<int>(std::min<long long>(left.count(), std::numeric_limits<int>::max())) : 1);
    }
}

/// As `AskGlHere`, but asked in a process of its own: a GL driver, once loaded, stays in the process with its threads
/// and its memory even after its last context has gone, and a game that then draws without GL would carry it for
/// nothing. The process inherits the environment, and so asks the display and the driver that the game would. True
/// also where the process ended without an answer, by a signal or by an exit of a library's own, as Xlib's at an X
/// error: GL cannot be used here, and the processor draws without it.
bool GlDrawsOnTheProcessor(const std::filesystem::path& asker, std::chrono::milliseconds patience) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // What a driver that fails says there, such as an X error's lines, is told as one line here instead.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string path = asker.string();
    char* arguments[] = {path.data(), nullptr};
    pid_t pid = 0;
    const int failure = posix_spawn(&pid, path.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        LogWarning(fmt::format("Cannot start {} to ask the GL driver ({}); SDL chooses how the game draws", path,
                               std::strerror(failure)));
        return false;
    }
    const AskerEnd end = AwaitExit(pid, patience);
    if (end.status == kGlDrawsOnTheProcessor || end.status == kGlDrawsElsewhere) {
        return end.status == kGlDrawsOnTheProcessor;
    }
    // Not waited for, or asked to end meanwhile, which may have ended the asker by the same signal, as a terminal
    // sends it to both.
    if ((!end.status && end.signal == 0) || EndingSignals::Received() != 0) {
        return false;
    }
    LogWarning(end.signal != 0 ? fmt::format("The GL driver ended {} by signal {} ({}); the game draws without GL",
                                             path, end.signal, strsignal(end.signal))
                               : fmt::format("The GL driver ended {} with status {}; the game draws without GL", path,
                                             *end.status));
    return true;
}

} // namespace

int AnswerWhetherGlDrawsOnTheProcessor() {
    ChooseVideo();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return kGlDrawsElsewhere;
    }
    const bool software = AskGlHere();
    SDL_Quit();
    return software ? kGlDrawsOnTheProcessor : kGlDrawsElsewhere;
}

bool DrawsOnTheProcessor(const char* glRendererName) {
    return glRendererName != nullptr &&
           (std::strstr(glRendererName, "llvmpipe") != nullptr || std::strstr(glRendererName, "softpipe") != nullptr);
}

void ChooseRenderer(std::chrono::milliseconds patience, const std::filesystem::path& asker) {
    if (IsSet("SDL_RENDER_DRIVER") || IsSet("SDL_FRAMEBUFFER_ACCELERATION") ||
        !GlDrawsOnTheProcessor(asker.empty() ? GlAsker() : asker, patience)) {
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

void ChooseVideo() {
    // The signals that end the game are the program's to catch (`EndingSignals`), not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Left to itself SDL falls back to a driver that shows nothing.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, VideoDrivers(), SDL_HINT_DEFAULT);
}

} // namespace Host::Sdl
