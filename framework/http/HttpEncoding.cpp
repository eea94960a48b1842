#include "framework/http/HttpEncoding.h"

#include "support/Exceptions.h"

#define ZLIB_CONST
#include <lz4.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>

namespace HttpEncoding {
namespace {

using Orvane::IO::Bytes;
using ByteSpan = std::span<const std::uint8_t>;

constexpr std::size_t kLz4HeaderSize = 8;
/// One byte of an LZ4 block never stands for more than this many.
constexpr std::size_t kLz4MaxRatio = 255;
constexpr const char* kTooLarge = "The decoded body is too large.";

void WriteLength(std::uint8_t* target, int length) {
    for (int i = 0; i < 4; ++i) {
        target[i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
}

int ReadLength(ByteSpan source) {
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) {
        length |= std::uint32_t{source[i]} << (8 * i);
    }
    return static_cast<int>(length);
}

Bytes WrapLz4(ByteSpan bytes) {
    const int plain = static_cast<int>(bytes.size());
    Bytes wrap(kLz4HeaderSize + bytes.size());
    std::uint8_t* payload = wrap.data() + kLz4HeaderSize;
    int stored = bytes.empty() ? 0
                               : LZ4_compress_default(reinterpret_cast<const char*>(bytes.data()),
                                                      reinterpret_cast<char*>(payload), plain, plain);
    if (stored <= 0 || stored >= plain) {
        stored = plain;
        std::ranges::copy(bytes, payload);
    }
    WriteLength(wrap.data(), plain);
    WriteLength(wrap.data() + 4, stored);
    wrap.resize(kLz4HeaderSize + stored);
    return wrap;
}

Bytes UnwrapLz4(ByteSpan wrap, std::size_t maxSize) {
    if (wrap.size() < kLz4HeaderSize) {
        throw Support::FormatException("inputBuffer size is invalid");
    }
    const int plain = ReadLength(wrap);
    const int stored = ReadLength(wrap.subspan(4));
    if (stored < 0 || std::size_t(stored) > wrap.size() - kLz4HeaderSize) {
        throw Support::FormatException("inputBuffer size is invalid or has been corrupted");
    }
    if (std::size_t(std::max(plain, stored)) > maxSize) {
        throw Support::FormatException(kTooLarge);
    }
    const ByteSpan payload = wrap.subspan(kLz4HeaderSize, stored);
    if (stored >= plain) {
        return {payload.begin(), payload.end()};
    }
    Bytes bytes(std::min<std::size_t>(plain, payload.size() * kLz4MaxRatio));
    if (bytes.empty() ||
        LZ4_decompress_safe(reinterpret_cast<const char*>(payload.data()), reinterpret_cast<char*>(bytes.data()),
                            stored, static_cast<int>(bytes.size())) != plain) {
        throw Support::FormatException("LZ4 block is corrupted, or invalid length has been given.");
    }
    return bytes;
}

/// The number by which zlib is told which wrapper to use.
int WindowBits(std::string_view name) {
    if (name != Deflate && name != Gzip) {
        throw Support::ArgumentException("Unknown encoding.");
    }
    return name == Deflate ? -MAX_WBITS : MAX_WBITS + 16;
}

Bytes Compress(ByteSpan bytes, int windowBits) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::bad_alloc();
    }
    const std::unique_ptr<z_stream, decltype(&deflateEnd)> end(&stream, deflateEnd);
    Bytes result(deflateBound(&stream, bytes.size()));
    stream.next_in = bytes.data();
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = result.data();
    stream.avail_out = static_cast<uInt>(result.size());
    deflate(&stream, Z_FINISH);
    result.resize(stream.total_out);
    return result;
}

/// Inflates the whole input, handing each decoded block to `take`.
template <class Take>
void Inflate(ByteSpan bytes, int windowBits, std::size_t maxSize, const Take& take) {
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        throw std::bad_alloc();
    }
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> end(&stream, inflateEnd);
    stream.next_in = bytes.data();
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::array<std::uint8_t, 16384> block;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        stream.next_out = block.data();
        stream.avail_out = block.size();
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            throw Support::FormatException(stream.msg != nullptr ? stream.msg : "The compressed body ends too early.");
        }
        if (stream.total_out > maxSize) {
            throw Support::FormatException(kTooLarge);
        }
        take(std::span<const std::uint8_t>(block.data(), stream.next_out));
    }
}

// Measured first and then filled, so that the decoded body is held once at its size, and one above the limit is
// refused before any of it is kept.
Bytes Decompress(ByteSpan bytes, int windowBits, std::size_t maxSize) {
    std::size_t size = 0;
    Inflate(bytes, windowBits, maxSize, [&](std::span<const std::uint8_t> block) { size += block.size(); });
    Bytes result;
    result.reserve(size);
    Inflate(bytes, windowBits, maxSize,
            [&](std::span<const std::uint8_t> block) { result.insert(result.end(), block.begin(), block.end()); });
    return result;
}

/// Whether the body opens with a zlib header: deflate's method, a window that zlib allows, and the check that makes
/// the first two bytes a multiple of 31. A raw stream could open so only with a stored block whose padding bits are
/// set, which no writer sets.
bool HasZlibHeader(ByteSpan bytes) {
    constexpr unsigned kDeflateMethod = 8;
    constexpr unsigned kLargestWindow = 7;
    return bytes.size() >= 2 && (bytes[0] & 0x0F) == kDeflateMethod && (bytes[0] >> 4) <= kLargestWindow &&
           (bytes[0] * 256u + bytes[1]) % 31 == 0;
}

/// HTTP's "deflate" is the zlib format, yet some servers send the raw stream that we write: both are read.
int DecodingWindowBits(ByteSpan bytes, std::string_view name) {
    return name == Deflate && HasZlibHeader(bytes) ? MAX_WBITS : WindowBits(name);
}

} // namespace

bool IsCompressed(std::string_view name) {
    return std::ranges::find(CompressedEncodings, name) != CompressedEncodings.end();
}

Bytes Encode(ByteSpan bytes, std::string_view name) {
    if (name.empty()) {
        return {bytes.begin(), bytes.end()};
    }
    return name == LZ4 ? WrapLz4(bytes) : Compress(bytes, WindowBits(name));
}

Bytes Decode(ByteSpan bytes, std::string_view name, std::size_t maxSize) {
    if (name.empty()) {
        return {bytes.begin(), bytes.end()};
    }
    return name == LZ4 ? UnwrapLz4(bytes, maxSize) : Decompress(bytes, DecodingWindowBits(bytes, name), maxSize);
}

} // namespace HttpEncoding
