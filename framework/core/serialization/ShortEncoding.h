#pragma once

#include <cstdint>

/// A float in 16 bits: steps of 1/64, strictly between -512 and 511. Values outside wrap round; peers expect that.
namespace Orvane::IO::ShortEncoding {

[[nodiscard]] std::int16_t Encode(float value);
[[nodiscard]] float Decode(std::int16_t code);

} // namespace Orvane::IO::ShortEncoding
