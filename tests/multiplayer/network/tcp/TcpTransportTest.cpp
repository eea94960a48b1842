/*
 * Drives the TCP server, the client and the frame reader over real loopback sockets, and checks
 * what each end announces, sends and gives up on. The fixture starts one server whose events go to
 * a log and whose messages go to an inbox; tests reach it through raw sockets, to place single
 * bytes, or through a client. The rig's pumping moves the server and clients on, so a test acts,
 * pumps until a condition holds or a time has passed, and then compares the logs. Ids follow the
 * order in which connections are taken in, which is why the expected log lines can name them. The
 * last tests feed the frame reader directly, without sockets.
 */
#include "multiplayer/network/NetworkMessageSenderExtensions.h"
#include "multiplayer/network/SocketException.h"
#include "multiplayer/network/tcp/TcpConnection.h"
#include "multiplayer/network/tcp/TcpSocket.h"
#include "multiplayer/network/tcp/TcpSocketMessageReader.h"
#include "multiplayer/network/tcp/TcpSocketNetworkClient.h"
#include "multiplayer/network/tcp/TcpSocketNetworkServer.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_network/HeldLookup.h"
#include "tests/fixtures/multiplayer_network/NetworkRecorders.h"
#include "tests/fixtures/multiplayer_network/TransportRig.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Orvane::Network {
namespace {

using IO::Bytes;
using NetworkMessageSenderExtensions::SendMessage;
using testing::ElementsAre;
using testing::IsEmpty;

/// A TCP server on a free loopback port, and raw sockets that speak to it byte by byte.
class TcpTransportTest : public Testing::HostTest, public TransportRig {
protected:
    // The recorders are attached before the start, so that "started" is the first line of the log;
    // several tests count on it when they compare the whole log or its size.
    TcpTransportTest() {
        server->AddDelegate(&serverLog);
        server->RegisterReceiver(&inbox);
        server->Start();
    }
    // Members are destroyed in reverse order, the inbox and the log before the server, so the
    // server is disposed of here, while the recorders it was given still exist.
    ~TcpTransportTest() override { server->Dispose(); }

    // Connects a raw socket and pumps until the server's log has grown, so that ids are given in
    // the order of the calls. Any new line ends the wait, not just a "connected" one, so no other
    // event should be due when this is called.
    TcpSocket Dial() {
        TcpSocket socket = TcpSocket::Connect("127.0.0.1", server->Port(), std::chrono::seconds(5));
        const std::size_t known = serverLog.Log.size();
        EXPECT_TRUE(PumpUntil([&] { return serverLog.Log.size() > known; }));
        return socket;
    }
    // A fatal assertion needs a function that returns void, and its failure leaves just this
    // helper: the calling test runs on. The whole of the bytes must go in one send, which suits
    // the few bytes written here; the long frames of the memory test go out in parts instead.
    static void Write(const TcpSocket& socket, const Bytes& bytes) { ASSERT_EQ(socket.Send(bytes), bytes.size()); }
    /// What has come in on the socket within a short while.
    Bytes ReadSome(const TcpSocket& socket) {
        Bytes all;
        std::array<std::uint8_t, 4096> chunk;
        PumpFor(30);
        // An empty result ends the loop. A count of 0 is still a filled optional, so without the
        // break below the loop would go round on it without end.
        while (const auto got = socket.Receive(chunk)) {
            if (*got == 0) {
                break;
            }
            all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(*got));
        }
        return all;
    }

    // Port 0 lets the system choose a free port; the tests ask the running server for the number
    // it got.
    std::shared_ptr<TcpSocketNetworkServer> server =
        std::make_shared<TcpSocketNetworkServer>(Scheduler, "127.0.0.1", 0);
    ServerRecorder serverLog;
    RecordingReceiver inbox;
};

TEST_F(TcpTransportTest, AMessageIsOneFrameOfTypeLengthAndPayload) {
    const TcpSocket first = Dial();
    const TcpSocket second = Dial();
    // The empty list of ids addresses every client, so both sockets get the same frame. The length
    // is four bytes with the lowest first: 3 goes out as 3, 0, 0, 0, between the type and the
    // payload.
    SendMessage(*server, {7, false, Bytes{}}, Bytes{1, 2, 3});
    const Bytes frame{7, 3, 0, 0, 0, 1, 2, 3};
    EXPECT_EQ(ReadSome(first), frame);
    EXPECT_EQ(ReadSome(second), frame);
}

TEST_F(TcpTransportTest, FramesAreCutFromTheStreamHoweverTheBytesArrive) {
    const TcpSocket peer = Dial();
    // Five bytes make a whole frame of type 4 with no payload. The other three begin the next one:
    // type 5 and the first two bytes of its length, which must not be handed on yet.
    Write(peer, {4, 0, 0, 0, 0, 5, 2, 0});
    ASSERT_TRUE(PumpUntil([&] { return inbox.Messages.size() == 1; }));
    EXPECT_EQ(inbox.Messages[0].Data.MessageType, 4);
    EXPECT_THAT(inbox.Messages[0].Body, IsEmpty());
    PumpFor(10);
    EXPECT_EQ(inbox.Messages.size(), 1U);

    // The two zeros complete the length 2 begun before, and 9, 8 are its payload. Then come a
    // keep-alive, which is type 0 with a length of -1, and a frame of type 6 with one byte. Three
    // messages in all are therefore expected, not four.
    Write(peer, {0, 0, 9, 8, 0, 0xFF, 0xFF, 0xFF, 0xFF, 6, 1, 0, 0, 0, 7});
    ASSERT_TRUE(PumpUntil([&] { return inbox.Messages.size() == 3; }));
    EXPECT_EQ(inbox.Messages[1].Body, (Bytes{9, 8}));
    EXPECT_EQ(inbox.Messages[2].Body, Bytes{7}) << "a short frame after a long one shows none of the long one";
    EXPECT_EQ(inbox.Messages[2].Data.MessageType, 6) << "and a keep-alive between them is no message";
    EXPECT_EQ(inbox.Messages[2].Data.ClientIds, Bytes{1});
    EXPECT_EQ(inbox.Messages[2].Data.MessageLength, 0);
}

TEST_F(TcpTransportTest, IdsCountOnAndAMalformedFrameDropsOnlyItsConnection) {
    const TcpSocket first = Dial();
    TcpSocket second = Dial();
    const TcpSocket third = Dial();
    second.Close();
    ASSERT_TRUE(PumpUntil([&] { return serverLog.Log.back() == "disconnected 2"; }));
    // The id 2 has just come free, yet this connection gets 4: ids count on and do not fall back
    // at once to one that was given up.
    const TcpSocket fourth = Dial();
    EXPECT_THAT(serverLog.Take(),
                ElementsAre("started", "connected 1", "connected 2", "connected 3", "disconnected 2", "connected 4"));

    // A length of -1 is accepted with type 0 alone, so with type 1 it ends connection 3. The next
    // write gives a length of 0x7F000000, which is positive but far too long, and ends connection
    // 1. The good frame from connection 4 must still arrive.
    Write(third, {1, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2});
    Write(first, {1, 0, 0, 0, 0x7F});
    Write(fourth, {2, 1, 0, 0, 0, 5});
    ASSERT_TRUE(PumpUntil([&] { return serverLog.Log.size() >= 3; }));
    // Gives a further, unwanted event the time to show itself before the log is compared.
    PumpFor(20);
    EXPECT_THAT(serverLog.Take(),
                testing::UnorderedElementsAre("disconnected 3", "disconnected 1", "message 2 from 4"));
    EXPECT_EQ(server->Clients().size(), 1U);
    EXPECT_EQ(server->Dropped().Count(), 2U);
    EXPECT_THAT(TakeWarnings(), ElementsAre(testing::HasSubstr("TCP server: dropped 1 message")));
}

// A client whose server sends a frame it cannot read ends the connection, and counts it.
TEST_F(TcpTransportTest, AMalformedFrameFromTheServerEndsTheClientsConnectionAndIsCounted) {
    const TcpSocket listener = TcpSocket::Listen("127.0.0.1", 0);
    TcpSocketNetworkClient client(Scheduler, "127.0.0.1", listener.LocalPort());
    ClientRecorder log;
    client.AddDelegate(&log);
    client.Connect();
    std::optional<TcpSocket> peer;
    // The client and the listener need each other here: the client is announced in a pass, and the
    // raw side exists once the connection has been accepted. The wait ends when both have
    // happened, so that the peer can be used below.
    ASSERT_TRUE(PumpUntil([&] {
        if (!peer) {
            peer = listener.Accept();
        }
        return peer && client.Connected();
    }));
    // The bytes FE FF FF FF, lowest first, are 0xFFFFFFFE, which is -2 as a signed number, the
    // length that the recorded reason must name.
    Write(*peer, {3, 0xFE, 0xFF, 0xFF, 0xFF});
    ASSERT_TRUE(PumpUntil([&] { return !client.Connected(); }));
    EXPECT_EQ(client.Dropped().Count(), 1U);
    EXPECT_THAT(client.Dropped().LastReason(), testing::HasSubstr("type 3 gives a length of -2"));
    EXPECT_THAT(TakeWarnings(), ElementsAre(testing::HasSubstr("TCP client: dropped 1 message")));
}

TEST_F(TcpTransportTest, IdsGoRoundPastTwoHundredAndFiftyFiveSkippingNoneAndThoseInUse) {
    const TcpSocket first = Dial();
    // The first connection keeps id 1 while 254 others take the ids 2 to 255 one after another.
    // Each must be gone before the next dials, or more than one id would be in use when the count
    // comes round. After 255 the next is 2, since 0 is not given out and 1 is still held.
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
    // The blocks go to id 1 alone, which never reads, so they pile up until the server drops it.
    // The loop ends as soon as the number of clients changes, and after 400 blocks, or 24,000,000
    // bytes of payload, at the latest.
    for (int i = 0; i < 400 && server->Clients().size() == 2; ++i) {
        SendMessage(*server, {1, false, Bytes{1}}, block);
        Pump();
    }
    EXPECT_TRUE(PumpUntil([&] { return serverLog.Log.back() == "disconnected 1"; }));

    SendMessage(*server, {3, false, Bytes{2}}, Bytes{});
    Bytes seen = ReadSome(reader);
    // Checked with a fatal assertion because the next line steps back five bytes from the end,
    // which needs at least five to be there.
    ASSERT_GE(seen.size(), 5U);
    EXPECT_EQ(Bytes(seen.end() - 5, seen.end()), (Bytes{3, 0, 0, 0, 0}));
}

TEST_F(TcpTransportTest, AHalfSentFrameHoldsUpNobodyElse) {
    const TcpSocket halfOpen = Dial();
    const TcpSocket other = Dial();
    // The type and two of the four length bytes: this frame never becomes whole, so a server that
    // waited for the rest would not get to the other connection.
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
    // Even over loopback the connection does not count as made when the call returns; the pass
    // that follows makes it so and announces it.
    EXPECT_FALSE(client.Connected());
    Pump();
    EXPECT_TRUE(client.Connected());
    EXPECT_THROW((void)client.ClientId(), Support::NotSupportedException);

    server->Stop();
    ASSERT_TRUE(PumpUntil([&] { return !client.Connected(); }));
    EXPECT_THAT(log.Log, ElementsAre("registered", "connected", "disconnected"));
    // The disconnection was announced already, so asking for another adds no line to the log.
    client.Disconnect();
    EXPECT_EQ(log.Log.size(), 3U);
}

// The way back after a drop is the program's: a delegate that connected again from the announcement once had its new
// connection closed under it, and never heard of it again.
TEST_F(TcpTransportTest, ADelegateMayConnectAgainFromTheAnnouncedDisconnection) {
    TcpSocketNetworkClient client(Scheduler, "127.0.0.1", server->Port());
    struct Rejoiner : ClientRecorder {
        TcpSocketNetworkClient* client = nullptr;
        // Connects again from inside the announcement. The first disconnection is the third line
        // of the log, so the limit of 4 lets it through; a later one would be the fifth line and
        // would not connect again.
        void OnClientDisconnected() override {
            ClientRecorder::OnClientDisconnected();
            if (Log.size() < 4) {
                client->Connect();
            }
        }
    } log;
    log.client = &client;
    client.AddDelegate(&log);
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return client.Connected() && server->Clients().size() == 1; }));
    // Closes the server's end directly, so that the client loses its connection without having
    // asked for it.
    server->Clients().front().TcpClient->Close();
    ASSERT_TRUE(PumpUntil([&] { return log.Log.size() == 4; }));
    EXPECT_THAT(log.Log, ElementsAre("registered", "connected", "disconnected", "connected"));
    EXPECT_TRUE(client.Connected());
    SendMessage(client, {4}, Bytes{6});
    ASSERT_TRUE(PumpUntil([&] { return !inbox.Messages.empty(); }));
    EXPECT_EQ(inbox.Messages.back().Body, Bytes{6});
    // The connection is still up here. The delegate was declared after the client and is destroyed
    // before it, so the client is disposed of while its delegate still exists.
    client.Dispose();
}

TEST_F(TcpTransportTest, AConnectionLostBeforeItsFirstPassIsAnnouncedAsADisconnection) {
    TcpSocketNetworkClient client(Scheduler, "127.0.0.1", server->Port());
    ClientRecorder log;
    client.AddDelegate(&log);
    client.Connect();
    // One byte more than a connection may keep pending, sent before the first pass, ends the
    // connection. The pass then has a loss to announce but no connection, so "connected" never
    // appears.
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

    // The port is read while the server still runs, then the server is stopped so that nothing
    // listens there. Loopback refuses such a connect at once, so the failure is thrown to the
    // caller and not announced to the delegate.
    const int port = server->Port();
    server->Stop();
    TcpSocketNetworkClient client(Scheduler, "127.0.0.1", port);
    ClientRecorder log;
    client.AddDelegate(&log);
    EXPECT_THROW(client.Connect(), SocketException);
    EXPECT_THAT(log.Log, ElementsAre("registered"));
}

TEST_F(TcpTransportTest, APartFrameIsNoSignOfLifeOnceItStopsWhileKeepAlivesInPiecesAre) {
    server->SilenceTimeout = std::chrono::milliseconds(500);
    const TcpSocket halted = Dial();
    const TcpSocket alive = Dial();
    // A frame of three bytes of which one arrives. Nothing follows, so the connection must go once
    // the 500 ms have passed.
    Write(halted, {5, 3, 0, 0, 0, 1});

    // A frame whose payload has the keep-alive's shape, in three pieces, then keep-alives cut in two.
    Write(alive, {6, 5, 0});
    PumpFor(200);
    Write(alive, {0, 0, 0, 0xFF});
    PumpFor(200);
    Write(alive, {0xFF, 0xFF, 0xFF});
    for (int beat = 0; beat < 4; ++beat) {
        PumpFor(200);
        Write(alive, {0, 0xFF, 0xFF});
        PumpFor(100);
        Write(alive, {0xFF, 0xFF});
    }
    EXPECT_THAT(serverLog.Log, testing::UnorderedElementsAre("started", "connected 1", "connected 2",
                                                             "message 6 from 2", "disconnected 1"));
    ASSERT_EQ(inbox.Messages.size(), 1U);
    EXPECT_EQ(inbox.Messages[0].Data.MessageType, 6);
    EXPECT_EQ(inbox.Messages[0].Body, (Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF})) << "inside a payload they are the payload";
}

// Peers that send a byte now and then and never a whole frame once held every id for good: each new player was
// accepted and closed at once, and the server said nothing. Now those beyond the ids wait their turn.
TEST_F(TcpTransportTest, ATrickleHoldsNoIdAndThoseWaitingForOneGetInInTurn) {
    server->SilenceTimeout = std::chrono::milliseconds(500);
    std::vector<TcpSocket> trickles;
    // These connect directly and not through the dialling helper, which waits for a log line: with
    // 255 ids for 300 peers, the last 45 would get none in time.
    for (int i = 0; i < 300; ++i) {
        trickles.push_back(TcpSocket::Connect("127.0.0.1", server->Port(), std::chrono::seconds(5)));
    }
    ASSERT_TRUE(PumpUntil([&] { return server->Clients().size() == 255; }));
    PumpFor(50);
    EXPECT_EQ(server->Clients().size(), 255U) << "the others wait for an id";

    // A header of a frame of 65536 bytes, then its payload a byte at a time.
    const Bytes trickle{1, 0, 0, 1, 0, 7, 7, 7, 7, 7, 7, 7, 7};
    const auto connected = [&] {
        return std::ranges::count_if(serverLog.Log,
                                     [](const std::string& line) { return line.starts_with("connected"); });
    };
    const auto start = std::chrono::steady_clock::now();
    // Each round sends every peer one byte, the index stopping at the last one, and lasts 150 ms.
    // A frame of 65536 bytes cannot be whole within 500 ms that way, so the first 255 peers are
    // dropped, the 45 waiting get their ids, and they are dropped in turn. Six seconds bound the
    // loop if that fails.
    for (std::size_t i = 0; (connected() < 300 || !server->Clients().empty()) &&
                            std::chrono::steady_clock::now() - start < std::chrono::seconds(6);
         ++i) {
        for (const TcpSocket& peer : trickles) {
            // The result is ignored because peers that the server has already dropped are still
            // written to.
            static_cast<void>(peer.Send(Bytes{trickle[std::min(i, trickle.size() - 1)]}));
        }
        PumpFor(150);
    }
    EXPECT_EQ(connected(), 300) << "each waiting one got an id";
    EXPECT_EQ(server->Clients().size(), 0U) << "a frame begun must be whole within the silence time";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "two rounds of the silence time";

    TcpSocketNetworkClient player(Scheduler, "127.0.0.1", server->Port());
    player.Connect();
    ASSERT_TRUE(PumpUntil([&] { return player.Connected() && server->Clients().size() == 1; }));
    PumpFor(300);
    EXPECT_TRUE(player.Connected());
    EXPECT_EQ(server->Clients().size(), 1U);
    player.Dispose();
}

// Many peers each holding a long frame all but whole once held a gigabyte between them; then a connection closed for
// it kept its room until the end of the pass, and the bound counted the bytes and not the room they took.
TEST_F(TcpTransportTest, UnfinishedFramesOfAllConnectionsHoldNoMoreThanTheirBound) {
    constexpr std::size_t kLength = TcpSocketMessageReader::MaxLength;
    constexpr int kPeers = 12;
    std::vector<TcpSocket> holders;
    for (int i = 0; i < kPeers; ++i) {
        holders.push_back(Dial());
    }
    // The header announces 0x400000 bytes, which is 4194304, and the frame is cut 100 bytes short
    // of the longest payload, so that none of the twelve is ever completed and handed on.
    Bytes frame{1, 0, 0, 0x40, 0};
    frame.resize(5 + kLength - 100, 9);
    std::vector<std::size_t> written(kPeers, 0);
    // Every connection is kept here, so that one closed still shows what it holds.
    std::vector<std::shared_ptr<TcpConnection>> connections;
    for (const auto& client : server->Clients()) {
        connections.push_back(client.TcpClient);
    }
    const auto unfinished = [&] {
        std::size_t held = 0;
        for (const auto& connection : connections) {
            held += connection->Reader().Held();
        }
        return held;
    };
    std::size_t most = 0;
    for (int pass = 0; pass < 20000; ++pass) {
        bool more = false;
        for (int i = 0; i < kPeers; ++i) {
            if (written[i] < frame.size()) {
                const auto sent = holders[i].Send(std::span(frame).subspan(written[i]));
                // A send may take just a part, so each peer keeps its own position. An empty
                // result marks the peer as done, or the loop would go on trying a connection that
                // takes nothing more.
                written[i] = sent ? written[i] + *sent : frame.size();
                more = true;
            }
        }
        Pump();
        // Measured after each pass, so the bound must hold at the end of every one of them and not
        // just once things have settled.
        most = std::max(most, unfinished());
        if (!more) {
            break;
        }
    }
    PumpFor(50);
    EXPECT_LE(most, TcpSocketNetworkServer::MaxUnfinishedBytes);
    EXPECT_GE(server->ClosedForMemory().Count(), 4U) << "twelve frames all but whole are more than the bound";
    EXPECT_EQ(server->Clients().size(), kPeers - server->ClosedForMemory().Count());
    TakeWarnings();

    const TcpSocket player = Dial();
    Write(player, {3, 1, 0, 0, 0, 4});
    ASSERT_TRUE(PumpUntil([&] { return !inbox.Messages.empty(); }));
    EXPECT_EQ(inbox.Messages.back().Body, Bytes{4});
}

// What a client sends while the server's name is being looked up goes once the connection is made.
TEST_F(TcpTransportTest, WhatIsSentDuringTheLookUpGoesOnceItIsMade) {
    TcpSocketNetworkClient client(Scheduler, "other.test", server->Port());
    HeldLookup slow(SOCK_STREAM);
    // Set before the connect, which starts the look-up. The lookup then stays unanswered until it
    // is released, so the message is certain to be sent while there is no connection.
    client.Resolver = slow.Resolver();
    client.Connect();
    SendMessage(client, {4}, Bytes{2});
    PumpFor(50);
    EXPECT_FALSE(client.Connected());
    slow.Release();
    ASSERT_TRUE(PumpUntil([&] { return client.Connected() && inbox.Messages.size() == 1; }));
    EXPECT_EQ(inbox.Messages[0].Body, Bytes{2});
    client.Dispose();
}

/// A loopback listener of the system's own that never accepts: with a backlog of 0 it holds one connection, and the
/// system drops every handshake after that one unanswered, as a host that has gone would.
class FullListener {
public:
    // Binds to a port of the system's choosing and reads its number back, then opens connections
    // until one is still not writable after 500 ms, which means that its handshake went
    // unanswered. If all eight are answered, the flag stays false, and the tests assert it before
    // they go on.
    FullListener() {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
        listen(m_fd, 0);
        socklen_t size = sizeof local;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &size);
        port = ntohs(local.sin_port);
        // Fills the queue until a handshake goes unanswered.
        while (std::ssize(m_fillers) < 8) {
            const int fd = m_fillers.emplace_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
            connect(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
            pollfd made{fd, POLLOUT, 0};
            if (poll(&made, 1, 500) == 0) {
                full = true;
                break;
            }
        }
    }
    // Closing the listener is itself a step in two tests: a handshake tried again after that is
    // refused instead of being left unanswered.
    ~FullListener() {
        for (const int fd : m_fillers) {
            close(fd);
        }
        close(m_fd);
    }

    int port = 0;
    bool full = false;

private:
    int m_fd = socket(AF_INET, SOCK_STREAM, 0);
    std::vector<int> m_fillers;
};

// Shortens the time-outs to what a test can wait for. The tests call it before they connect.
void Quicken(TcpSocketNetworkClient& client) {
    client.SilenceTimeout = std::chrono::milliseconds(500);
    client.ConnectTimeout = std::chrono::milliseconds(300);
}

TEST_F(TcpTransportTest, APeerThatFallsSilentIsReportedGoneOnEitherEndWhileAQuietOneStays) {
    server->SilenceTimeout = std::chrono::milliseconds(500);
    TcpSocketNetworkClient quiet(Scheduler, "127.0.0.1", server->Port());
    Quicken(quiet);
    quiet.Connect();
    ASSERT_TRUE(PumpUntil([&] { return quiet.Connected() && serverLog.Log.size() == 2; }));
    // A raw socket sends no keep-alives of its own, so to the server this is a peer that has
    // fallen silent. It has id 2, after the quiet client's 1.
    const TcpSocket silent = Dial();

    // A listener that accepts a client and then never says a word.
    const TcpSocket listener = TcpSocket::Listen("127.0.0.1", 0);
    TcpSocketNetworkClient client(Scheduler, "127.0.0.1", listener.LocalPort());
    Quicken(client);
    ClientRecorder log;
    client.AddDelegate(&log);
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return client.Connected(); }));
    const auto accepted = listener.Accept();
    ASSERT_TRUE(accepted);

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return !client.Connected() && serverLog.Log.back() == "disconnected 2"; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_THAT(log.Log, ElementsAre("registered", "connected", "disconnected"));

    // Three times the silence time-out, in which the quiet client sends no message: its connection
    // outlasts this on keep-alives alone.
    PumpFor(1500);
    EXPECT_TRUE(quiet.Connected()) << "the keep-alives hold a quiet connection up";
    EXPECT_THAT(serverLog.Log, ElementsAre("started", "connected 1", "connected 2", "disconnected 2"));
    Bytes heard = ReadSome(*accepted);
    ASSERT_GE(heard.size(), 5U);
    EXPECT_EQ(Bytes(heard.begin(), heard.begin() + 5), (Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF})) << "its keep-alive";
    quiet.Dispose();
}

// A keep-alive went only every fifth of the time-out, so a peer that stopped just before its next one was gone after a
// stop of four fifths.
TEST_F(TcpTransportTest, APeerStoppedForFourFifthsOfTheTimeOutIsNeverTakenForGone) {
    constexpr std::chrono::milliseconds kTimeout{2000};
    server->SilenceTimeout = kTimeout;
    TcpSocketNetworkClient client(Scheduler, "127.0.0.1", server->Port());
    client.SilenceTimeout = kTimeout;
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return client.Connected() && server->Clients().size() == 1; }));

    // The client stops just before a keep-alive would go a fifth of the time-out after its last frame, and for more
    // than four fifths of it; the server goes on meanwhile.
    SendMessage(client, {4}, Bytes{1});
    // A fifth of 2000 ms less 20 is 380 ms. The stop adds 1700, so the message sent at the start
    // is 2080 ms old at the end, past the time-out. The connection survives because the client
    // sent something more, later than about 80 ms into those 380.
    PumpFor(static_cast<int>(kTimeout.count() / 5 - 20));
    const auto stopped = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - stopped < kTimeout * 85 / 100) {
        // Updates the server alone, since a pump of the rig would also run the client that is
        // meant to stand still.
        server->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    PumpFor(300);
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(server->Clients().size(), 1U);
    client.Dispose();
}

TEST_F(TcpTransportTest, AConnectThatIsNeverAnsweredReturnsAtOnceAndEndsAfterItsTimeOut) {
    const FullListener gone;
    ASSERT_TRUE(gone.full);
    TcpSocketNetworkClient client(Scheduler, "127.0.0.1", gone.port);
    Quicken(client);
    ClientRecorder log;
    client.AddDelegate(&log);
    const auto start = std::chrono::steady_clock::now();
    client.Connect();
    // The wait for an answer must not block the caller: the call returns within 100 ms, while the
    // 300 ms of the time-out run on through the passes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    ASSERT_TRUE(PumpUntil([&] { return log.Log.size() == 2; }));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(300));
    EXPECT_LT(took, std::chrono::seconds(2));
    EXPECT_THAT(log.Log, ElementsAre("registered", "disconnected"));
    EXPECT_FALSE(client.Connected());
}

TEST_F(TcpTransportTest, AConnectRefusedLaterEndsAtThatPassAndWhatWasSentMeanwhileWaits) {
    auto gone = std::make_optional<FullListener>();
    ASSERT_TRUE(gone->full);
    TcpSocketNetworkClient client(Scheduler, "127.0.0.1", gone->port);
    ClientRecorder log;
    client.AddDelegate(&log);
    client.Connect();
    // Sent while the handshake is still unanswered: it must neither throw nor end the attempt. The
    // second client below shows such a message arriving once its connection is made.
    SendMessage(client, {4}, Bytes{1});
    PumpFor(100);
    // Once the listener has gone, the system's next try at the handshake is refused.
    gone.reset();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return log.Log.size() == 2; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "long before the time-out";
    EXPECT_THAT(log.Log, ElementsAre("registered", "disconnected"));

    TcpSocketNetworkClient made(Scheduler, "127.0.0.1", server->Port());
    made.Connect();
    SendMessage(made, {4}, Bytes{2});
    ASSERT_TRUE(PumpUntil([&] { return inbox.Messages.size() == 1; }));
    EXPECT_EQ(inbox.Messages[0].Body, Bytes{2});
    made.Dispose();
}

TEST_F(TcpTransportTest, AnAddressThatFailsLaterGivesWayToTheNext) {
    auto gone = std::make_optional<FullListener>();
    ASSERT_TRUE(gone->full);
    auto addresses = TcpSocket::Resolve("127.0.0.1", gone->port);
    const auto next = TcpSocket::Resolve("127.0.0.1", server->Port());
    addresses.insert(addresses.end(), next.begin(), next.end());
    // Starting a connect takes the addresses it tries off the front of the list and leaves the
    // rest to the caller, who goes on with them if this one fails later.
    const TcpSocket first = TcpSocket::StartConnect(addresses, "first");
    EXPECT_EQ(addresses.size(), 1U) << "the next address waits";
    gone.reset();
    int error = 0;
    ASSERT_TRUE(PumpUntil([&] { return first.ConnectProgress(error) == TcpSocket::Progress::Failed; }));
    EXPECT_EQ(error, ECONNREFUSED);

    const TcpSocket second = TcpSocket::StartConnect(addresses, "second");
    EXPECT_TRUE(addresses.empty());
    ASSERT_TRUE(PumpUntil([&] { return serverLog.Log.size() == 2; }));
    EXPECT_EQ(second.ConnectProgress(error), TcpSocket::Progress::Made);

    const int port = server->Port();
    server->Stop();
    auto refused = TcpSocket::Resolve("127.0.0.1", port);
    refused.insert(refused.end(), refused.begin(), refused.end());
    // A closed loopback port refuses at once, so the call works through the list by itself and
    // throws when no address is left.
    EXPECT_THROW((void)TcpSocket::StartConnect(refused, "every address refused at once"), SocketException);
    EXPECT_TRUE(refused.empty());
}

TEST(TcpSocketMessageReaderTest, OnlyTheOneKeepAliveShapeIsForgiven) {
    struct Case {
        Bytes header;
        bool malformed;
    };
    // Type 0 with -1 is the keep-alive; type 0 with -2 and type 1 with -1 each differ from it in
    // one part and are malformed. Fed byte by byte, the header can be judged only when its fifth
    // byte is in.
    for (const auto& [header, malformed] :
         {Case{{0, 0xFF, 0xFF, 0xFF, 0xFF}, false}, Case{{0, 0xFE, 0xFF, 0xFF, 0xFF}, true},
          Case{{1, 0xFF, 0xFF, 0xFF, 0xFF}, true}}) {
        TcpSocketMessageReader reader(0);
        int heard = 0;
        const auto subscription =
            reader.MessageReceived.Subscribe([&](const NetworkMessageData&, IO::IReader&) { ++heard; });
        for (const std::uint8_t byte : header) {
            reader.Receive(Bytes{byte});
        }
        // A good frame follows the header. After a keep-alive it is the one message heard; after a
        // malformed header the reader refuses it and hands nothing on.
        EXPECT_EQ(reader.Receive(Bytes{2, 0, 0, 0, 0}), !malformed) << static_cast<int>(header[1]);
        EXPECT_EQ(heard, malformed ? 0 : 1);
    }
}

// The room of a long frame was kept as long as a byte of the next one came with its end, so that peers that each sent
// one long frame and then never left the reader empty held it all while their unfinished frames counted almost nothing.
TEST(TcpSocketMessageReaderTest, TheRoomOfALongFrameIsGivenBackWithTheNextFramesStart) {
    TcpSocketMessageReader reader(1);
    int heard = 0;
    const auto subscription =
        reader.MessageReceived.Subscribe([&](const NetworkMessageData&, IO::IReader&) { ++heard; });
    // The length bytes 0, 0, 0x10, 0 are 0x100000, or 1048576. Once that frame is handed on, a
    // single byte is unfinished, and the room held must have shrunk to 65536 bytes or less. The
    // later write completes that byte to a frame of type 2 with the payload 9.
    Bytes frame{1, 0, 0, 0x10, 0};
    frame.resize(5 + 0x100000, 7);
    frame.push_back(2); // the first byte of the next frame
    ASSERT_TRUE(reader.Receive(frame));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(reader.Unfinished(), 1U);
    EXPECT_LE(reader.Held(), std::size_t{1} << 16);
    ASSERT_TRUE(reader.Receive(Bytes{1, 0, 0, 0, 9}));
    EXPECT_EQ(heard, 2);
}

TEST(TcpSocketMessageReaderTest, AHandlersExceptionComesOutAfterTheWholePiece) {
    TcpSocketMessageReader reader(3);
    std::vector<int> types;
    const auto subscription = reader.MessageReceived.Subscribe([&](const NetworkMessageData& data, IO::IReader& body) {
        types.push_back(data.MessageType);
        body.ReadInt32(); // more than the first frame holds
    });
    // The first frame holds one byte, so reading four from it throws; the second holds four and
    // reads well. Both types are recorded, so the exception is kept back until the rest of the
    // piece has been handled.
    EXPECT_THROW(reader.Receive(Bytes{1, 1, 0, 0, 0, 9, 2, 4, 0, 0, 0, 1, 2, 3, 4}), Support::Exception);
    EXPECT_THAT(types, ElementsAre(1, 2));
    EXPECT_TRUE(reader.Receive(Bytes{}));
    // The length is 0x400001, or 4194305, and is refused on the header alone. The handler's
    // exception before had not marked the reader as malformed, as the empty piece accepted above
    // shows.
    EXPECT_FALSE(reader.Receive(Bytes{5, 1, 0, 0x40, 0}));
    EXPECT_TRUE(reader.Malformed());
}

} // namespace
} // namespace Orvane::Network
