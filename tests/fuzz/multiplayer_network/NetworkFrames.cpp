#include "framework/core/serialization/IReader.h"
#include "multiplayer/network/NetworkMessageSenderExtensions.h"
#include "multiplayer/network/local/LocalNetworkClient.h"
#include "multiplayer/network/local/LocalNetworkServer.h"
#include "multiplayer/network/match/MultiMatchController.h"
#include "multiplayer/network/tcp/TcpSocketMessageReader.h"
#include "multiplayer/network/udp/UdpSocketMessageReader.h"
#include "support/Exceptions.h"

#include <cstdlib>
#include <span>

using namespace Orvane;
using namespace Orvane::Network;

namespace {

/// Reads a body the way a protocol would, by its own structure, and gives up where the reader refuses.
void ReadLikeAProtocol(IO::IReader& reader) {
    try {
        while (!reader.Finished()) {
            switch (reader.ReadByte() % 4) {
            case 0: (void)reader.ReadString(); break;
            case 1: (void)reader.ReadInt32(); break;
            case 2: (void)reader.ReadBytes(reader.ReadByte()); break;
            default: (void)reader.ReadShortFloat(); break;
            }
        }
    } catch (const Support::Exception&) {
    }
}

/// The stream cut into pieces whose sizes the input itself gives; every frame raised lies within the stream.
void FeedTcpReader(std::span<const std::uint8_t> input) {
    TcpSocketMessageReader reader(7);
    std::size_t payloads = 0;
    const auto subscription = reader.MessageReceived.Subscribe([&](const NetworkMessageData& data, IO::IReader& body) {
        if (data.ClientIds != std::vector<std::uint8_t>{7} ||
            body.Remaining() > std::size_t{TcpSocketMessageReader::MaxLength}) {
            std::abort();
        }
        payloads += TcpSocketMessageReader::HeaderLength + *body.Remaining();
        ReadLikeAProtocol(body);
    });
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t piece = std::min<std::size_t>(1 + input[at] % 17, input.size() - at);
        if (!reader.Receive(input.subspan(at, piece))) {
            break;
        }
        at += piece;
    }
    if (payloads > input.size()) {
        std::abort();
    }
}

void FeedUdpReader(std::span<const std::uint8_t> input) {
    UdpSocketMessageReader reader(3);
    const auto subscription = reader.MessageReceived.Subscribe(
        [&](const NetworkMessageData&, IO::IReader& body) { ReadLikeAProtocol(body); });
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t piece = std::min<std::size_t>(input[at] % 23, input.size() - at);
        (void)reader.Receive(input.subspan(at, piece));
        at += std::max<std::size_t>(piece, 1);
    }
}

/// The logic of a match, which must hear its own clients only.
class Match : public INetworkServerDelegate, public INetworkMessageReceiver {
public:
    void OnServerStarted() override {}
    void OnServerStopped() override {}
    void OnClientConnected(std::uint8_t clientId) override { clients.push_back(clientId); }
    void OnClientDisconnected(std::uint8_t) override {}
    void OnMessageReceived(const NetworkMessageData& data) override {
        if (std::ranges::find(clients, data.ClientIds->front()) == clients.end()) {
            std::abort();
        }
    }
    void OnNetworkError(const Base::Error&) override {}
    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override {
        OnMessageReceived(data);
        ReadLikeAProtocol(reader);
    }

    std::vector<std::uint8_t> clients;
};

class Matches : public INetworkMatchDelegateFactory {
public:
    std::shared_ptr<Support::Object> Create(const std::string&, std::shared_ptr<INetworkMessageSender>) override {
        return std::make_shared<Match>();
    }
};

/// Three clients send what the input says: some of it connect messages, many of them malformed.
void FeedMatches(std::span<const std::uint8_t> input) {
    const auto server = std::make_shared<LocalNetworkServer>();
    MultiMatchController controller(server, std::make_shared<Matches>(), 50);
    server->Start();
    std::vector<std::shared_ptr<LocalNetworkClient>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_shared<LocalNetworkClient>(server));
        clients.back()->Connect();
    }
    for (std::size_t at = 0; at + 2 <= input.size();) {
        auto& client = *clients[input[at] % 3];
        const std::uint8_t type = input[at + 1] % 4 == 0 ? 50 : input[at + 1];
        const std::size_t length = std::min<std::size_t>(input[at] / 3 % 9, input.size() - at - 2);
        try {
            if (input[at] % 31 == 30) {
                client.Disconnect();
                client.Connect();
            } else {
                NetworkMessageSenderExtensions::SendMessage(client, {type}, input.subspan(at + 2, length));
            }
        } catch (const Support::Exception&) {
        }
        at += 2 + length;
    }
}

} // namespace

/// Frames and datagrams of any shape neither crash a reader nor come out beyond the bytes that came in, and messages
/// of any shape reach only the match of their sender.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span input(data, size);
    FeedTcpReader(input);
    FeedUdpReader(input);
    FeedMatches(input);
    return 0;
}
