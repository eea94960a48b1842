#include "multiplayer/network/NetworkMessageSenderExtensions.h"
#include "multiplayer/network/SocketException.h"
#include "multiplayer/network/tcp/TcpConnection.h"
#include "multiplayer/network/tcp/TcpSocket.h"
#include "multiplayer/network/tcp/TcpSocketMessageReader.h"
#include "multiplayer/network/tcp/TcpSocketNetworkClient.h"
#include "multiplayer/network/tcp/TcpSocketNetworkServer.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_network/NetworkRecorders.h"
#include "tests/fixtures/multiplayer_network/TransportRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Network {
namespace {

using IO::Bytes;
using NetworkMessageSenderExtensions::SendMessage;
using testing::ElementsAre;
using testing::IsEmpty;

/// A TCP server on a free loopback port, and raw sockets that speak to it byte by byte.
class TcpTransportTest : public Testing::HostTest, public TransportRig {
protected:
    TcpTransportTest() {
        server->AddDelegate(&serverLog);
        server->RegisterReceiver(&inbox);
        server->Start();
    }
    ~TcpTransportTest() override { server->Dispose(); }

    TcpSocket Dial() {
        TcpSocket socket = TcpSocket::Connect("127.0.0.1", server->Port());
        const std::size_t known = serverLog.Log.size();
        EXPECT_TRUE(PumpUntil([&] { return serverLog.Log.size() > known; }));
        return socket;
    }
    static void Write(const TcpSocket& socket, const Bytes& bytes) { ASSERT_EQ(socket.Send(bytes), bytes.size()); }
    /// What has come in on the socket within a short while.
    Bytes ReadSome(const TcpSocket& socket) {
        Bytes all;
        std::array<std::uint8_t, 4096> chunk;
        PumpFor(30);
        while (const auto got = socket.Receive(chunk)) {
            if (*got == 0) {
                break;
            }
            all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(*got));
        }
        return all;
    }

    std::shared_ptr<TcpSocketNetworkServer> server =
        std::make_shared<TcpSocketNetworkServer>(Scheduler, "127.0.0.1", 0);
    ServerRecorder serverLog;
    RecordingReceiver inbox;
};

TEST_F(TcpTransportTest, AMessageIsOneFrameOfTypeLengthAndPayload) {
    const TcpSocket first = Dial();
    const TcpSocket second = Dial();
    SendMessage(*server, {7, false, Bytes{}}, Bytes{1, 2, 3});
    const Bytes frame{7, 3, 0, 0, 0, 1, 2, 3};
    EXPECT_EQ(ReadSome(first), frame);
    EXPECT_EQ(ReadSome(second), frame);
}

TEST_F(TcpTransportTest, FramesAreCutFromTheStreamHoweverTheBytesArrive) {
    const TcpSocket peer = Dial();
    Write(peer, {4, 0, 0, 0, 0, 5, 2, 0});
    ASSERT_TRUE(PumpUntil([&] { return inbox.Messages.size() == 1; }));
    EXPECT_EQ(inbox.Messages[0].Data.MessageType, 4);
    EXPECT_THAT(inbox.Messages[0].Body, IsEmpty());
    PumpFor(10);
    EXPECT_EQ(inbox.Messages.size(), 1U);

    Write(peer, {0, 0, 9, 8, 6, 1, 0, 0, 0, 7});
    ASSERT_TRUE(PumpUntil([&] { return inbox.Messages.size() == 3; }));
    EXPECT_EQ(inbox.Messages[1].Body, (Bytes{9, 8}));
    EXPECT_EQ(inbox.Messages[2].Body, Bytes{7}) << "a short frame after a long one shows none of the long one";
    EXPECT_EQ(inbox.Messages[2].Data.ClientIds, Bytes{1});
    EXPECT_EQ(inbox.Messages[2].Data.MessageLength, 0);
}

TEST_F(TcpTransportTest, IdsCountOnAndAMalformedFrameDropsOnlyItsConnection) {
    const TcpSocket first = Dial();
    TcpSocket second = Dial();
    const TcpSocket third = Dial();
    second.Close();
    ASSERT_TRUE(PumpUntil([&] { return serverLog.Log.back() == "disconnected 2"; }));
    const TcpSocket fourth = Dial();
    EXPECT_THAT(serverLog.Take(),
                ElementsAre("started", "connected 1", "connected 2", "connected 3", "disconnected 2", "connected 4"));

    Write(third, {1, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2});
    Write(first, {1, 0, 0, 0, 0x7F});
    Write(fourth, {2, 1, 0, 0, 0, 5});
    ASSERT_TRUE(PumpUntil([&] { return serverLog.Log.size() >= 3; }));
    PumpFor(20);
    EXPECT_THAT(serverLog.Take(),
                testing::UnorderedElementsAre("disconnected 3", "disconnected 1", "message 2 from 4"));
    EXPECT_EQ(server->Clients().size(), 1U);
}

TEST_F(TcpTransportTest, IdsGoRoundPastTwoHundredAndFiftyFiveSkippingNoneAndThoseInUse) {
    const TcpSocket first = Dial();
    for (int id = 2; id <= 255; ++id) {
        TcpSocket passing = Dial();
        passing.Close();
        ASSERT_TRUE(PumpUntil([&] { return serverLog.Log.back() == "disconnected " + std::to_string(id); }));
    }
    serverLog.Take();
    const TcpSocket next = Dial();
    EXPECT_THAT(serverLog.Take(), ElementsAre("connected 2"));
    Write(next, {6, 0, 0, 0, 0});
    ASSERT_TRUE(PumpUntil([&] { return inbox.Messages.size() == 1; }));
    EXPECT_EQ(inbox.Messages[0].Data.ClientIds, Bytes{2});
}

TEST_F(TcpTransportTest, AClientThatNeverReadsIsDroppedWithoutHoldingTheOthersUp) {
    const TcpSocket sleeper = Dial();
    const TcpSocket reader = Dial();
    const Bytes block(60000, 1);
    for (int i = 0; i < 400 && server->Clients().size() == 2; ++i) {
        SendMessage(*server, {1, false, Bytes{1}}, block);
        Pump();
    }
    EXPECT_TRUE(PumpUntil([&] { return serverLog.Log.back() == "disconnected 1"; }));

    SendMessage(*server, {3, false, Bytes{2}}, Bytes{});
    Bytes seen = ReadSome(reader);
    ASSERT_GE(seen.size(), 5U);
    EXPECT_EQ(Bytes(seen.end() - 5, seen.end()), (Bytes{3, 0, 0, 0, 0}));
}

TEST_F(TcpTransportTest, AHalfSentFrameHoldsUpNobodyElse) {
    const TcpSocket halfOpen = Dial();
    const TcpSocket other = Dial();
    Write(halfOpen, {1, 9, 0});
    Write(other, {2, 1, 0, 0, 0, 4});
    ASSERT_TRUE(PumpUntil([&] { return inbox.Messages.size() == 1; }));
    EXPECT_EQ(inbox.Messages[0].Data.ClientIds, Bytes{2});
    SendMessage(*server, {3, false, Bytes{2}}, Bytes{});
    EXPECT_EQ(ReadSome(other), (Bytes{3, 0, 0, 0, 0}));
    server->Stop();
    EXPECT_THAT(serverLog.Log, testing::IsSupersetOf({"disconnected 1", "disconnected 2", "stopped"}));
}

TEST_F(TcpTransportTest, AClientIsAnnouncedAtItsFirstPassAndNoticesTheServerLeaving) {
    TcpSocketNetworkClient client(Scheduler, "127.0.0.1", server->Port());
    ClientRecorder log;
    client.AddDelegate(&log);
    client.Connect();
    EXPECT_FALSE(client.Connected());
    Pump();
    EXPECT_TRUE(client.Connected());
    EXPECT_THROW((void)client.ClientId(), Support::NotSupportedException);

    server->Stop();
    ASSERT_TRUE(PumpUntil([&] { return !client.Connected(); }));
    EXPECT_THAT(log.Log, ElementsAre("registered", "connected", "disconnected"));
    client.Disconnect();
    EXPECT_EQ(log.Log.size(), 3U);
}

TEST_F(TcpTransportTest, AConnectionLostBeforeItsFirstPassIsAnnouncedAsADisconnection) {
    TcpSocketNetworkClient client(Scheduler, "127.0.0.1", server->Port());
    ClientRecorder log;
    client.AddDelegate(&log);
    client.Connect();
    SendMessage(client, {1}, Bytes(TcpConnection::MaxPending + 1));
    Pump();
    EXPECT_THAT(log.Log, ElementsAre("registered", "disconnected"));
    EXPECT_FALSE(client.Connected());
}

TEST_F(TcpTransportTest, SocketFailuresReachTheCaller) {
    TcpSocketNetworkServer taken(Scheduler, "127.0.0.1", server->Port());
    ServerRecorder takenLog;
    taken.AddDelegate(&takenLog);
    EXPECT_THROW(taken.Start(), SocketException);
    EXPECT_FALSE(taken.Running());
    EXPECT_THAT(takenLog.Log, IsEmpty());

    const int port = server->Port();
    server->Stop();
    TcpSocketNetworkClient client(Scheduler, "127.0.0.1", port);
    ClientRecorder log;
    client.AddDelegate(&log);
    EXPECT_THROW(client.Connect(), SocketException);
    EXPECT_THAT(log.Log, ElementsAre("registered"));
}

TEST(TcpSocketMessageReaderTest, AHandlersExceptionComesOutAfterTheWholePiece) {
    TcpSocketMessageReader reader(3);
    std::vector<int> types;
    const auto subscription = reader.MessageReceived.Subscribe([&](const NetworkMessageData& data, IO::IReader& body) {
        types.push_back(data.MessageType);
        body.ReadInt32(); // more than the first frame holds
    });
    EXPECT_THROW(reader.Receive(Bytes{1, 1, 0, 0, 0, 9, 2, 4, 0, 0, 0, 1, 2, 3, 4}), Support::Exception);
    EXPECT_THAT(types, ElementsAre(1, 2));
    EXPECT_TRUE(reader.Receive(Bytes{}));
    EXPECT_FALSE(reader.Receive(Bytes{5, 1, 0, 0x40, 0}));
    EXPECT_TRUE(reader.Malformed());
}

} // namespace
} // namespace Orvane::Network
