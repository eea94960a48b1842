#pragma once

#include "framework/core/lifecycle/LifecyclePhases.h"
#include "framework/core/scheduling/IUpdateScheduler.h"

namespace Orvane::Lifecycle {

enum class PhaseType { Stopped, Setup, Start, Update, Teardown, Cleanup, Cancel };

/// Drives components, which it does not own, through one long operation: set-up routines one after another, a start
/// step, an update every frame, tear-down routines in reverse order, and the clean-up of `Dispose`.
class ILifecycleController : public Utils::IDeltaUpdateable,
                             public Support::IDisposable,
                             public ICancelListener,
                             public IErrorHandler {
public:
    /// Enrols the component in every role whose interface it implements.
    template <class T>
    T* RegisterComponent(T* component) {
        RegisterRoles(component);
        return component;
    }

    /// Only while stopped.
    virtual void Start() = 0;
    /// Only during the set-up. When a component refuses, the rest of the set-up is skipped and the operation starts.
    virtual void Cancel() = 0;
    /// Only during the update phase.
    virtual void Teardown() = 0;

protected:
    virtual void RegisterRoles(Support::Object* component) = 0;
};

/// A reported error goes to the error handlers and then disposes of the controller. `Cleanup` is final.
class LifecycleController : public ILifecycleController {
public:
    /// Without a scheduler, the owner calls `Update`.
    explicit LifecycleController(Utils::IUpdateScheduler* scheduler = nullptr) : m_scheduler(scheduler) {}
    LifecycleController(const LifecycleController&) = delete;

    /// Otherwise a cancelled controller is stopped, and can be started again.
    bool DisposeAfterCancel = true;

    [[nodiscard]] PhaseType Phase() const { return m_phase; }

    void RegisterSetupComponent(ISetupComponent* component) { m_setup.Register(component); }
    void RegisterStartComponent(IStartComponent* component) { m_start.Register(component); }
    void RegisterUpdateComponent(IUpdateComponent* component) { m_update.Register(component); }
    void RegisterTeardownComponent(ITeardownComponent* component) { m_teardown.Register(component); }
    void RegisterCleanupComponent(ICleanupComponent* component) { m_cleanup.Register(component); }
    void RegisterCancelComponent(ICancelComponent* component) { m_cancel.components.Register(component); }
    void RegisterCancelListener(ICancelListener* listener) { m_cancel.listeners.Register(listener); }
    void RegisterErrorDispatcher(IErrorDispatcher* dispatcher);
    void RegisterErrorHandler(IErrorHandler* handler) { m_errorHandlers.Register(handler); }

    void Start() override;
    void Cancel() override;
    void Teardown() override;
    void Update(float dt) override;
    void Dispose() override;
    void OnCancelled(bool successful) override;
    void OnError(const Base::Error& error) override;

private:
    void RegisterRoles(Support::Object* component) override;
    void Enter(PhaseType phase, PhaseType onlyFrom, const char* refusal);
    void MoveOn(PhaseType from, PhaseType to);
    void CleanUp(ICleanupComponent& component) const;
    void ForgetComponents();

    Support::Ref<Utils::IUpdateScheduler> m_scheduler;
    PhaseType m_phase = PhaseType::Stopped;
    Detail::SetupPhase m_setup;
    Detail::CancelPhase m_cancel{*this};
    Detail::StartPhase m_start;
    Detail::UpdatePhase m_update;
    Detail::TeardownPhase m_teardown;
    Detail::ComponentList<ICleanupComponent> m_cleanup;
    Detail::ComponentList<IErrorDispatcher> m_errorDispatchers;
    Detail::ComponentList<IErrorHandler> m_errorHandlers;
};

} // namespace Orvane::Lifecycle
