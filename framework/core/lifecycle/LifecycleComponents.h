#pragma once

#include "framework/core/base/Error.h"
#include "support/Coroutine.h"
#include "support/Object.h"

// The roles in which a component takes part in a `LifecycleController`. Routines advance one step a frame, whatever
// they yield.
namespace Orvane::Lifecycle {

class ISetupComponent : public virtual Support::Object {
public:
    virtual Support::Coroutine Setup() = 0;
};

class IStartComponent : public virtual Support::Object {
public:
    virtual void Start() = 0;
};

class IUpdateComponent : public virtual Support::Object {
public:
    /// In seconds of scaled game time.
    virtual void Update(float dt) = 0;
};

class ITeardownComponent : public virtual Support::Object {
public:
    virtual Support::Coroutine Teardown() = 0;
};

class ICleanupComponent : public virtual Support::Object {
public:
    virtual void Cleanup() = 0;
};

/// Cleaned up only if some phase has executed it.
class IExecutionCleanupComponent : public ICleanupComponent {};

class ICancelListener : public virtual Support::Object {
public:
    virtual void OnCancelled(bool successful) = 0;
};

class ICancelComponent : public virtual Support::Object {
public:
    /// Answers through the listener, at once or later.
    virtual void Cancel(Support::Ref<ICancelListener> listener) = 0;
};

class IErrorHandler : public virtual Support::Object {
public:
    virtual void OnError(const Base::Error& error) = 0;
};

/// Reports its errors to whatever handler is set.
class IErrorDispatcher : public virtual Support::Object {
public:
    [[nodiscard]] IErrorHandler* Handler() const { return m_handler.Get(); }
    void SetHandler(IErrorHandler* handler) { m_handler = handler; }

private:
    Support::Ref<IErrorHandler> m_handler;
};

} // namespace Orvane::Lifecycle
