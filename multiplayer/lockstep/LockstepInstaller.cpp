/*
 * Tells a dependency container how to build the lockstep objects. The factories run when something
 * is resolved and resolve their own needs in turn, so asking for the network client or the match
 * server also brings in the clock client or the configurations. The factories that read the
 * settings hold a bare pointer to the installer, which must therefore outlive their use.
 */
#include "multiplayer/lockstep/LockstepInstaller.h"

#include "framework/backend/tracking/IEventTracker.h"
#include "framework/core/dependency/IResolutionContainer.h"
#include "framework/core/network/INetworkServer.h"
#include "host/assets/Fields.h"
#include "multiplayer/lockstep/LockstepClient.h"
#include "multiplayer/lockstep/LockstepNetworkClient.h"
#include "multiplayer/lockstep/LockstepNetworkServer.h"
#include "multiplayer/lockstep/LockstepReplay.h"

namespace Orvane::Lockstep {

using Dependency::IResolutionContainer;

namespace {

// Gives the caller a copy, so a later change to the bound record leaves the installer's settings
// as they were. Absent settings yield a default-constructed record.
template <class Record>
std::shared_ptr<Record> Bound(const std::optional<Record>& settings) {
    return settings ? std::make_shared<Record>(*settings) : std::make_shared<Record>();
}

/// Keeps what a replay borrows alive for as long as the replay.
class BoundReplay : public LockstepReplay {
public:
    // The base is initialised before the members, so both parameters still hold their objects when
    // they are dereferenced; the moves come after.
    BoundReplay(std::shared_ptr<LockstepClient> client, std::shared_ptr<LockstepCommandFactory> factory)
        : LockstepReplay(*client, *factory), m_client(std::move(client)), m_factory(std::move(factory)) {}

private:
    std::shared_ptr<LockstepClient> m_client;
    std::shared_ptr<LockstepCommandFactory> m_factory;
};

} // namespace

void LockstepInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("config", Config);
    fields("serverConfig", ServerConfig);
    fields("clientConfig", ClientConfig);
    fields("runLocalServerClient", RunLocalServerClient);
}

void LockstepInstaller::Describe(Host::Fields& fields) {
    // The base's fields are described first, then all the lockstep settings as one nested group.
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void LockstepInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<LockstepConfig>().ToMethod([this] { return Bound(Settings.Config); });
    container.Bind<LockstepServerConfig>().ToMethod([this] { return Bound(Settings.ServerConfig); });
    container.Bind<LockstepClientConfig>().ToMethod([this] { return Bound(Settings.ClientConfig); });
    container.Bind<LockstepClient>().ToMethod([](IResolutionContainer& resolver) {
        // The client receives a bare pointer, and this binding does nothing to keep the scheduler
        // alive for it.
        auto client = std::make_shared<LockstepClient>(resolver.Resolve<Utils::IUpdateScheduler>().get());
        // In a network match this clock is only the starting value: the network client replaces it
        // with the one in the server's setup message.
        client->Config = resolver.Resolve<LockstepConfig>();
        // The pacing settings are the client's to use, like the clock.
        client->ClientConfig = resolver.Resolve<LockstepClientConfig>();
        return client;
    });
    container.Bind<Support::IDisposable>().ToLookup<LockstepClient>();
    container.Bind<LockstepCommandFactory>().ToMethod([] { return std::make_shared<LockstepCommandFactory>(); });
    // The return type is spelled out because the lambda builds the derived type, while the binding
    // is for the base.
    container.Bind<LockstepReplay>().ToMethod([](IResolutionContainer& resolver) -> std::shared_ptr<LockstepReplay> {
        return std::make_shared<BoundReplay>(resolver.Resolve<LockstepClient>(),
                                             resolver.Resolve<LockstepCommandFactory>());
    });
    container.Bind<LockstepNetworkClient>().ToMethod([](IResolutionContainer& resolver) {
        auto client = std::make_shared<LockstepNetworkClient>(
            resolver.Resolve<Network::INetworkClientFactory>()->Create(), resolver.Resolve<LockstepClient>(),
            resolver.Resolve<LockstepCommandFactory>());
        // Tracking is optional. Without a tracker SendTrack stays empty, and the network client
        // tests it before sending an event.
        if (const auto tracker = resolver.Resolve<ServerEvents::IEventTracker>()) {
            // The weak pointer keeps the callback from prolonging the tracker's life. Once the
            // tracker is gone, events are dropped silently and the delivery callback is not
            // called.
            client->SendTrack = [weak = std::weak_ptr(tracker)](const std::string& name,
                                                                const Attributes::AttrDic& data,
                                                                Base::ErrorDelegate delivered) {
                if (const auto tracker = weak.lock()) {
                    tracker->TrackSystemEvent(name, data, std::move(delivered));
                }
            };
        }
        return client;
    });
    container.Bind<LockstepNetworkServer>().ToMethod([this](IResolutionContainer& resolver) {
        const auto scheduler = resolver.Resolve<Utils::IUpdateScheduler>();
        auto server = std::make_shared<LockstepNetworkServer>(
            resolver.Resolve<Network::INetworkServerFactory>()->Create(),
            resolver.Resolve<Matchmaking::IMatchmakingServer>(), scheduler.get());
        server->SetConfig(resolver.Resolve<LockstepConfig>());
        server->ServerConfig = resolver.Resolve<LockstepServerConfig>();
        // The flag is read when the server is built, not when the bindings are installed, and this
        // factory resolves the clock client only if it is set.
        if (Settings.RunLocalServerClient) {
            // The container keeps both alive for as long as the server.
            server->RegisterLocalClient(resolver.Resolve<LockstepClient>().get(),
                                        resolver.Resolve<LockstepCommandFactory>().get());
        }
        return server;
    });
}

} // namespace Orvane::Lockstep
