#pragma once

#include "host/audio/Audio.h"

#include <memory>

namespace Host::Sdl {

/// The system's sound output; null when there is none.
[[nodiscard]] std::unique_ptr<IAudioDevice> OpenSpeakers();

} // namespace Host::Sdl
