#pragma once

#include "support/Object.h"

#include <functional>
#include <string>

namespace Orvane::GameLoading {

/// One step of the game's start-up.
class ILoadingOperation : public virtual Support::Object {
public:
    /// From 0 to 1. Exactly 1 means finished.
    [[nodiscard]] virtual float Progress() const = 0;
    /// Shown in debug mode while the operation runs.
    [[nodiscard]] virtual std::string Message() const = 0;
    [[nodiscard]] virtual bool HasExpectedDuration() const = 0;
    /// In seconds. It is the operation's share of the progress bar.
    [[nodiscard]] virtual float ExpectedDuration() const = 0;
    /// Called again each time the loading restarts.
    virtual void Start() = 0;
};

/// An operation that its owner starts with a callback, and moves on by hand.
class LoadingOperation : public ILoadingOperation {
public:
    explicit LoadingOperation(float expectedDuration, std::function<void()> start = {})
        : m_expectedDuration(expectedDuration), m_start(std::move(start)) {}
    explicit LoadingOperation(std::function<void()> start = {}) : LoadingOperation(-1, std::move(start)) {}

    float Progress() const override { return m_progress; }
    void SetProgress(float progress) { m_progress = progress; }
    std::string Message() const override { return m_message; }
    void SetMessage(std::string message) { m_message = std::move(message); }
    bool HasExpectedDuration() const override { return m_expectedDuration >= 0; }
    float ExpectedDuration() const override { return m_expectedDuration; }

    void Start() override {
        if (m_start) {
            m_start();
        }
    }

    /// An empty message keeps the last one.
    void Update(float progress, std::string message = {}) {
        m_progress = progress;
        if (!message.empty()) {
            m_message = std::move(message);
        }
    }

    void Finish(std::string message = {}) { Update(1, std::move(message)); }

private:
    float m_progress = 0;
    std::string m_message;
    float m_expectedDuration;
    std::function<void()> m_start;
};

} // namespace Orvane::GameLoading
