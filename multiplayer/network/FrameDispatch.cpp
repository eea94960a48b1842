/*
 * Raises one message with its header and a reader of its own, holding back exceptions until
 * RethrowFirst.
 */
#include "multiplayer/network/FrameDispatch.h"

#include "framework/core/serialization/SystemBinaryReader.h"

namespace Orvane::Network {

void FrameDispatch::Raise(const MessageEvent& event, std::uint8_t type, std::uint8_t clientId,
                          std::span<const std::uint8_t> payload) {
    // Without handlers the payload need not be copied.
    if (!event.HasHandlers()) {
        return;
    }
    NetworkMessageData header{type};
    // Id 0 leaves ClientIds as the header was created.
    if (clientId != 0) {
        header.ClientIds = std::vector<std::uint8_t>{clientId};
    }
    IO::SystemBinaryReader reader(IO::Bytes(payload.begin(), payload.end()));
    m_first.Run([&] { event.Raise(header, reader); });
}

void FrameDispatch::RethrowFirst() {
    m_first.Rethrow();
}

} // namespace Orvane::Network
