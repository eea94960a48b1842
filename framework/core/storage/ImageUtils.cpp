/*
 * Encodes a texture as PNG in memory and passes the bytes to `FileUtils`, which writes them either
 * before the call returns or through the runtime's writer. Both forms encode on the caller's
 * thread, so only the disk work is handed on. Failures caught on the way become a `Base::Error`,
 * returned by one form and passed to `saved` by the other.
 */
#include "framework/core/storage/ImageUtils.h"

#include "framework/core/storage/FileUtils.h"
#include "host/platform/SavedFileWriter.h"
#include "host/render/Sprite.h"

#include <zlib.h>

namespace Orvane::Utils {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";

// Four bytes, highest first, as PNG stores its numbers: 258 becomes 00 00 01 02. Bits above the
// lowest 32 are lost.
std::string BigEndian(std::size_t number) {
    return {static_cast<char>(number >> 24), static_cast<char>(number >> 16), static_cast<char>(number >> 8),
            static_cast<char>(number)};
}

// The length counts the data alone, while the checksum covers the type and the data. Empty data
// still makes a valid chunk of 12 bytes.
std::string Chunk(std::string type, const std::string& data) {
    const std::string body = std::move(type) + data;
    return BigEndian(data.size()) + body +
           BigEndian(crc32_z(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
}

// PNG wants a filter byte before each row, so a 2 by 2 picture gives 2 * (1 + 8) = 18 bytes to
// compress. The pixels must fill whole rows of four bytes each.
std::string CompressedRows(const Host::Texture& texture) {
    constexpr std::uint8_t kNoFilter = 0;
    const std::span pixels(texture.Pixels());
    const std::size_t rowSize = std::size_t{4} * texture.Size().x;
    IO::Bytes rows;
    for (std::size_t start = 0; start < pixels.size(); start += rowSize) {
        rows.push_back(kNoFilter);
        std::ranges::copy(pixels.subspan(start, rowSize), std::back_inserter(rows));
    }
    // `size` goes in as the room available and comes back as the length used, hence the cut at the
    // end.
    uLongf size = compressBound(rows.size());
    std::string compressed(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(compressed.data()), &size, rows.data(), rows.size()) != Z_OK) {
        throw Support::IOException("The picture cannot be compressed.");
    }
    return compressed.substr(0, size);
}

std::string EncodePng(const Host::Texture& texture) {
    // A texture that still holds its PNG file is written unchanged, even when it has no pixels in
    // memory.
    if (texture.Encoded().starts_with(kPngSignature)) {
        return texture.Encoded();
    }
    if (texture.Pixels().empty()) {
        throw Support::NotSupportedException("The picture has no pixels.");
    }
    // Bit depth 8 and colour type 6 (RGBA), then zeros for deflate, standard filtering and no
    // interlacing.
    const std::string eightBitRgba{8, 6, 0, 0, 0};
    return std::string(kPngSignature) +
           Chunk("IHDR", BigEndian(texture.Size().x) + BigEndian(texture.Size().y) + eightBitRgba) +
           Chunk("IDAT", CompressedRows(texture)) + Chunk("IEND", {});
}

Base::Error CouldNotWrite(std::string_view why) {
    return Base::Error(std::string("Could not write the file. ").append(why));
}

} // namespace

Base::Error ImageUtils::SaveTextureToFile(const Host::Texture& texture, const std::string& fileName) {
    try {
        IO::FileUtils::WriteAllText(fileName, EncodePng(texture));
        return {};
    } catch (const std::exception& exception) {
        return CouldNotWrite(exception.what());
    }
}

void ImageUtils::SaveTextureToFile(const Host::Texture& texture, const std::string& fileName,
                                   std::function<void(const Base::Error& error)> saved) {
    std::string png;
    try {
        png = EncodePng(texture);
    } catch (const std::exception& exception) {
        return saved(CouldNotWrite(exception.what()));
    }
    try {
        // `saved` is copied into the callback, not moved, because the handler below may still need
        // it.
        IO::FileUtils::HandOnWrite(fileName, std::move(png), [saved](const Host::SaveOutcome& outcome) {
            saved(outcome.Saved() ? Base::Error() : CouldNotWrite(outcome.failure));
        });
    } catch (const Support::IOException& exception) {
        // Without a runtime it is written at once, and fails before it is heard.
        saved(CouldNotWrite(exception.what()));
    }
}

} // namespace Orvane::Utils
