#pragma once

#include <functional>
#include <memory>

namespace Orvane::Utils {

/// Calls a function when a count of steps reaches zero.
class StepCallback {
public:
    StepCallback(int count, std::function<void()> callback) : m_count(count), m_callback(std::move(callback)) {}

    [[nodiscard]] int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }
    void DoStep();

private:
    int m_count;
    std::function<void()> m_callback;
};

/// Joins several completions: the callback runs once `Ready` and every function given out by `Add` have been called.
/// Those functions may outlive the builder.
class StepCallbackBuilder {
public:
    explicit StepCallbackBuilder(std::function<void()> callback);

    [[nodiscard]] std::function<void()> Add();
    void Ready();

private:
    std::shared_ptr<StepCallback> m_stepCallback;
    bool m_ready = false;
};

} // namespace Orvane::Utils
