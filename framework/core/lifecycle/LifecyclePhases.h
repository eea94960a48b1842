#pragma once

#include "framework/core/lifecycle/LifecycleComponents.h"
#include "support/Algorithms.h"

#include <vector>

// The components of each phase of a `LifecycleController`, and how far the phase has come.
// Any call into a component may dispose of the controller, which empties the lists.
namespace Orvane::Lifecycle::Detail {

/// The borrowed components of one role, each once, in the order of registration.
template <class Role>
class ComponentList {
public:
    void Register(Role* component) {
        if (component != nullptr && IndexOf(*component) < 0) {
            m_components.emplace_back(component);
        }
    }
    void Clear() { m_components.clear(); }

    [[nodiscard]] int Count() const { return Support::Count(m_components); }
    /// Null for one that has been destroyed.
    [[nodiscard]] Role* At(int index) const { return m_components[index].Get(); }
    [[nodiscard]] int IndexOf(const Support::Object& component) const {
        const auto* role = dynamic_cast<const Role*>(&component);
        return role != nullptr ? Support::IndexOf(m_components, role) : -1;
    }

    /// Includes those that are registered meanwhile.
    void ForEach(auto call) const {
        for (int i = 0; i < Count(); ++i) {
            if (Role* component = At(i)) {
                const auto pin = component->Pin();
                call(*component);
            }
        }
    }

private:
    std::vector<Support::Ref<Role>> m_components;
};

/// A phase that goes through its components from the first. That one counts as executed from the outset.
template <class Role>
class ForwardPhase : public ComponentList<Role> {
public:
    [[nodiscard]] bool HasExecuted(const Support::Object& component) const {
        const int index = this->IndexOf(component);
        return index >= 0 && index <= m_position;
    }

protected:
    int m_position = 0;
};

class SetupPhase : public ForwardPhase<ISetupComponent> {
public:
    void Reset();
    void Step();
    [[nodiscard]] bool Finished() const { return m_position >= Count(); }

private:
    Support::Coroutine m_routine;
};

class StartPhase : public ForwardPhase<IStartComponent> {
public:
    void Run();
};

class UpdatePhase : public ForwardPhase<IUpdateComponent> {
public:
    void Reset() { m_position = 0; }
    void Update(float dt);
};

/// Goes through its components from the last.
class TeardownPhase : public ComponentList<ITeardownComponent> {
public:
    void Reset();
    void Step();
    [[nodiscard]] bool Finished() const { return m_position < 0; }
    [[nodiscard]] bool HasExecuted(const Support::Object& component) const { return m_begun.IndexOf(component) >= 0; }

private:
    int m_position = 0;
    Support::Coroutine m_routine;
    ComponentList<ITeardownComponent> m_begun;
};

/// Asks every component to cancel and, when all have answered, tells the listeners whether all succeeded.
class CancelPhase : public ICancelListener {
public:
    explicit CancelPhase(ICancelListener& lastListener) : m_lastListener(lastListener) {}

    ComponentList<ICancelComponent> components;
    ComponentList<ICancelListener> listeners;

    void Reset() { m_started = false; }
    void Run();
    void OnCancelled(bool successful) override;
    [[nodiscard]] bool HasExecuted(const Support::Object& component) const {
        return m_started && components.IndexOf(component) >= 0;
    }

private:
    void CheckFinished();

    ICancelListener& m_lastListener;
    bool m_started = false;
    int m_answers = 0;
    int m_successes = 0;
};

} // namespace Orvane::Lifecycle::Detail
