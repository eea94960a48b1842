#include "support/Event.h"

#include <algorithm>
#include <cstring>

namespace Support {
namespace Detail {

bool HandlerList::HasHandlers() const {
    return m_handlers && std::ranges::any_of(*m_handlers, [](const Handler& h) { return h.life.IsAlive(); });
}

void HandlerList::Append(const Handler& handler) {
    auto& handlers = Writable();
    // Sweeping only when the list is about to grow keeps subscribing amortised constant.
    if (handlers.size() == handlers.capacity()) {
        std::erase_if(handlers, [](const Handler& h) { return !h.life.IsAlive(); });
    }
    handlers.push_back(handler);
}

void HandlerList::RemoveLast(const Handler& handler) {
    for (std::size_t i = m_handlers ? m_handlers->size() : 0; i-- > 0;) {
        const Handler& other = (*m_handlers)[i];
        // The bytes of the method are compared at once; comparing the arrays would go byte by byte.
        if (other.life == handler.life && other.receiver == handler.receiver &&
            std::memcmp(other.method.data(), handler.method.data(), sizeof handler.method) == 0) {
            auto& handlers = Writable();
            handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

std::vector<HandlerList::Handler>& HandlerList::Writable() {
    if (!m_handlers) {
        m_handlers = std::make_shared<std::vector<Handler>>();
    } else if (m_handlers.use_count() > 1) {
        m_handlers = std::make_shared<std::vector<Handler>>(*m_handlers);
    }
    return *m_handlers;
}

} // namespace Detail

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        m_closure = std::move(other.m_closure);
    }
    return *this;
}

void Subscription::Reset() {
    if (const auto closure = std::move(m_closure)) {
        closure->Expire();
    }
}

} // namespace Support
