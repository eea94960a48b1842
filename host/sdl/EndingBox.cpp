#include "host/sdl/EndingBox.h"

#include "host/platform/EndingSignals.h"
#include "host/platform/Platform.h"
#include "host/sdl/DisplayLoss.h"
#include "host/sdl/Video.h"
#include "support/Algorithms.h"

#include <SDL.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <string_view>
#include <vector>

namespace Host::Sdl {
namespace {

/// For as long as it lives, the signals that ask the game to end do so at once, as they do any program; those that the
/// game was started with ignored stay ignored.
class EndingAtOnce {
public:
    EndingAtOnce() {
        std::size_t slot = 0;
        for (const int signal : EndingSignals::kEnding) {
            struct sigaction& previous = m_previous[slot++];
            sigaction(signal, nullptr, &previous);
            if (previous.sa_handler != SIG_IGN) {
                struct sigaction action{};
                action.sa_handler = SIG_DFL;
                sigemptyset(&action.sa_mask);
                sigaction(signal, &action, nullptr);
            }
        }
    }
    EndingAtOnce(const EndingAtOnce&) = delete;
    EndingAtOnce& operator=(const EndingAtOnce&) = delete;
    ~EndingAtOnce() {
        std::size_t slot = 0;
        for (const int signal : EndingSignals::kEnding) {
            sigaction(signal, &m_previous[slot++], nullptr);
        }
    }

private:
    std::array<struct sigaction, EndingSignals::kEnding.size()> m_previous{};
};

/// Set while the box is shown. SDL shows it from a process of its own, forked for it, and that one must end with the
/// game: else a signal that ends the game would leave the box, and the data folder's lock, which it has inherited.
constinit std::atomic<bool> showing = false;
constinit std::atomic<pid_t> game = 0;

void EndWithTheGame() {
    if (showing) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The game may have ended before it could be watched.
        if (getppid() != game) {
            _exit(1);
        }
    }
}

/// The pieces of a word that a line of the box holds: a word longer than a line, such as a long path, is broken after
/// a slash, or else at the widest, never inside a character.
std::vector<std::string_view> Pieces(std::string_view word, std::size_t widest) {
    std::vector<std::string_view> pieces;
    while (word.size() > widest) {
        std::size_t cut = word.rfind('/', widest - 1);
        cut = cut == std::string_view::npos || cut == 0 ? widest : cut + 1;
        while (cut > 1 && (static_cast<unsigned char>(word[cut]) & 0xC0U) == 0x80U) {
            --cut;
        }
        pieces.push_back(word.substr(0, cut));
        word.remove_prefix(cut);
    }
    pieces.push_back(word);
    return pieces;
}

} // namespace

std::string BrokenForABox(std::string_view line, std::size_t widest) {
    std::string wrapped;
    std::size_t lineStart = 0;
    for (std::size_t next = 0; next < line.size();) {
        const std::size_t space = std::min(line.find_first_of(" \n", next), line.size());
        bool first = true;
        for (const std::string_view piece : Pieces(line.substr(next, space - next), widest)) {
            const std::size_t width = wrapped.size() - lineStart;
            const std::size_t gap = first && width > 0 ? 1 : 0;
            if (width > 0 && width + gap + piece.size() > widest) {
                wrapped += '\n';
                lineStart = wrapped.size();
            } else if (gap > 0) {
                wrapped += ' ';
            }
            wrapped += piece;
            first = false;
        }
        // A line that the text breaks itself stays broken there.
        if (space < line.size() && line[space] == '\n') {
            wrapped += '\n';
            lineStart = wrapped.size();
        }
        next = space + 1;
    }
    return wrapped;
}

namespace {

/// Whether the video driver shows windows. SDL would show its box on an X display all the same for the others.
bool ShowsWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string_view(driver) != "dummy" && std::string_view(driver) != "offscreen";
}

} // namespace

void ShowEndingBox(const std::string& line) {
    if (LostDisplay() || EndingSignals::Received() != 0) {
        return;
    }
    // Once the game's window has gone, or before it came, as when another game holds the data folder, the video system
    // is started for the box alone, with the driver that the window would have had.
    const bool startsVideo = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (startsVideo) {
        ChooseVideo();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return;
        }
    }
    const Support::ScopeExit stopVideo([startsVideo] {
        if (startsVideo) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    });
    if (ShowsWindows()) {
        static const bool watchesForks = pthread_atfork(nullptr, nullptr, EndWithTheGame) == 0;
        static_cast<void>(watchesForks);
        const EndingAtOnce endingAtOnce;
        game = getpid();
        showing = true;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Platform().productName.c_str(),
                                 BrokenForABox(line, kWidestInABox).c_str(), nullptr);
        showing = false;
    }
}

} // namespace Host::Sdl
