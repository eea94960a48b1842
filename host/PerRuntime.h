#pragma once

#include <cstddef>
#include <memory>

namespace Host {

namespace Detail {
std::size_t NewStateSlot();
void* FindState(std::size_t slot);
void* AddState(std::size_t slot, std::shared_ptr<void> state);
} // namespace Detail

/// Whether this thread has a `Runtime`, for code that also works without one.
[[nodiscard]] bool HasRuntime();

/// The one T of the current `Runtime`, in place of a static variable: it is made on first use and destroyed with the
/// runtime, after the scenes, so that no state leaks from one test into the next. Main thread only.
template <class T>
[[nodiscard]] T& PerRuntime() {
    static const std::size_t slot = Detail::NewStateSlot();
    void* state = Detail::FindState(slot);
    return *static_cast<T*>(state != nullptr ? state : Detail::AddState(slot, std::make_shared<T>()));
}

} // namespace Host
