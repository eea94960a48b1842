#include "host/sdl/Video.h"

/// Asks the GL driver whether it draws on the processor, for the game that starts it: the driver that this loads ends
/// with this process and not with the game.
int main() {
    return Host::Sdl::AnswerWhetherGlDrawsOnTheProcessor();
}
