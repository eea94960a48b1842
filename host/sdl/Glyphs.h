#pragma once

#include "host/render/Text.h"

#include <memory>

namespace Host::Sdl {

/// The system's fonts, found with fontconfig and rasterised into shared pages. Needs no display.
[[nodiscard]] std::unique_ptr<IGlyphSource> CreateGlyphSource();

} // namespace Host::Sdl
