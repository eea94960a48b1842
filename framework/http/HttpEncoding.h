#pragma once

#include "framework/core/serialization/Stream.h"

#include <array>
#include <span>
#include <string_view>

/// The content encodings of request and response bodies. The empty name leaves the bytes as they are.
namespace HttpEncoding {

inline constexpr std::string_view Deflate = "deflate";
inline constexpr std::string_view Gzip = "gzip";
/// Not the LZ4 frame format: the plain and the stored length, 32 bits each, then one block or the plain bytes.
inline constexpr std::string_view LZ4 = "lz4";
inline constexpr std::array CompressedEncodings{Deflate, Gzip, LZ4};
inline constexpr std::string_view DefaultBodyCompression = Gzip;

/// No body, received or decoded, may be larger.
inline constexpr std::size_t kMaxBodySize = 128 * 1024 * 1024;

[[nodiscard]] bool IsCompressed(std::string_view name);

/// Both throw `ArgumentException` for an unknown name.
[[nodiscard]] Orvane::IO::Bytes Encode(std::span<const std::uint8_t> bytes, std::string_view name);
/// Throws `FormatException` for corrupt input, and for a result above the limit. "deflate" is read in the zlib format
/// and raw, and written raw, as the game's server reads it.
[[nodiscard]] Orvane::IO::Bytes Decode(std::span<const std::uint8_t> bytes, std::string_view name,
                                       std::size_t maxSize = kMaxBodySize);

} // namespace HttpEncoding
