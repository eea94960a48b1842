#pragma once

#include <exception>
#include <utility>

namespace Orvane::Network {

/// For steps that must all run though one of them throws, as the handlers of one batch of events: keeps the first
/// exception, to be rethrown once they are done.
class FirstException {
public:
    template <class Step>
    void Run(Step&& step) {
        try {
            std::forward<Step>(step)();
        } catch (...) {
            if (!m_first) {
                m_first = std::current_exception();
            }
        }
    }

    /// Rethrows the first exception kept, if any, and forgets it.
    void Rethrow() {
        if (const auto first = std::exchange(m_first, nullptr)) {
            std::rethrow_exception(first);
        }
    }

private:
    std::exception_ptr m_first;
};

} // namespace Orvane::Network
