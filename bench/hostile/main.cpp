// Hostile peers against a lockstep match server, each side a process of its own, on loopback:
//
//   hostile_peers server tcp|udp PORT SECONDS        a match server; each second a line of its memory and connections
//   hostile_peers attack keepalive|trickle|large N PORT SECONDS
//                                                    N TCP peers that connect again whenever they are closed
//   hostile_peers attack udp N PORT SECONDS          N reliable-UDP peers that show the key and then only keep alive
//   hostile_peers player tcp|udp PORT SECONDS        a player: how long it takes to get in and play
//
// The server's memory is the resident set of its process (VmRSS) and its peak (VmHWM), in MB.

#include "framework/core/scheduling/UpdateScheduler.h"
#include "multiplayer/lockstep/LockstepClient.h"
#include "multiplayer/lockstep/LockstepNetworkClient.h"
#include "multiplayer/lockstep/LockstepNetworkServer.h"
#include "multiplayer/network/enet/EnetHost.h"
#include "multiplayer/network/tcp/TcpSocketNetworkClient.h"
#include "multiplayer/network/tcp/TcpSocketNetworkServer.h"
#include "multiplayer/network/udp/UdpSocketNetworkClient.h"
#include "multiplayer/network/udp/UdpSocketNetworkServer.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_lockstep/TestCommands.h"
#include "tests/fixtures/multiplayer_network/TcpAttacker.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Orvane;
using Clock = std::chrono::steady_clock;

/// A field of /proc/self/status in MB.
double StatusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) {
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
        }
    }
    return 0;
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

int Server(bool udp, int port, int seconds) {
    const auto scheduler = std::make_shared<Utils::UpdateScheduler>();
    std::shared_ptr<Network::INetworkServer> network;
    if (udp) {
        auto server = std::make_shared<Network::UdpSocketNetworkServer>(scheduler, 255);
        server->Port = port;
        network = server;
    } else {
        network = std::make_shared<Network::TcpSocketNetworkServer>(scheduler, "127.0.0.1", port);
    }
    network->Start();
    Lockstep::LockstepNetworkServer server(network, nullptr, nullptr);
    server.ServerConfig->AllowMatchStartWithOnePlayerReady = true;
    const auto start = Clock::now();
    auto last = start;
    auto report = start;
    while (Seconds(start) < seconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = Clock::now();
        scheduler->Update(0.005F, 0.005F);
        server.Update(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count()));
        server.Update();
        last = now;
        if (now - report >= std::chrono::seconds(1)) {
            report = now;
            fmt::print("{:6.1f} s  rss {:7.1f} MB  peak {:7.1f} MB  connections {:3}  players {}\n", Seconds(start),
                       StatusMegabytes("VmRSS"), StatusMegabytes("VmHWM"), server.ClientCount(),
                       server.ReadyPlayerCount());
            std::fflush(stdout);
        }
    }
    server.Dispose();
    network->Dispose();
    return 0;
}

int Attack(const std::string& kind, int count, int port, int seconds) {
    std::vector<std::unique_ptr<Network::Testing::TcpAttacker>> tcp;
    std::vector<std::unique_ptr<Network::EnetHost>> udp;
    for (int i = 0; i < count; ++i) {
        if (kind == "udp") {
            auto peer = Network::EnetHost::Client({Network::UdpSocketNetworkServer::DefaultConnectionKey});
            if (peer && peer->Connect("127.0.0.1", port)) {
                udp.push_back(std::move(peer));
            }
        } else {
            const auto attack = kind == "keepalive" ? Network::Testing::Attack::KeepAlives
                                : kind == "trickle" ? Network::Testing::Attack::Trickle
                                                    : Network::Testing::Attack::LargeFrame;
            // The whole frame but its last byte.
            tcp.push_back(std::make_unique<Network::Testing::TcpAttacker>(
                attack, port, Network::TcpSocketMessageReader::MaxLength - 2));
        }
    }
    const auto start = Clock::now();
    while (Seconds(start) < seconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto now = Clock::now();
        for (auto& peer : tcp) {
            peer->Step(now);
        }
        for (auto& peer : udp) {
            static_cast<void>(peer->Poll());
        }
    }
    return 0;
}

int Player(bool udp, int port, int seconds) {
    const auto scheduler = std::make_shared<Utils::UpdateScheduler>();
    std::shared_ptr<Network::INetworkClient> network;
    if (udp) {
        auto client = std::make_shared<Network::UdpSocketNetworkClient>(
            scheduler, Network::UdpSocketNetworkServer::DefaultConnectionKey, 2);
        client->ServerPort = port;
        network = client;
    } else {
        network = std::make_shared<Network::TcpSocketNetworkClient>(scheduler, "127.0.0.1", port);
    }
    const auto lockstep = std::make_shared<Lockstep::LockstepClient>();
    const auto factory = std::make_shared<Lockstep::LockstepCommandFactory>();
    Lockstep::Testing::RegisterTestCommands(*factory);
    Lockstep::LockstepNetworkClient client(network, lockstep, factory);
    client.PlayerId = "player";
    const auto start = Clock::now();
    bool wasConnected = false;
    bool joined = false;
    int attempts = 0;
    while (Seconds(start) < seconds) {
        if (!network->Connected()) {
            // Again whenever the connection has gone; a transport ignores it while it is still connecting.
            attempts += wasConnected || attempts == 0 ? 1 : 0;
            try {
                network->Connect();
            } catch (const std::exception&) {
                // Refused at once: tried again at the next loop.
            }
            client.SendPlayerReady();
        }
        wasConnected = network->Connected();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        scheduler->Update(0.01F, 0.01F);
        lockstep->Update(10);
        if (lockstep->Running() && !joined) {
            joined = true;
            fmt::print("joined after {:.2f} s\n", Seconds(start));
        }
        if (lockstep->Running() && lockstep->CurrentTurnNumber() > 5) {
            fmt::print("playing after {:.2f} s, {} attempt(s)\n", Seconds(start), attempts);
            client.Dispose();
            network->Dispose();
            return 0;
        }
    }
    fmt::print("still not playing after {:.2f} s, {} attempt(s)\n", Seconds(start), attempts);
    client.Dispose();
    network->Dispose();
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "server") {
        Testing::HostSession session;
        return Server(args[1] == "udp", std::stoi(args[2]), std::stoi(args[3]));
    }
    if (args.size() == 5 && args[0] == "attack") {
        Testing::HostSession session;
        return Attack(args[1], std::stoi(args[2]), std::stoi(args[3]), std::stoi(args[4]));
    }
    if (args.size() == 4 && args[0] == "player") {
        Testing::HostSession session;
        return Player(args[1] == "udp", std::stoi(args[2]), std::stoi(args[3]));
    }
    std::cerr << "usage: hostile_peers server tcp|udp PORT SECONDS\n"
                 "       hostile_peers attack keepalive|trickle|large|udp N PORT SECONDS\n"
                 "       hostile_peers player tcp|udp PORT SECONDS\n";
    return 2;
}
