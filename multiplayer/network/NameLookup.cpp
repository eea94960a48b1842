/*
 * Turns hosts into socket addresses, either on the calling thread or on a detached worker. The
 * worker and the NameLookup share one state, guarded by its lock, and the worker's own shared
 * pointer keeps that state alive after the NameLookup is gone. A caller uses Start, polls Ready
 * and then calls Take.
 */
#include "multiplayer/network/NameLookup.h"

#include "multiplayer/network/SocketException.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cstring>
#include <thread>
#include <utility>

namespace Orvane::Network {

namespace {

std::vector<SocketAddress> Lookup(const std::string& host, int port, int socketType, int flags) {
    addrinfo hints{};
    // The family is left open, so a host can yield both IPv4 and IPv6 addresses.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = socketType;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    // getaddrinfo returns its error code directly, which is why the text comes from gai_strerror
    // and not from errno.
    if (const int code = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); code != 0) {
        throw SocketException(code, "Cannot resolve " + host + ": " + gai_strerror(code));
    }
    std::vector<SocketAddress> addresses;
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        // An entry too large for the storage is skipped, which keeps the copy below within bounds.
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
    // Only the success of the parse counts. The buffer has the size of an IPv6 address, so the
    // shorter IPv4 form fits too.
    in6_addr parsed{};
    if (inet_pton(AF_INET, host.c_str(), &parsed) != 1 && inet_pton(AF_INET6, host.c_str(), &parsed) != 1) {
        return std::nullopt;
    }
    return Lookup(host, port, socketType, AI_NUMERICHOST);
}

std::string NumericHost(const SocketAddress& address) {
    // The longest IPv6 text fits with its terminator. For another address family the buffer stays
    // zeroed and the result is empty.
    char text[INET6_ADDRSTRLEN] = {};
    const auto* generic = reinterpret_cast<const sockaddr*>(&address.Storage);
    if (generic->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(generic)->sin_addr, text, sizeof text);
    } else if (generic->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(generic)->sin6_addr, text, sizeof text);
    }
    return text;
}

void NameLookup::Start(Resolver resolver, std::string host, int port) {
    Support::MutexLock lock(m_state->Lock);
    m_state->Wanted = Request{std::move(resolver), std::move(host), port};
    // An earlier answer must go, or Ready would report it for the new request.
    m_state->Addresses.reset();
    m_state->Failure = nullptr;
    // A running worker checks Wanted again before it ends, so it picks up this request without a
    // second thread.
    if (!m_state->Running) {
        m_state->Running = true;
        std::thread(&NameLookup::Work, m_state).detach();
    }
}

void NameLookup::Work(const std::shared_ptr<State>& state) {
    Support::MutexLock lock(state->Lock);
    while (state->Wanted && !state->Addresses && !state->Failure) {
        // A copy is needed, since Start or Cancel may replace or clear Wanted while the lock is
        // released.
        const Request request = *state->Wanted;
        // The look-up can take long; holding the lock here would block Ready and Cancel meanwhile.
        lock.Unlock();
        std::optional<std::vector<SocketAddress>> addresses;
        std::exception_ptr failure;
        try {
            addresses = request.Resolve(request.Host, request.Port);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.Lock();
        // An answer for what is no longer asked for goes to nobody; what is asked for instead is looked up next.
        if (state->Wanted && state->Wanted->Host == request.Host && state->Wanted->Port == request.Port) {
            // If B replaces A during A's look-up, A's result is dropped and the loop goes on with
            // B. The resolver is not compared, just host and port.
            state->Addresses = std::move(addresses);
            state->Failure = failure;
        }
    }
    // This is cleared under the same lock as the last loop test, so a request cannot slip in
    // between and be left without a worker.
    state->Running = false;
}

void NameLookup::Cancel() {
    Support::MutexLock lock(m_state->Lock);
    m_state->Wanted.reset();
    m_state->Addresses.reset();
    m_state->Failure = nullptr;
}

bool NameLookup::Asked() const {
    Support::MutexLock lock(m_state->Lock);
    return m_state->Wanted.has_value();
}

bool NameLookup::Ready() const {
    Support::MutexLock lock(m_state->Lock);
    return m_state->Wanted && (m_state->Addresses || m_state->Failure);
}

std::vector<SocketAddress> NameLookup::Take() {
    Support::MutexLock lock(m_state->Lock);
    auto addresses = std::exchange(m_state->Addresses, std::nullopt);
    const auto failure = std::exchange(m_state->Failure, nullptr);
    // Calling this before Ready drops the request and returns an empty list.
    m_state->Wanted.reset();
    lock.Unlock();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return addresses ? std::move(*addresses) : std::vector<SocketAddress>{};
}

bool NameLookup::Busy() const {
    Support::MutexLock lock(m_state->Lock);
    return m_state->Running;
}

} // namespace Orvane::Network
