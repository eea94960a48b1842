#pragma once

namespace Orvane::Network {

/// How the engine layer sets up its connections, where the defaults do not suit.
struct HostNetTopology {
    static constexpr int DefaultMaxConnections = 64;

    int MaxConnections = DefaultMaxConnections;
};

} // namespace Orvane::Network
