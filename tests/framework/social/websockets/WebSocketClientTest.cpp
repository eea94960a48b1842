/*
 * Runs WebSocket clients against a local test server and compares what their delegates and
 * receivers hear, and in which order, with what the server sent and counted. The shared cases run
 * once for the polled client and once for the threaded one, and two derived suites hold the cases
 * that fit one kind. In these, a case opens a client, acts on it or on the server, waits for a
 * condition while frames run, and then reads the recorder, since events and texts arrive some time
 * after the call that causes them. The remaining tests go below the client, to the native calls,
 * the event dispatcher, the text reader and writer, the endpoint parser and the engine's start.
 */
#include "framework/social/websockets/WebSocketClient.h"

#include "framework/social/websockets/LibraryWebSocketClient.h"
#include "framework/social/websockets/NativeWebSockets.h"
#include "framework/social/websockets/SocketEngine.h"
#include "tests/fixtures/framework_social/ChannelTest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

namespace Orvane::WebSockets {
namespace {

using Testing::ClientKind;

/// The hash of the certificate's subject, by which OpenSSL looks for an authority in a folder.
unsigned long SubjectHash(const std::string& file) {
    // A file that can't be opened or parsed gives 0 instead of a crash. Both free functions accept
    // null, so one path cleans up after success and failure alike.
    BIO* bio = BIO_new_file(file.c_str(), "r");
    X509* certificate = bio != nullptr ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
    const unsigned long hash = certificate != nullptr ? X509_subject_name_hash(certificate) : 0;
    X509_free(certificate);
    BIO_free(bio);
    return hash;
}

/// Hears a client, and keeps what it hears.
struct Recorder : Network::INetworkClientDelegate, Network::INetworkMessageReceiver {
    // The names are compared word for word, and as whole lists, so a repeated or misplaced call
    // fails a test as surely as a missing one.
    void OnClientRegistered(Network::INetworkClient&) override { events.push_back("registered"); }
    void OnClientConnected() override { events.push_back("connected"); }
    void OnClientDisconnected() override { events.push_back("disconnected"); }
    void OnMessageReceived(const Network::NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& err) override { errors.push_back(err); }
    void OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader& reader) override {
        // A plain text carries no message data of its own, so the receiver must be handed the
        // default value along with the reader.
        EXPECT_EQ(data, Network::NetworkMessageData{});
        texts.push_back(reader.ReadString());
    }

    // Events and texts are kept in separate lists, so a test can check the order within each but
    // not whether a text came before an event.
    std::vector<std::string> events, texts;
    std::vector<Base::Error> errors;
};

// Each case gets a fresh fixture, and with it an empty recorder.
class WebSocketClientTest : public Testing::ChannelTest {
protected:
    // Listens before it connects, so that "registered" and "connected" are both recorded. It
    // returns without waiting for the connection, which is why callers wait for Connected() or for
    // an error first.
    std::shared_ptr<IWebSocketClient> Open(std::vector<std::string> urls) {
        auto client = MakeClient(std::move(urls));
        client->AddDelegate(&recorder);
        client->RegisterReceiver(&recorder);
        client->Connect();
        return client;
    }

    // The client is given the plain address of this member. A client held in a test's local
    // variable goes before the fixture does, so the address stays good for as long as that client
    // lives.
    Recorder recorder;
};

TEST_P(WebSocketClientTest, TextsGoBothWays) {
    // The script replies with nothing, so the text pushed further down is the one text the client
    // can hear.
    server.SetScript([](const Attributes::AttrList&) { return std::vector<std::string>(); });
    const auto client = Open({server.Url()});
    // The threaded client's state turns before its event reaches this thread in the next frame.
    ASSERT_TRUE(WaitUntil([&] { return client->Connected() && recorder.events.size() >= 2; }));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"registered", "connected"}));
    EXPECT_EQ(client->ConnectedUrl(), server.Url());

    // Written but not sent, this message must not reach the server. The exact comparison of
    // Received() below would show it ahead of the real one.
    client->CreateMessage({})->Writer().Write(std::string_view("ignored"));
    const auto message = client->CreateMessage({});
    message->Writer().Write(std::string_view(R"([1, "", {}])"));
    message->Send();
    ASSERT_TRUE(WaitUntil([&] { return !server.Received().empty(); }));
    EXPECT_EQ(server.Received(), std::vector<std::string>{R"([1, "", {}])"});

    server.Push("from the server");
    ASSERT_TRUE(WaitUntil([&] { return !recorder.texts.empty(); }));
    EXPECT_EQ(recorder.texts, std::vector<std::string>{"from the server"});
}

TEST_P(WebSocketClientTest, TheServerGoingAwayIsADisconnection) {
    const auto client = Open({server.Url()});
    ASSERT_TRUE(WaitUntil([&] { return client->Connected(); }));
    server.DropConnections();
    // Connected() can turn true before "connected" is heard, so the wait looks at the last event
    // and not at how many there are.
    ASSERT_TRUE(WaitUntil([&] { return recorder.events.back() == "disconnected"; }));
    EXPECT_FALSE(client->Connected());
}

TEST_P(WebSocketClientTest, ReplacingTheEndpointsClosesTheOldSocket) {
    const auto client = Open({server.Url()});
    ASSERT_TRUE(WaitUntil([&] { return server.OpenConnections() == 1; }));
    // The list is the same as before, and setting it still closes the socket. The wait for zero
    // open connections comes before the next Connect, so the closing can't be put down to that
    // call.
    client->SetUrls({server.Url()});
    ASSERT_TRUE(WaitUntil([&] { return server.OpenConnections() == 0; }));
    client->Connect();
    // The threaded client may still read as connected until the old socket's end reaches this thread.
    ASSERT_TRUE(WaitUntil([&] { return server.AcceptedConnections() == 2 && client->Connected(); }));
    // Accepted connections add up over the server's life while open ones go down again, so two
    // accepted and one open means that the first was replaced.
    EXPECT_EQ(server.OpenConnections(), 1);
}

TEST_P(WebSocketClientTest, NoTextOfASocketThatWasReplacedArrivesOnceTheNextOneConnects) {
    const auto client = Open({server.Url()});
    ASSERT_TRUE(WaitUntil([&] { return client->Connected() && recorder.events.size() >= 2; }));
    // No frame runs between this push and the replacement, so the text is still undelivered when
    // the socket it came on goes away.
    server.Push("on the old socket");
    // Long enough for a client that reads on a thread of its own to take the text in, with no frame to hand it on.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    client->SetUrls({server.Url()});
    client->Connect();
    // Waiting until one connection is left makes sure that the next push can't travel over the old
    // socket.
    ASSERT_TRUE(WaitUntil([&] { return server.AcceptedConnections() == 2 && server.OpenConnections() == 1; }));
    server.Push("on the new one");
    ASSERT_TRUE(WaitUntil([&] { return !recorder.texts.empty(); }));
    // The polled client hands on one text per frame, so a stale text could still follow the first.
    // These extra frames give it time to show up.
    RunSeconds(0.1f);
    EXPECT_EQ(recorder.texts, std::vector<std::string>{"on the new one"});
}

TEST_P(WebSocketClientTest, AHandlerMayReplaceTheSocketThatCallsIt) {
    const auto client = MakeClient({server.Url()});
    client->AddDelegate(&recorder);
    int replaced = 0;
    const auto onConnected = [&] {
        // Only the first call replaces the socket, or each new connection would set off another.
        // The count goes from 0 to 1 with the replacement, and from 1 to 2 when the second socket
        // connects.
        if (replaced++ == 0) {
            client->SetUrls({server.Url()});
            client->Connect();
        }
    };
    // Passes the connected call on to a function, which lets the test tear down the socket while
    // the client is still inside its own notification.
    struct Replacer : Network::INetworkClientDelegate {
        std::function<void()> connected;
        void OnClientRegistered(Network::INetworkClient&) override {}
        void OnClientConnected() override { connected(); }
        void OnClientDisconnected() override {}
        void OnMessageReceived(const Network::NetworkMessageData&) override {}
        void OnNetworkError(const Base::Error&) override {}
    } replacer;
    replacer.connected = onConnected;
    client->AddDelegate(&replacer);
    client->Connect();
    ASSERT_TRUE(WaitUntil([&] { return replaced == 2 && client->Connected(); }));
    ASSERT_TRUE(WaitUntil([&] { return server.OpenConnections() == 1; }));
    EXPECT_EQ(server.AcceptedConnections(), 2);
    // The replacer is declared after the client and so is destroyed before it. Without this line
    // the client would be left with a dangling delegate.
    client->RemoveDelegate(&replacer);
}

TEST_P(WebSocketClientTest, WithoutEndpointsAConnectFailsAndNothingCrashes) {
    // An empty list is reported through OnNetworkError, as a failed connection is, and not thrown
    // from Connect.
    const auto client = Open({});
    ASSERT_TRUE(WaitUntil([&] { return !recorder.errors.empty(); }));
    EXPECT_FALSE(client->Connected());
    // Neither call has a socket to work on. There is nothing to compare afterwards: the test
    // passes by getting to its end.
    client->Ping();
    client->CreateMessage({})->Send();
}

TEST_P(WebSocketClientTest, AnEndpointThatRefusesIsAnError) {
    const std::string url = server.Url();
    const auto client = Open({"ws://127.0.0.1:1/ws"});
    ASSERT_TRUE(WaitUntil([&] { return !recorder.errors.empty(); }));
    EXPECT_FALSE(client->Connected());
    EXPECT_EQ(server.AcceptedConnections(), 0);
}

TEST_P(WebSocketClientTest, ACertificateThatNoAuthorityVouchesForIsRefused) {
    // A second server, given a certificate and key, speaks TLS. The fixture's own server plays no
    // part here.
    Testing::SocialServer secure(Testing::TestCertificateFile(), Testing::TestKeyFile());
    const auto client = Open({secure.Url()});
    ASSERT_TRUE(WaitUntil([&] { return !recorder.errors.empty(); }));
    EXPECT_FALSE(client->Connected());
    // The client gives up during the TLS handshake, so the server doesn't count the attempt as an
    // accepted connection.
    EXPECT_EQ(secure.AcceptedConnections(), 0);
}

TEST_P(WebSocketClientTest, ACertificateOfATrustedAuthorityIsAccepted) {
    Testing::SocialServer secure(Testing::TestCertificateFile(), Testing::TestKeyFile());
    // OpenSSL finds an authority in a folder by the hash of its name.
    const std::filesystem::path folder = DataFolder() / "authorities";
    std::filesystem::create_directories(folder);
    // The file name is the hash as eight hex digits with a running number after it, so a hash of
    // 0x1a2b3c gives "001a2b3c.0". copy_file throws if the target exists, so the folder must not
    // hold that file yet.
    std::filesystem::copy_file(Testing::TestCertificateFile(),
                               folder / fmt::format("{:08x}.0", SubjectHash(Testing::TestCertificateFile())));
    // Either variable must be enough by itself, one naming a single file and the other a folder,
    // so each gets a round with the other one unset.
    const std::pair<const char*, std::string> authorities[] = {
        {"SSL_CERT_FILE", Testing::TestCertificateFile()},
        {"SSL_CERT_DIR", folder.string()},
    };
    for (const auto& [variable, value] : authorities) {
        SCOPED_TRACE(variable);
        // Both rounds share the recorder, and an error left from the first would end the second
        // round's wait at once.
        recorder.errors.clear();
        // The authorities are read when a socket is made, and no other thread of this test runs yet.
        setenv(variable, value.c_str(), 1);
        const auto client = Open({secure.Url()});
        // Unset right after the socket is made, so that the next round can't succeed through this
        // round's variable.
        unsetenv(variable);
        // Waits for either outcome, so a refused certificate fails below with the client's own
        // error text and not with a bare time-out.
        ASSERT_TRUE(WaitUntil([&] { return client->Connected() || !recorder.errors.empty(); }));
        EXPECT_TRUE(client->Connected()) << (recorder.errors.empty() ? "" : recorder.errors[0].Msg());
        client->Disconnect();
        RunSeconds(0.3f);
    }
}

TEST_P(WebSocketClientTest, NoTextThatCameInBeforeADisconnectArrivesAfterIt) {
    const auto client = Open({server.Url()});
    ASSERT_TRUE(WaitUntil([&] { return client->Connected() && recorder.events.size() >= 2; }));
    server.Push("on its way");
    // Long enough for a client that reads on a thread of its own to take the text in, with no frame to hand it on.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The text has reached this side but no frame has handed it on, so Disconnect must discard
    // what is already waiting as well as stop what is still to come.
    client->Disconnect();
    RunSeconds(0.3f);
    EXPECT_TRUE(recorder.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(BothClients, WebSocketClientTest, ::testing::Values(ClientKind::Polled, ClientKind::Threaded),
                         [](const auto& info) { return Testing::ToString(info.param); });

// A suite of its own lets these cases run for the polled client alone. Cases written for the base
// fixture belong to that suite and are not repeated here.
class PolledWebSocketClientTest : public WebSocketClientTest {};

TEST_P(PolledWebSocketClientTest, OneTextReachesTheReceiversPerFrameInArrivalOrderAndEmptyOnesNever) {
    const auto client = Open({server.Url()});
    ASSERT_TRUE(WaitUntil([&] { return client->Connected(); }));
    server.Push("first");
    server.Push("");
    server.Push("second");
    server.Push("third");
    std::size_t seen = 0;
    ASSERT_TRUE(WaitUntil([&] {
        // Holds the number of texts against the one at the previous check. It may go 0, 1, 2, 3
        // with pauses between, but a step of two means that one frame delivered two texts.
        EXPECT_LE(recorder.texts.size(), seen + 1) << "two texts in one frame";
        seen = recorder.texts.size();
        return seen == 3;
    }));
    EXPECT_EQ(recorder.texts, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_P(PolledWebSocketClientTest, AfterDisconnectNothingMoreArrives) {
    const auto client = Open({server.Url()});
    ASSERT_TRUE(WaitUntil([&] { return client->Connected(); }));
    client->Disconnect();
    server.Push("too late");
    RunSeconds(0.3f);
    EXPECT_TRUE(recorder.texts.empty());
    // The polled client doesn't report a Disconnect that the caller asked for, so the last event
    // is still the connection. The threaded client does report it, as its own suite shows.
    EXPECT_EQ(recorder.events.back(), "connected");
}

INSTANTIATE_TEST_SUITE_P(Native, PolledWebSocketClientTest, ::testing::Values(ClientKind::Polled),
                         [](const auto& info) { return Testing::ToString(info.param); });

class ThreadedWebSocketClientTest : public WebSocketClientTest {};

TEST_P(ThreadedWebSocketClientTest, AConnectRightAfterADisconnectEndsTheOldConnectionBeforeItOpensTheNext) {
    const auto client = Open({server.Url()});
    // Waits for the "connected" event too, so that it is on the list before Disconnect is called
    // and the order checked below is complete.
    ASSERT_TRUE(WaitUntil([&] { return client->Connected() && recorder.events.size() >= 2; }));
    client->Disconnect();
    // Checked before any frame runs: Connected() must turn false within the Disconnect call
    // itself, even though "disconnected" is heard later.
    EXPECT_FALSE(client->Connected()) << "the connection that was left still reads as open";
    // The new connection may open at once, so only the order of what is heard shows that the old one ended first.
    client->Connect();
    ASSERT_TRUE(WaitUntil([&] { return std::ranges::count(recorder.events, "connected") == 2; }));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"registered", "connected", "disconnected", "connected"}));

    ASSERT_TRUE(WaitUntil([&] { return server.AcceptedConnections() == 2 && server.OpenConnections() == 1; }));
    server.Push("on the new one");
    ASSERT_TRUE(WaitUntil([&] { return !recorder.texts.empty(); }));
    EXPECT_EQ(recorder.texts, std::vector<std::string>{"on the new one"});
}

TEST_P(ThreadedWebSocketClientTest, FromADisconnectToTheNextConnectItReadsNeitherAsConnectingNorAsConnected) {
    // The socket's thread takes up each Connect at its own time, sometimes only once the Disconnect that follows it
    // is made, and what that Connect leads to must not show over the Disconnect.
    const auto client = MakeClient({server.Url()});
    // A fixed seed gives the same series of delays on each run.
    std::mt19937 random(29);
    int rounds = 0;
    int misread = 0;
    for (; rounds < 300; ++rounds) {
        client->Connect();
        // Waits between 0 and 40 microseconds so that Disconnect meets the socket's thread at
        // different stages of the Connect. It spins because a sleep is too coarse for times this
        // short.
        const auto spin =
            std::chrono::steady_clock::now() + std::chrono::microseconds(std::uniform_int_distribution(0, 40)(random));
        while (std::chrono::steady_clock::now() < spin) {
        }
        client->Disconnect();
        // Reads the state over and over for a millisecond, since a late Connect may show at any
        // moment after the Disconnect. The loop stops at the first misreading, so a round counts
        // once at most.
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
             std::chrono::steady_clock::now() < end;) {
            if (client->Connected() || client->Connecting()) {
                ++misread;
                break;
            }
        }
    }
    EXPECT_EQ(misread, 0) << "of " << rounds << " rounds";
    // Connections that did get through to the server must be closed in the end as well, not just
    // hidden from the caller.
    ASSERT_TRUE(WaitUntil([&] { return server.OpenConnections() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Library, ThreadedWebSocketClientTest, ::testing::Values(ClientKind::Threaded),
                         [](const auto& info) { return Testing::ToString(info.param); });

TEST(LibraryWebSocketClientTest, ItUsesTheFirstUrlOnlyEvenBeforeConnecting) {
    Testing::HostSession session;
    const LibraryWebSocketClient client({"ws://127.0.0.1:9/a", "ws://127.0.0.1:9/b"}, std::nullopt, nullptr);
    // No Connect is made, so the answer comes from the list of URLs alone and says nothing about
    // an open connection.
    EXPECT_EQ(client.ConnectedUrl(), "ws://127.0.0.1:9/a");
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(client.Connecting()) << "the socket is closed at once";
}

TEST(LibraryWebSocketClientTest, AnErrorWithACauseNamesTheInnermostOne) {
    std::exception_ptr cause;
    try {
        try {
            throw std::runtime_error("refused by peer");
        } catch (...) {
            // Wraps the inner exception in the outer one, giving a chain of two. The expected text
            // skips "handshake failed" and names the end of the chain, "refused by peer".
            std::throw_with_nested(std::runtime_error("handshake failed"));
        }
    } catch (...) {
        cause = std::current_exception();
    }
    EXPECT_EQ(LibraryErrorText("Connection error", cause), "Connection error. Reason: refused by peer");
    // Without a cause the message stays as it is, with no empty "Reason:" after it.
    EXPECT_EQ(LibraryErrorText("Connection error", nullptr), "Connection error");
}

TEST(NativeWebSocketsTest, WhatWasUnreadWhenTheCallerLeftIsNotReadOnTheNextConnection) {
    using namespace Native;
    Testing::HostSession session;
    Testing::SocialServer server;
    const Endpoint endpoint = Endpoint::Parse(server.Url()).value();
    const Handle handle = QZHostWebSocketsCreate();
    QZHostWebSocketAddUrl(handle, endpoint.Scheme.c_str(), endpoint.Host.c_str(), endpoint.Path.c_str(), endpoint.Port);
    // Updates the handle before each look at the condition, because no client object stands above
    // these calls to do so.
    const auto pollUntil = [&](const std::function<bool()>& condition) {
        return session.WaitUntil([&] {
            QZHostWebSocketUpdate(handle);
            return condition();
        });
    };
    // Asks for the length first and makes the buffer exactly that long. No update may come between
    // the two calls, or the length might belong to another message.
    const auto read = [&] {
        std::string text(static_cast<std::size_t>(QZHostWebSocketGetMessageLength(handle)), '\0');
        QZHostWebSocketGetMessage(handle, reinterpret_cast<std::uint8_t*>(text.data()));
        return text;
    };

    QZHostWebSocketConnect(handle);
    ASSERT_TRUE(pollUntil([&] { return QZHostWebSocketIsConnected(handle); }));
    server.Push("old");
    // The old text has arrived and is deliberately left unread, so that the Disconnect finds it
    // still waiting.
    ASSERT_TRUE(pollUntil([&] { return QZHostWebSocketGetMessageLength(handle) > 0; }));
    QZHostWebSocketDisconnect(handle);
    QZHostWebSocketConnect(handle);
    ASSERT_TRUE(pollUntil([&] {
        return QZHostWebSocketIsConnected(handle) && server.AcceptedConnections() == 2 && server.OpenConnections() == 1;
    }));
    server.Push("new");
    ASSERT_TRUE(pollUntil([&] { return QZHostWebSocketGetMessageLength(handle) > 0; }));
    // Had the old text survived the reconnect, the wait above would have ended on it and this
    // would read "old".
    EXPECT_EQ(read(), "new");
    QZHostWebSocketDestroy(handle);
}

TEST(WebSocketsEventDispatcherTest, WhatIsQueuedDuringAFrameWaitsForTheNext) {
    WebSocketsEventDispatcher dispatcher(nullptr);
    Recorder recorder;
    dispatcher.AddDelegate(&recorder);
    int connects = 0;
    const auto again = dispatcher.ClientConnected.Subscribe([&] {
        // Queues another Open from within the first one's delivery. A dispatcher that went on
        // until its queue was empty would deliver it in the same Update, and connects would
        // already be 2.
        if (++connects == 1) {
            dispatcher.Enqueue({WebSocketsEventDispatcher::EventType::Open, {}, {}});
        }
    });
    dispatcher.Enqueue({WebSocketsEventDispatcher::EventType::Open, {}, {}});
    dispatcher.Enqueue({WebSocketsEventDispatcher::EventType::Error, {}, Base::Error(0, "x")});
    dispatcher.Update();
    EXPECT_EQ(connects, 1);
    // The error was queued behind the first Open, so one Update delivers everything that was
    // waiting when it began and not just one event.
    EXPECT_EQ(recorder.errors.size(), 1u);
    dispatcher.Update();
    EXPECT_EQ(connects, 2);
}

TEST(WebSocketsEventDispatcherTest, OnlyTheTextsOfTheConnectionAskedForAreDeliveredAndEveryOtherEventIs) {
    WebSocketsEventDispatcher dispatcher(nullptr);
    Recorder recorder;
    dispatcher.AddDelegate(&recorder);
    dispatcher.RegisterReceiver(&recorder);
    // Queues a text under the number of the connection it came in on, as given by AcceptTexts.
    const auto text = [&](std::string value, unsigned connection) {
        dispatcher.Enqueue({WebSocketsEventDispatcher::EventType::Message, std::move(value), {}}, connection);
    };

    const unsigned first = dispatcher.AcceptTexts();
    text("queued", first);
    EXPECT_EQ(dispatcher.AcceptTexts(), first) << "a Connect without a Disconnect goes on with the connection";
    text("after a second Connect", first);
    dispatcher.Update();
    EXPECT_EQ(recorder.texts, (std::vector<std::string>{"queued", "after a second Connect"}));

    text("before the Disconnect", first);
    // The text queued just before was accepted when it came in, but no Update has delivered it
    // yet, and it must be lost all the same.
    dispatcher.DropTexts();
    text("while leaving", first);
    // A close is queued without a connection number and must be heard even while texts are being
    // dropped.
    dispatcher.Enqueue({WebSocketsEventDispatcher::EventType::Close, {}, {}});
    const unsigned second = dispatcher.AcceptTexts();
    // A new number after DropTexts is what tells the late text of the old connection from those of
    // the new one, although texts are being accepted again.
    EXPECT_NE(second, first);
    // The socket's thread had not yet taken up the close when this one came in on the old connection.
    text("late on the old one", first);
    text("on the new one", second);
    dispatcher.Update();
    EXPECT_EQ(recorder.texts, (std::vector<std::string>{"queued", "after a second Connect", "on the new one"}));
    // Adding a delegate to the dispatcher itself brings no "registered", so the close is the one
    // event recorded.
    EXPECT_EQ(recorder.events, std::vector<std::string>{"disconnected"});
}

TEST(WebSocketsTextTest, ABodyHoldsOneTextAndNothingElse) {
    WebSocketsTextWriter writer;
    EXPECT_FALSE(writer.Content());
    writer.Write(std::string_view("text"));
    EXPECT_THROW(writer.Write(std::string_view("again")), Support::InvalidOperationException);
    // The type is refused as unsupported even though the body is already full, where a second text
    // fails as an invalid operation.
    EXPECT_THROW(writer.Write(std::int32_t{1}), Support::NotSupportedException);
    WebSocketsTextReader reader(*writer.Content());
    EXPECT_FALSE(reader.Finished());
    EXPECT_EQ(reader.ReadString(), "text");
    // Reading doesn't use the text up: a second read gives it again, while Finished() turns true
    // after the first.
    EXPECT_EQ(reader.ReadString(), "text");
    EXPECT_TRUE(reader.Finished());
    EXPECT_THROW(reader.ReadInt32(), Support::NotSupportedException);
}

TEST(EndpointTest, WebSocketUrlsAreTakenApart) {
    const auto endpoint = Endpoint::Parse("wss://user@chat.example.org/ws?x=1#top");
    ASSERT_TRUE(endpoint);
    // The user name and the fragment are dropped, the query stays with the path, and wss without a
    // port means 443.
    EXPECT_EQ(endpoint->Host, "chat.example.org");
    EXPECT_EQ(endpoint->Port, 443);
    EXPECT_EQ(endpoint->Path, "/ws?x=1");
    // The colons inside the brackets belong to the IPv6 address, so the port is looked for after
    // the closing bracket. A URL without a path gets "/".
    EXPECT_EQ(Endpoint::Parse("ws://[::1]:8002")->Port, 8002);
    EXPECT_EQ(Endpoint::Parse("ws://[::1]:8002")->Path, "/");
    // In turn: a scheme that isn't WebSocket, no host, port zero, a port above 65535, a letter
    // after the digits, an unclosed bracket, and no scheme at all.
    for (const char* bad : {"http://a/ws", "ws://", "ws://a:0/", "ws://a:99999/", "ws://a:1x/", "ws://[::1/", "a/ws"}) {
        EXPECT_FALSE(Endpoint::Parse(bad)) << bad;
    }
}

TEST(SocketEngineTest, ALibraryThatCannotStartSaysWhy) {
    // The engine needs a listener to be built, but this test is about its start, so the calls do
    // nothing.
    struct Deaf : ISocketListener {
        void OnSocketOpen() override {}
        void OnSocketClosed() override {}
        void OnSocketText(std::string) override {}
        void OnSocketFailure(int, std::string) override {}
    } listener;
    // No file may be opened while it starts, as when a process has used up its handles.
    rlimit handles{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &handles), 0);
    // Only the soft limit drops to zero. The hard limit stays, because a process without
    // privileges could not raise it again afterwards.
    const rlimit none{0, handles.rlim_max};
    std::exception_ptr failure;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    try {
        SocketEngine engine(listener);
    } catch (...) {
        // Keeps the exception alive past the handler, so that it can be examined once handles are
        // available again.
        failure = std::current_exception();
    }
    // Restored before the failure is checked, since an ASSERT that returned earlier would leave
    // the tests after this one unable to open files.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &handles), 0);
    // Looked at only now: a sanitizer's checks of the error need handles of their own.
    ASSERT_TRUE(failure) << "the library started with no handles";
    std::string told;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        told = error.what();
    } catch (...) {
    }
    const std::string start = "The WebSocket library could not start: ";
    // The text must go on after the prefix, so an error without a reason fails. Anything thrown
    // that isn't a std::exception leaves the text empty and fails too.
    EXPECT_TRUE(told.starts_with(start) && told.size() > start.size()) << told;
}

} // namespace
} // namespace Orvane::WebSockets
