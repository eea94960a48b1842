#pragma once

#include "framework/core/dependency/Installer.h"
#include "multiplayer/network/tcp/TcpSocketNetworkServer.h"
#include "multiplayer/network/udp/UdpSocketNetworkServer.h"

#include <optional>
#include <string>

namespace Orvane::Network {

/// Where TCP clients connect and the server listens.
struct TcpSocketNetworkConfig {
    std::string ServerAddress = TcpSocketNetworkServer::DefaultAddress;
    int ServerPort = TcpSocketNetworkServer::DefaultPort;

    void Describe(Host::Fields& fields);
};

/// Binds the TCP transport.
class TcpSocketNetworkInstaller : public Dependency::SubInstaller {
public:
    using TcpSocketNetworkConfig = Network::TcpSocketNetworkConfig;

    struct SettingsData {
        /// The defaults while absent.
        std::optional<TcpSocketNetworkConfig> Config;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
};

/// Where UDP clients connect and the server listens, how many peers it takes and the key that both ends show.
struct UdpSocketNetworkConfig {
    std::string ServerAddress = UdpSocketNetworkServer::DefaultAddress;
    int ServerPort = UdpSocketNetworkServer::DefaultPort;
    int PeerLimit = UdpSocketNetworkServer::DefaultPeerLimit;
    std::string ConnectionKey = UdpSocketNetworkServer::DefaultConnectionKey;
    /// Milliseconds between the library's passes.
    int UpdateTime = UdpSocketNetworkServer::DefaultUpdateTime;

    void Describe(Host::Fields& fields);
};

/// Binds the UDP transport.
class UdpSocketNetworkInstaller : public Dependency::SubInstaller {
public:
    using UdpSocketNetworkConfig = Network::UdpSocketNetworkConfig;

    struct SettingsData {
        /// The defaults while absent.
        std::optional<UdpSocketNetworkConfig> Config;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::Network
