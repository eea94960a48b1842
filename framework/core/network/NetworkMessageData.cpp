/*
 * Compares, hashes and prints message headers, with the body's length left out of all three.
 */
#include "framework/core/network/NetworkMessageData.h"

#include "framework/core/utils/CryptographyUtils.h"
#include "support/Format.h"

namespace Orvane::Network {

bool NetworkMessageData::operator==(const NetworkMessageData& other) const {
    // Ids are compared by position, and only when both headers carry them: {1, 2} differs from {2,
    // 1}, and a present but empty list differs from {1}.
    return MessageType == other.MessageType && Unreliable == other.Unreliable &&
           (!ClientIds || !other.ClientIds || *ClientIds == *other.ClientIds);
}

int NetworkMessageData::GetHashCode() const {
    using Utils::CryptographyUtils::HashCombine;
    int hash = HashCombine(MessageType, Unreliable ? 1 : 0);
    if (ClientIds) {
        for (const std::uint8_t id : *ClientIds) {
            hash = HashCombine(hash, id);
        }
    }
    return hash;
}

std::string NetworkMessageData::ToString() const {
    std::string text = Support::Format("[NetworkMessageData MessageType={0} Unreliable={1}", MessageType, Unreliable);
    // The optional is tested before its size is read, so a header without a list prints no ids.
    for (std::size_t i = 0; ClientIds && i < ClientIds->size(); ++i) {
        text += Support::Format(" ClientId{0}={1}", i, (*ClientIds)[i]);
    }
    return text + "]";
}

} // namespace Orvane::Network
