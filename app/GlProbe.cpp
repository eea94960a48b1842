#include "host/sdl/Video.h"

#include <cstdlib>

/// Asks the GL driver whether it draws on the processor, for the game that starts it: the driver that this loads ends
/// with this process and not with the game. It ends without the clean-up at exit, which has nothing to keep, and in
/// which a sanitised build's leak check would count what the system's GL libraries keep as a failure.
int main() {
    std::_Exit(Host::Sdl::AnswerWhetherGlDrawsOnTheProcessor());
}
