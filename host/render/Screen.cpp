#include "host/render/Screen.h"

namespace Host {

Support::Coroutine WaitForPictures() {
    // A frame drawn after the call is shown after the frame's routines, so its count is known one frame later.
    co_yield Support::NextFrame{};
    co_yield Support::NextFrame{};
    co_yield Support::WaitUntil{[] { return GetScreen().picturesPending == 0; }};
}

} // namespace Host
