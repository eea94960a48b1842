#pragma once

#include "framework/core/scheduling/ICoroutineRunner.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "support/Exceptions.h"

#include <memory>
#include <vector>

namespace Orvane::Utils {

/// Steps its routines once an update, the newest first. It understands `NextFrame` and nested routines only.
class UpdateCoroutineRunner : public ICoroutineRunner, public IUpdateable {
public:
    struct InvalidYieldStatementException : Support::Exception {
        using Exception::Exception;
    };

    /// Without a scheduler, the owner calls `Update`.
    explicit UpdateCoroutineRunner(IUpdateScheduler* scheduler = nullptr);

    /// The first step comes with the next update.
    Support::Coroutine StartCoroutine(Support::Coroutine routine) override;
    /// A nested routine that it was waiting for runs on.
    void StopCoroutine(const Support::Coroutine& routine) override;
    void Update() override;

private:
    struct CoroutineNode {
        Support::Coroutine routine;
        std::shared_ptr<CoroutineNode> waitFor;
        bool finished = false;
        bool stopped = false;
    };

    void Follow(CoroutineNode& node, const Support::Yield& yielded);

    /// The oldest first.
    std::vector<std::shared_ptr<CoroutineNode>> m_nodes;
};

/// Runs a routine to its end at once, ignoring whatever it yields.
class ImmediateCoroutineRunner : public ICoroutineRunner {
public:
    Support::Coroutine StartCoroutine(Support::Coroutine routine) override;
    void StopCoroutine(const Support::Coroutine&) override {}
};

} // namespace Orvane::Utils
