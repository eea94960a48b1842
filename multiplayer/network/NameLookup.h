#pragma once

#include "support/Mutex.h"

#include <sys/socket.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Network {

/// One address of a host, as the system gives it.
struct SocketAddress {
    sockaddr_storage Storage{};
    socklen_t Size = 0;
};

/// The host's addresses for sockets of that type, in the order the system gives them. Throws `SocketException` when
/// the host cannot be resolved. It may wait on the network for as long as the system's resolver takes.
[[nodiscard]] std::vector<SocketAddress> ResolveHost(const std::string& host, int port, int socketType);

/// The addresses of a host given as a numeric address, found without the network; none for a name. Throws
/// `SocketException` for an empty one, which names no host.
[[nodiscard]] std::optional<std::vector<SocketAddress>> ResolveNumeric(const std::string& host, int port,
                                                                       int socketType);

/// The numeric text of an address, without its port.
[[nodiscard]] std::string NumericHost(const SocketAddress& address);

/// A client's name look-ups, one at a time, on a thread of its own, so that the thread that asks never waits on the
/// network: it looks whether the answer has come, and gives up on it when it no longer wants it. A look-up that the
/// system never ends keeps its thread, which ends with it; nothing waits for it, not even the destructor. One asked
/// for meanwhile does not start another thread: for the same host and port it takes the answer of the one under way,
/// for another it begins once that one has ended.
class NameLookup {
public:
    using Resolver = std::function<std::vector<SocketAddress>(const std::string& host, int port)>;

    NameLookup() = default;
    NameLookup(const NameLookup&) = delete;
    NameLookup& operator=(const NameLookup&) = delete;
    /// Gives up what was asked for.
    ~NameLookup() { Cancel(); }

    /// Asks for the host's addresses, in place of whatever was asked for before.
    void Start(Resolver resolver, std::string host, int port);
    /// Gives up what was asked for; a look-up under way runs on to its end, and its answer goes to nobody.
    void Cancel();
    /// Whether something was asked for and not yet taken or given up.
    [[nodiscard]] bool Asked() const;
    /// Whether the answer to what was asked for has come, without waiting.
    [[nodiscard]] bool Ready() const;
    /// The answer, once ready: the addresses, or the look-up's `SocketException`. Nothing is asked for after it.
    [[nodiscard]] std::vector<SocketAddress> Take();
    /// Whether a look-up is under way, asked for or given up.
    [[nodiscard]] bool Busy() const;

private:
    struct Request {
        Resolver Resolve;
        std::string Host;
        int Port = 0;
    };
    struct State {
        mutable Support::Mutex Lock;
        std::optional<Request> Wanted GUARDED_BY(Lock);
        std::optional<std::vector<SocketAddress>> Addresses GUARDED_BY(Lock);
        std::exception_ptr Failure GUARDED_BY(Lock);
        bool Running GUARDED_BY(Lock) = false;
    };

    static void Work(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace Orvane::Network
