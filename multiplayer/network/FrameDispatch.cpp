#include "multiplayer/network/FrameDispatch.h"

#include "framework/core/serialization/SystemBinaryReader.h"

namespace Orvane::Network {

void FrameDispatch::Raise(const MessageEvent& event, std::uint8_t type, std::uint8_t clientId,
                          std::span<const std::uint8_t> payload) {
    if (!event.HasHandlers()) {
        return;
    }
    NetworkMessageData header{type};
    if (clientId != 0) {
        header.ClientIds = std::vector<std::uint8_t>{clientId};
    }
    IO::SystemBinaryReader reader(IO::Bytes(payload.begin(), payload.end()));
    try {
        event.Raise(header, reader);
    } catch (...) {
        if (!m_first) {
            m_first = std::current_exception();
        }
    }
}

void FrameDispatch::RethrowFirst() {
    if (const auto first = std::exchange(m_first, nullptr)) {
        std::rethrow_exception(first);
    }
}

} // namespace Orvane::Network
