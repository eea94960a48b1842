/*
 * Checks how message headers compare, hash and print, and that a sender writes the body of a
 * message before sending it.
 */
#include "framework/core/collections/TagSet.h"
#include "framework/core/network/INetworkClient.h"
#include "framework/core/network/INetworkServer.h"
#include "framework/core/network/NetworkInstaller.h"
#include "framework/core/serialization/SystemBinaryWriter.h"

#include <gtest/gtest.h>

namespace Orvane::Network {
namespace {

using IO::Bytes;

TEST(NetworkMessageDataTest, MissingIdsMatchAnyAndTheLengthNeverCounts) {
    const NetworkMessageData header{5, false, Bytes{7, 9}};
    const NetworkMessageData received{5, false, Bytes{7, 9}, 100};
    const NetworkMessageData toAnyone{5};
    EXPECT_EQ(header, received);
    EXPECT_EQ(header.GetHashCode(), received.GetHashCode());
    // A header without ids equals one with any ids, yet the hashes differ, so a lookup by hash
    // cannot be relied on to find a header through this match.
    EXPECT_EQ(header, toAnyone);
    EXPECT_NE(header.GetHashCode(), toAnyone.GetHashCode());

    // The order of the ids counts, and an empty list is not the same as a missing one: it matches
    // no header that has ids.
    for (const NetworkMessageData& other :
         {NetworkMessageData{5, false, Bytes{9, 7}}, {5, false, Bytes{}}, {5, true}, {6}}) {
        EXPECT_NE(header, other) << other.ToString();
    }
    EXPECT_EQ(header.ToString(), "[NetworkMessageData MessageType=5 Unreliable=False ClientId0=7 ClientId1=9]");
}

TEST(NetworkMessageSenderTest, TheBodyIsWrittenBeforeTheMessageIsSent) {
    struct Message : INetworkMessage {
        explicit Message(Bytes& wire) : wire(wire) {}
        IO::IWriter& Writer() override { return writer; }
        // Copies the stream only at this moment, so anything written to it later would be missing
        // from the wire.
        void Send() override { wire = stream.Data(); }

        Bytes& wire;
        IO::MemoryStream stream;
        IO::SystemBinaryWriter writer{stream};
    };
    struct Sender : INetworkMessageSender {
        std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
            header = data.ToString();
            return std::make_unique<Message>(wire);
        }

        std::string header;
        Bytes wire;
    } sender;

    sender.SendMessage(Utils::TagSet{"a"});
    // Without ids the text leaves out the ClientId parts altogether.
    EXPECT_EQ(sender.header, "[NetworkMessageData MessageType=0 Unreliable=False]");
    EXPECT_EQ(sender.wire, (Bytes{1, 0, 0, 0, 1, 'a'}));
}

} // namespace
} // namespace Orvane::Network
