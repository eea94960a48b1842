#pragma once

#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <future>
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

/// A name look-up on a thread of its own, so that the thread that asks never waits on the network: it looks whether
/// the answer has come, and gives up on it when it no longer wants it. A look-up that the system never ends keeps its
/// own thread only, which ends with the look-up; nothing waits for it, not even the destructor.
class NameLookup {
public:
    using Resolver = std::function<std::vector<SocketAddress>(const std::string& host, int port)>;

    NameLookup(Resolver resolver, std::string host, int port);

    /// Whether the answer has come, without waiting.
    [[nodiscard]] bool Ready() const;
    /// The answer, once ready: the addresses, or the look-up's `SocketException`.
    [[nodiscard]] std::vector<SocketAddress> Take();

private:
    std::future<std::vector<SocketAddress>> m_answer;
};

} // namespace Orvane::Network
