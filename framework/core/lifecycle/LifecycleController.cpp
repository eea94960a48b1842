#include "framework/core/lifecycle/LifecycleController.h"

#include "support/Exceptions.h"

namespace Orvane::Lifecycle {

void LifecycleController::RegisterRoles(Support::Object* component) {
    RegisterSetupComponent(dynamic_cast<ISetupComponent*>(component));
    RegisterStartComponent(dynamic_cast<IStartComponent*>(component));
    RegisterUpdateComponent(dynamic_cast<IUpdateComponent*>(component));
    RegisterTeardownComponent(dynamic_cast<ITeardownComponent*>(component));
    RegisterCleanupComponent(dynamic_cast<ICleanupComponent*>(component));
    RegisterCancelComponent(dynamic_cast<ICancelComponent*>(component));
    RegisterCancelListener(dynamic_cast<ICancelListener*>(component));
    RegisterErrorDispatcher(dynamic_cast<IErrorDispatcher*>(component));
    RegisterErrorHandler(dynamic_cast<IErrorHandler*>(component));
}

void LifecycleController::RegisterErrorDispatcher(IErrorDispatcher* dispatcher) {
    if (dispatcher != nullptr) {
        dispatcher->SetHandler(this);
        m_errorDispatchers.Register(dispatcher);
    }
}

void LifecycleController::Start() {
    Enter(PhaseType::Setup, PhaseType::Stopped, "Controller can only be started while stopped");
    m_setup.Reset();
    m_cancel.Reset();
    m_update.Reset();
    m_teardown.Reset();
    if (m_scheduler) {
        m_scheduler->Add(this, Utils::UpdateableTimeMode::GameTimeScaled, 0);
    }
}

void LifecycleController::Cancel() {
    Enter(PhaseType::Cancel, PhaseType::Setup, "Controller can only be cancelled during the setup phase.");
    m_cancel.Run();
}

void LifecycleController::Teardown() {
    Enter(PhaseType::Teardown, PhaseType::Update, "Controller can only be teared down during the update phase.");
}

void LifecycleController::Update(float dt) {
    switch (m_phase) {
    case PhaseType::Setup:
        m_setup.Step();
        if (m_setup.Finished()) {
            MoveOn(PhaseType::Setup, PhaseType::Start);
        }
        break;
    case PhaseType::Start:
        m_start.Run();
        MoveOn(PhaseType::Start, PhaseType::Update);
        break;
    case PhaseType::Update: m_update.Update(dt); break;
    case PhaseType::Teardown:
        m_teardown.Step();
        if (m_teardown.Finished()) {
            Dispose();
        }
        break;
    case PhaseType::Stopped:
    case PhaseType::Cleanup:
    case PhaseType::Cancel: break;
    }
}

void LifecycleController::Dispose() {
    if (std::exchange(m_phase, PhaseType::Cleanup) == PhaseType::Cleanup) {
        return;
    }
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
    m_cleanup.ForEach([this](ICleanupComponent& component) { CleanUp(component); });
    m_errorDispatchers.ForEach([](IErrorDispatcher& dispatcher) { dispatcher.SetHandler(nullptr); });
    ForgetComponents();
}

void LifecycleController::OnCancelled(bool successful) {
    if (m_phase == PhaseType::Cleanup) {
        return;
    }
    m_phase = successful ? PhaseType::Stopped : PhaseType::Start;
    if (successful && DisposeAfterCancel) {
        Dispose();
    }
}

void LifecycleController::OnError(const Base::Error& error) {
    m_errorHandlers.ForEach([&](IErrorHandler& handler) { handler.OnError(error); });
    Dispose();
}

void LifecycleController::Enter(PhaseType phase, PhaseType onlyFrom, const char* refusal) {
    if (m_phase != onlyFrom) {
        throw Support::InvalidOperationException(refusal);
    }
    m_phase = phase;
}

/// An error or a cancellation during the work of a phase has the last word.
void LifecycleController::MoveOn(PhaseType from, PhaseType to) {
    if (m_phase == from) {
        m_phase = to;
    }
}

void LifecycleController::CleanUp(ICleanupComponent& component) const {
    const bool executed = m_setup.HasExecuted(component) || m_cancel.HasExecuted(component) ||
                          m_start.HasExecuted(component) || m_update.HasExecuted(component) ||
                          m_teardown.HasExecuted(component);
    if (executed || dynamic_cast<IExecutionCleanupComponent*>(&component) == nullptr) {
        component.Cleanup();
    }
}

void LifecycleController::ForgetComponents() {
    m_errorDispatchers.Clear();
    m_errorHandlers.Clear();
    m_setup.Clear();
    m_start.Clear();
    m_update.Clear();
    m_cancel.components.Clear();
    m_cancel.listeners.Clear();
    m_teardown.Clear();
    m_cleanup.Clear();
}

} // namespace Orvane::Lifecycle
