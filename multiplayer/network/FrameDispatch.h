#pragma once

#include "framework/core/network/INetworkMessage.h"
#include "framework/core/serialization/IReader.h"
#include "multiplayer/network/FirstException.h"
#include "support/Event.h"

#include <span>

namespace Orvane::Network {

/// Raises one received message. A handler that throws does not stop the messages after it: the first exception is
/// kept, to be rethrown once the batch is done, so that a reader always ends at a frame boundary.
class FrameDispatch {
public:
    using MessageEvent = Support::Event<const NetworkMessageData&, IO::IReader&>;

    /// The reader covers the payload alone, so that it finishes at the payload's end.
    void Raise(const MessageEvent& event, std::uint8_t type, std::uint8_t clientId,
               std::span<const std::uint8_t> payload);
    void RethrowFirst();

private:
    FirstException m_first;
};

} // namespace Orvane::Network
