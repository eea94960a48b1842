#include "multiplayer/network/NameLookup.h"

#include "multiplayer/network/SocketException.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cstring>
#include <thread>

namespace Orvane::Network {

namespace {

std::vector<SocketAddress> Lookup(const std::string& host, int port, int socketType, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = socketType;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    if (const int code = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); code != 0) {
        throw SocketException(code, "Cannot resolve " + host + ": " + gai_strerror(code));
    }
    std::vector<SocketAddress> addresses;
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        if (address->ai_addrlen <= sizeof(sockaddr_storage)) {
            SocketAddress& added = addresses.emplace_back();
            std::memcpy(&added.Storage, address->ai_addr, address->ai_addrlen);
            added.Size = address->ai_addrlen;
        }
    }
    freeaddrinfo(found);
    return addresses;
}

} // namespace

std::vector<SocketAddress> ResolveHost(const std::string& host, int port, int socketType) {
    return Lookup(host, port, socketType, 0);
}

std::optional<std::vector<SocketAddress>> ResolveNumeric(const std::string& host, int port, int socketType) {
    if (host.empty()) {
        throw SocketException(EAI_NONAME, "Cannot resolve an empty host name");
    }
    in6_addr parsed{};
    if (inet_pton(AF_INET, host.c_str(), &parsed) != 1 && inet_pton(AF_INET6, host.c_str(), &parsed) != 1) {
        return std::nullopt;
    }
    return Lookup(host, port, socketType, AI_NUMERICHOST);
}

std::string NumericHost(const SocketAddress& address) {
    char text[INET6_ADDRSTRLEN] = {};
    const auto* generic = reinterpret_cast<const sockaddr*>(&address.Storage);
    if (generic->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(generic)->sin_addr, text, sizeof text);
    } else if (generic->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(generic)->sin6_addr, text, sizeof text);
    }
    return text;
}

NameLookup::NameLookup(Resolver resolver, std::string host, int port) {
    std::packaged_task<std::vector<SocketAddress>()> task(
        [resolver = std::move(resolver), host = std::move(host), port] { return resolver(host, port); });
    m_answer = task.get_future();
    std::thread(std::move(task)).detach();
}

bool NameLookup::Ready() const {
    return m_answer.valid() && m_answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::vector<SocketAddress> NameLookup::Take() {
    return m_answer.get();
}

} // namespace Orvane::Network
