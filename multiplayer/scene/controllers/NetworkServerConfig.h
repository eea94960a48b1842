#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Orvane::Multiplayer {

/// How a server scene controller runs. The metric and client fields are held for a hosting match server.
struct NetworkServerConfig {
    static constexpr std::uint8_t DefaultMaxPlayers = 6;
    static constexpr int DefaultMetricSendInterval = 10000;
    static constexpr bool DefaultUsePluginHttpClient = false;

    std::uint8_t MaxPlayers = DefaultMaxPlayers;
    int MetricSendInterval = DefaultMetricSendInterval;
    bool UsePluginHttpClient = DefaultUsePluginHttpClient;
    std::function<std::string()> GetBackendUrlCallback;
    std::string MetricEnvironment;
    /// One update per client, carrying the count of its actions; read when the controller restarts.
    bool EnablePrediction = false;
};

} // namespace Orvane::Multiplayer
