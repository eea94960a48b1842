#include "host/platform/EndingLine.h"

#include <unistd.h>

#include <atomic>

namespace Host {
namespace {

constinit std::atomic<EndingLineWindow> shownIn = nullptr;

} // namespace

void ShowEndingLinesWith(EndingLineWindow window) {
    shownIn = window;
}

void ShowEndingLine(const std::string& line) {
    // A terminal shows the line where whoever started the game looks already.
    if (const EndingLineWindow window = shownIn; window != nullptr && isatty(STDERR_FILENO) == 0) {
        window(line);
    }
}

} // namespace Host
