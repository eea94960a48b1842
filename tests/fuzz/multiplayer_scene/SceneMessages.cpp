#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/network/local/LocalNetworkClient.h"
#include "multiplayer/network/local/LocalNetworkServer.h"
#include "multiplayer/scene/controllers/NetworkClientSceneController.h"
#include "multiplayer/scene/controllers/NetworkServerSceneController.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_scene/SceneFixtures.h"

using namespace Orvane;
using namespace Orvane::Multiplayer;
using Multiplayer::Testing::Health;
using Multiplayer::Testing::SetHealth;

namespace {

void ApplySetHealth(NetworkSceneMemento& memento, const SetHealth& action) {
    if (const auto go = memento.CurrentScene->FindObject(action.ObjectId)) {
        if (const auto health = go->TypedBehaviours()->Get<Health>()) {
            health->Value = action.Value;
        }
    }
}

/// A malformed message may be refused with an exception; it must not take the peer down or corrupt it.
void Deliver(Network::INetworkMessageReceiver& receiver, std::uint8_t type, IO::Bytes body, std::uint8_t sender) {
    IO::SystemBinaryReader reader(std::move(body));
    try {
        receiver.OnMessageReceived({.MessageType = type, .ClientIds = {{sender}}}, reader);
    } catch (const std::exception&) {
    }
}

} // namespace

/// Whatever arrives as scene updates at a client and as actions at the server, both go on. The input is a run of
/// messages, each a type byte (its top bit sends it to the server), a length byte and that many body bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto& host = *new ::Testing::HostSession();
    (void)host;
    const auto transport = std::make_shared<Network::LocalNetworkServer>();
    const auto server =
        std::make_shared<NetworkServerSceneController>(transport, std::make_shared<NetworkSceneContext>());
    server->RegisterObjectSerializer<Health>(5, std::make_shared<Multiplayer::Testing::HealthSerializer<Health>>());
    server->RegisterAction<SetHealth>(20, ApplySetHealth);
    transport->Start();
    const auto client = std::make_shared<Network::LocalNetworkClient>(transport);
    const auto controller =
        std::make_shared<NetworkClientSceneController>(client, std::make_shared<NetworkSceneContext>(), true);
    controller->RegisterObjectParser<Health>(5, std::make_shared<Multiplayer::Testing::HealthParser<Health>>());
    controller->RegisterAction<SetHealth>(20, ApplySetHealth);
    client->Connect();
    Transform transform;
    server->Instantiate(1, &transform)->AddBehaviour(std::make_shared<Health>());
    server->Update(0.1f);
    controller->Update(0.1f);

    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t type = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        IO::Bytes body(data + at + 2, data + at + 2 + length);
        at += 2 + length;
        if ((type & 0x80) != 0) {
            Deliver(*server, type & 0x7f, std::move(body), client->ClientId());
        } else {
            Deliver(*controller, type, std::move(body), 0);
        }
        server->Update(0.05f);
        controller->Update(0.05f);
    }
    controller->Dispose();
    server->Dispose();
    return 0;
}
