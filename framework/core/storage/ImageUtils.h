#pragma once

#include "framework/core/base/Error.h"

#include <string>

namespace Host {
class Texture;
}

namespace Orvane::Utils::ImageUtils {

/// Writes a PNG file. It never throws, and the error is empty on success.
[[nodiscard]] Base::Error SaveTextureToFile(const Host::Texture& texture, const std::string& fileName);

} // namespace Orvane::Utils::ImageUtils
