#pragma once

#include "framework/core/base/Error.h"

#include <functional>
#include <string>

namespace Host {
class Texture;
}

namespace Orvane::Utils::ImageUtils {

/// Writes a PNG file. It never throws, and the error is empty on success.
[[nodiscard]] Base::Error SaveTextureToFile(const Host::Texture& texture, const std::string& fileName);
/// The same, handed on to the writer of the game's files (`IO::FileUtils::HandOnWrite`): `saved` hears the error on
/// the frame's thread once the file is on the disk, or could not be written.
void SaveTextureToFile(const Host::Texture& texture, const std::string& fileName,
                       std::function<void(const Base::Error& error)> saved);

} // namespace Orvane::Utils::ImageUtils
