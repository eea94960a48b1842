#include "support/Coroutine.h"

#include "support/Algorithms.h"
#include "support/Exceptions.h"
#include "support/Recycling.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace Support {

struct Coroutine::State {
    /// Null once the frame is destroyed.
    std::coroutine_handle<promise_type> frame;
    /// Where the frame was placed, and the size of the whole allocation.
    void* frameMemory = nullptr;
    std::size_t blockSize = 0;
    int handles = 0;
    bool running = false;
    bool done = false;

    [[nodiscard]] bool IsOrphaned() const {
        const promise_type& promise = frame.promise();
        return promise.m_owner != nullptr && !promise.m_ownerLife.IsAlive();
    }

    /// Destroys the frame. A state with no handles left goes with it.
    void Release() {
        done = true;
        if (const auto released = std::exchange(frame, nullptr)) {
            released.destroy();
        }
    }

    /// The state keeps the frame aligned as `new` would.
    static constexpr std::size_t HeaderSize() {
        constexpr std::size_t alignment = alignof(std::max_align_t);
        return (sizeof(State) + alignment - 1) / alignment * alignment;
    }

    static State* Of(void* frameMemory) {
        return std::launder(reinterpret_cast<State*>(static_cast<std::byte*>(frameMemory) - HeaderSize()));
    }

    static void Free(State* state) {
        const std::size_t size = state->blockSize;
        state->~State();
        Recycling::Free(state, size);
    }
};

void* Coroutine::promise_type::operator new(std::size_t frameSize) {
    void* block = Recycling::Allocate(State::HeaderSize() + frameSize);
    auto* state = new (block) State();
    state->frameMemory = static_cast<std::byte*>(block) + State::HeaderSize();
    state->blockSize = State::HeaderSize() + frameSize;
    return state->frameMemory;
}

void Coroutine::promise_type::operator delete(void* frame, std::size_t) noexcept {
    if (State* state = State::Of(frame); state->handles == 0) {
        State::Free(state);
    }
}

Coroutine::Coroutine(std::coroutine_handle<promise_type> frame) : m_state(State::Of(frame.address())) {
    // The state is found in front of the frame, which holds only where the frame starts at its allocation.
    if (m_state->frameMemory != frame.address()) {
        std::abort();
    }
    m_state->frame = frame;
    m_state->handles = 1;
}

Coroutine::Coroutine(const Coroutine& other) noexcept : m_state(other.m_state) {
    if (m_state != nullptr) {
        ++m_state->handles;
    }
}

Coroutine& Coroutine::operator=(const Coroutine& other) noexcept {
    Coroutine copy(other);
    std::swap(m_state, copy.m_state);
    return *this;
}

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    Coroutine taken(std::move(other));
    std::swap(m_state, taken.m_state);
    return *this;
}

void Coroutine::Drop() noexcept {
    State* state = std::exchange(m_state, nullptr);
    if (--state->handles > 0) {
        return;
    }
    if (state->frame) {
        // Destroying the frame gives the state back as well.
        state->Release();
    } else {
        State::Free(state);
    }
}

namespace {

const Yield kNothing;

} // namespace

bool Coroutine::Step() const {
    // The routine may drop the very handle through which it is stepped.
    const Coroutine self = *this;
    return self.Advance() != nullptr;
}

const Yield* Coroutine::Advance() const {
    State* state = m_state;
    if (state == nullptr || state->done) {
        return nullptr;
    }
    if (state->running) {
        throw InvalidOperationException("A routine cannot step itself.");
    }
    if (state->IsOrphaned()) {
        state->Release();
        return nullptr;
    }

    promise_type& promise = state->frame.promise();
    auto pin = promise.m_owner != nullptr ? promise.m_owner->Pin() : nullptr;
    state->running = true;
    state->frame.resume();
    state->running = false;
    if (!state->done && !state->frame.done()) {
        // The owner's destructor may stop the routine.
        pin.reset();
        if (state->done) {
            return nullptr;
        }
        return state->IsOrphaned() ? &kNothing : &promise.m_current;
    }

    const std::exception_ptr exception = promise.m_exception;
    state->Release();
    if (exception) {
        std::rethrow_exception(exception);
    }
    return nullptr;
}

const Yield& Coroutine::Current() const {
    return IsDone() ? kNothing : m_state->frame.promise().m_current;
}

bool Coroutine::Ask(const WaitUntil& until) const {
    if (IsDone()) {
        return true;
    }
    if (m_state->running) {
        throw InvalidOperationException("A routine cannot ask its own condition.");
    }
    // The condition may drop the very handle through which it is asked, or the last reference to the owner.
    const Coroutine self = *this;
    State* state = self.m_state;
    const promise_type& promise = state->frame.promise();
    const auto pin = promise.m_owner != nullptr ? promise.m_owner->Pin() : nullptr;
    state->running = true;
    const ScopeExit finish([state] {
        state->running = false;
        if (state->done) {
            state->Release();
        }
    });
    return until.condition() || state->done;
}

void Coroutine::Stop() const {
    if (m_state == nullptr) {
        return;
    }
    const Coroutine self = *this;
    self.m_state->done = true;
    if (!self.m_state->running) {
        self.m_state->Release();
    }
}

Coroutine::Hold::Hold(const Coroutine& routine) : m_routine(routine) {
    State* state = m_routine.m_state;
    if (state != nullptr && !state->done && !state->running) {
        state->running = true;
        m_marked = true;
    }
}

Coroutine::Hold::~Hold() {
    State* state = m_routine.m_state;
    if (m_marked) {
        state->running = false;
        if (state->done) {
            state->Release();
        }
    }
}

Yield Coroutine::Relay(std::span<const Coroutine> nested) {
    const Yield& paused = nested.back().Current();
    const auto* until = std::get_if<WaitUntil>(&paused);
    if (until == nullptr) {
        return paused;
    }
    return WaitUntil{[nested, until] {
        // The condition may drop the handles in `nested`.
        const Coroutine waiting = nested.back();
        if (std::get_if<WaitUntil>(&waiting.Current()) != until) {
            return true;
        }
        return Keeping(nested.first(nested.size() - 1), [&] { return waiting.Ask(*until); });
    }};
}

bool Coroutine::IsDone() const {
    return m_state == nullptr || m_state->done || m_state->IsOrphaned();
}

} // namespace Support
