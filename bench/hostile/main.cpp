// Hostile peers against a lockstep match server, each side a process of its own, on loopback or across network
// namespaces (ns.sh beside this file sets those up and runs the stories):
//
//   hostile_peers server tcp|udp ADDRESS PORT SECONDS [PLAYERS]
//                            a match server on ADDRESS; each second a line of its memory and connections. It starts
//                            a match once one player is ready, or, given PLAYERS, once that many are
//   hostile_peers attack keepalive|trickle|large N ADDRESS PORT SECONDS
//                            N TCP peers that connect again whenever they are closed
//   hostile_peers attack udp N ADDRESS PORT SECONDS
//                            N reliable-UDP peers that show the key and then only keep alive, and connect again
//                            whenever they are sent away
//   hostile_peers player tcp|udp ADDRESS PORT SECONDS
//                            a player: how long it takes to get in and play
//   hostile_peers player tcp|udp ADDRESS PORT SECONDS NAME FINISH
//                            a player with the token NAME that finishes FINISH seconds after its match starts, with
//                            the score FINISH, then plays on until SECONDS: a line for each second of turns, and one
//                            for the end of the match when it comes
//   hostile_peers flood tcp|udp ADDRESS PORT SECONDS LENGTH COUNT
//                            a seated player that sends COUNT well-formed commands of LENGTH bytes every 10 ms once
//                            its match has begun, and comes back whenever it is closed: a line for each second of what
//                            it sent, and one for each end it is told
//
// The server's memory is the resident set of its process (VmRSS) and its peak (VmHWM), in MB.

#include "framework/core/scheduling/UpdateScheduler.h"
#include "multiplayer/lockstep/LockstepClient.h"
#include "multiplayer/lockstep/LockstepMessages.h"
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
#include <optional>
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

int Server(Testing::HostSession& session, bool udp, const std::string& address, int port, int seconds, int players) {
    const auto scheduler = std::make_shared<Utils::UpdateScheduler>();
    std::shared_ptr<Network::INetworkServer> network;
    if (udp) {
        auto server = std::make_shared<Network::UdpSocketNetworkServer>(scheduler, 255);
        server->Address = address;
        server->Port = port;
        network = server;
    } else {
        network = std::make_shared<Network::TcpSocketNetworkServer>(scheduler, address, port);
    }
    network->Start();
    Lockstep::LockstepNetworkServer server(network, nullptr, nullptr);
    if (players > 0) {
        server.ServerConfig->MaxPlayers = static_cast<std::uint8_t>(players);
    } else {
        server.ServerConfig->AllowMatchStartWithOnePlayerReady = true;
    }
    const auto start = Clock::now();
    auto last = start;
    auto report = start;
    while (Seconds(start) < seconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = Clock::now();
        const int elapsed = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
        // The host's frame moves the clock by which the server's time-outs go.
        session.SetFrameTime(static_cast<float>(elapsed) / 1000);
        session.RunFrames();
        scheduler->Update(0.005F, 0.005F);
        server.Update(elapsed);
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

int Attack(const std::string& kind, int count, const std::string& address, int port, int seconds) {
    std::vector<std::unique_ptr<Network::Testing::TcpAttacker>> tcp;
    std::vector<std::unique_ptr<Network::EnetHost>> udp;
    for (int i = 0; i < count; ++i) {
        if (kind == "udp") {
            auto peer = Network::EnetHost::Client({Network::UdpSocketNetworkServer::DefaultConnectionKey});
            if (peer && peer->Connect(address, port)) {
                udp.push_back(std::move(peer));
            }
        } else {
            const auto attack = kind == "keepalive" ? Network::Testing::Attack::KeepAlives
                                : kind == "trickle" ? Network::Testing::Attack::Trickle
                                                    : Network::Testing::Attack::LargeFrame;
            // The whole frame but its last byte.
            tcp.push_back(std::make_unique<Network::Testing::TcpAttacker>(
                attack, port, Network::TcpSocketMessageReader::MaxLength - 2, address));
        }
    }
    const auto start = Clock::now();
    auto report = start;
    int sentAway = 0;
    while (Seconds(start) < seconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!udp.empty() && Clock::now() - report >= std::chrono::seconds(1)) {
            report = Clock::now();
            fmt::print("{:6.1f} s  sent away {}\n", Seconds(start), sentAway);
            std::fflush(stdout);
        }
        const auto now = Clock::now();
        for (auto& peer : tcp) {
            peer->Step(now);
        }
        for (auto& peer : udp) {
            for (const auto& event : peer->Poll()) {
                // Back at once when the server sends it away, as a TCP peer is.
                if (event.Type == Network::EnetEvent::Kind::Disconnected) {
                    ++sentAway;
                    static_cast<void>(peer->Connect(address, port));
                }
            }
        }
    }
    return 0;
}

/// A client of the transport that a player of the bench speaks.
std::shared_ptr<Network::INetworkClient> MakeClient(bool udp, const std::shared_ptr<Utils::UpdateScheduler>& scheduler,
                                                    const std::string& address, int port) {
    if (!udp) {
        return std::make_shared<Network::TcpSocketNetworkClient>(scheduler, address, port);
    }
    auto client = std::make_shared<Network::UdpSocketNetworkClient>(
        scheduler, Network::UdpSocketNetworkServer::DefaultConnectionKey, 2);
    client->ServerAddress = address;
    client->ServerPort = port;
    return client;
}

/// A player's program: joins, and comes back whenever its connection goes. Without a name it leaves once it has
/// played a few turns; with one it finishes `finishAt` seconds into its match and plays on until `seconds`.
int Player(bool udp, const std::string& address, int port, int seconds, const std::string& name, int finishAt) {
    const auto scheduler = std::make_shared<Utils::UpdateScheduler>();
    const std::shared_ptr<Network::INetworkClient> network = MakeClient(udp, scheduler, address, port);
    const auto lockstep = std::make_shared<Lockstep::LockstepClient>();
    const auto factory = std::make_shared<Lockstep::LockstepCommandFactory>();
    Lockstep::Testing::RegisterTestCommands(*factory);
    Lockstep::LockstepNetworkClient client(network, lockstep, factory);
    const bool story = !name.empty();
    client.PlayerId = story ? name : "player";
    const auto start = Clock::now();
    bool ended = false;
    const auto ending = client.EndReceived.Subscribe([&](const std::optional<Attributes::Attr>& result) {
        ended = true;
        fmt::print("{:6.2f} s  end received, result {}\n", Seconds(start), result ? result->ToString() : "none");
        std::fflush(stdout);
    });
    bool wasConnected = false;
    std::optional<Clock::time_point> joined;
    bool finished = false;
    int attempts = 0;
    auto report = start;
    while (Seconds(start) < seconds) {
        if (!network->Connected() && !ended) {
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
            joined = Clock::now();
            fmt::print("{:6.2f} s  joined\n", Seconds(start));
            std::fflush(stdout);
        }
        if (!story) {
            if (lockstep->Running() && lockstep->CurrentTurnNumber() > 5) {
                fmt::print("playing after {:.2f} s, {} attempt(s)\n", Seconds(start), attempts);
                client.Dispose();
                network->Dispose();
                return 0;
            }
            continue;
        }
        if (joined && !finished && Seconds(*joined) >= finishAt) {
            finished = true;
            client.SendPlayerFinish(Attributes::AttrDic{{"score", finishAt}});
            fmt::print("{:6.2f} s  finished at turn {}\n", Seconds(start), lockstep->CurrentTurnNumber());
            std::fflush(stdout);
        }
        if (Clock::now() - report >= std::chrono::seconds(1)) {
            report = Clock::now();
            fmt::print("{:6.2f} s  turn {}{}\n", Seconds(start), lockstep->CurrentTurnNumber(),
                       network->Connected() ? "" : ", not connected");
            std::fflush(stdout);
        }
    }
    if (!story) {
        fmt::print("still not playing after {:.2f} s, {} attempt(s)\n", Seconds(start), attempts);
    }
    client.Dispose();
    network->Dispose();
    return story && ended ? 0 : 1;
}

/// A seated player that sends as much as it is told to, as fast as it is told to.
int Flood(bool udp, const std::string& address, int port, int seconds, int length, int count) {
    const auto scheduler = std::make_shared<Utils::UpdateScheduler>();
    const std::shared_ptr<Network::INetworkClient> network = MakeClient(udp, scheduler, address, port);
    const auto lockstep = std::make_shared<Lockstep::LockstepClient>();
    const auto factory = std::make_shared<Lockstep::LockstepCommandFactory>();
    Lockstep::LockstepNetworkClient client(network, lockstep, factory);
    client.PlayerId = "flooder";
    const auto start = Clock::now();
    const auto ending = client.EndReceived.Subscribe([&](const std::optional<Attributes::Attr>& result) {
        fmt::print("{:6.2f} s  end received, {}\n", Seconds(start), result ? result->ToString() : "none");
        std::fflush(stdout);
    });
    const Lockstep::ServerCommandData command(1, 0, IO::Bytes(static_cast<std::size_t>(length), 7));
    Network::NetworkMessageData data;
    data.MessageType = Lockstep::LockstepMsgType::Command;
    std::uint64_t sent = 0;
    auto report = start;
    while (Seconds(start) < seconds) {
        if (!network->Connected()) {
            // Back whenever it is closed, as a player that follows the rejoin rule is.
            try {
                network->Connect();
            } catch (const std::exception&) {
            }
            client.SendPlayerReady();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        scheduler->Update(0.01F, 0.01F);
        lockstep->Update(10);
        if (network->Connected() && lockstep->Running() && lockstep->UpdateTime() >= 0) {
            for (int i = 0; i < count; ++i) {
                network->SendMessage(data, command);
                sent += static_cast<std::uint64_t>(length) + 9;
            }
        }
        if (Clock::now() - report >= std::chrono::seconds(1)) {
            report = Clock::now();
            fmt::print("{:6.1f} s  sent {:8.2f} MB{}\n", Seconds(start), static_cast<double>(sent) / 1e6,
                       network->Connected() ? "" : ", not connected");
            std::fflush(stdout);
        }
    }
    client.Dispose();
    network->Dispose();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if ((args.size() == 5 || args.size() == 6) && args[0] == "server") {
        Testing::HostSession session;
        return Server(session, args[1] == "udp", args[2], std::stoi(args[3]), std::stoi(args[4]),
                      args.size() == 6 ? std::stoi(args[5]) : 0);
    }
    if (args.size() == 6 && args[0] == "attack") {
        Testing::HostSession session;
        return Attack(args[1], std::stoi(args[2]), args[3], std::stoi(args[4]), std::stoi(args[5]));
    }
    if ((args.size() == 5 || args.size() == 7) && args[0] == "player") {
        Testing::HostSession session;
        return Player(args[1] == "udp", args[2], std::stoi(args[3]), std::stoi(args[4]),
                      args.size() == 7 ? args[5] : std::string(), args.size() == 7 ? std::stoi(args[6]) : 0);
    }
    if (args.size() == 7 && args[0] == "flood") {
        Testing::HostSession session;
        return Flood(args[1] == "udp", args[2], std::stoi(args[3]), std::stoi(args[4]), std::stoi(args[5]),
                     std::stoi(args[6]));
    }
    std::cerr << "usage: hostile_peers server tcp|udp ADDRESS PORT SECONDS [PLAYERS]\n"
                 "       hostile_peers attack keepalive|trickle|large|udp N ADDRESS PORT SECONDS\n"
                 "       hostile_peers player tcp|udp ADDRESS PORT SECONDS [NAME FINISH]\n"
                 "       hostile_peers flood tcp|udp ADDRESS PORT SECONDS LENGTH COUNT\n";
    return 2;
}
