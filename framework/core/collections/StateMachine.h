#pragma once

#include "support/Event.h"
#include "support/OrderedMap.h"

#include <concepts>
#include <memory>
#include <optional>
#include <typeindex>

namespace Orvane::Utils {

/// A state of a `StateMachine`. A change from A to B is told as A unload and B load when it is requested, and as A exit
/// and B enter when it happens.
class IState : public virtual Support::Object {
public:
    virtual void OnStateLoad() = 0;
    virtual void OnStateUnload() = 0;
    virtual void OnStateEnter() = 0;
    virtual void OnStateExit() = 0;
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
    /// A fresh state of the same class.
    [[nodiscard]] virtual std::shared_ptr<IState> Clone() const = 0;
};

/// States, registered as prototypes under a `StateType`, and the transitions between them.
/// A change is requested at any time, and takes effect in the `Update` by which its delay has passed.
template <class Transition, class StateType, class State = IState>
class StateMachine : public Support::IDisposable {
public:
    Support::Event<const StateType&> StateChanged;

    /// Null before the first switch and after `Dispose`.
    [[nodiscard]] const std::shared_ptr<State>& CurrentState() const { return m_current.state; }
    [[nodiscard]] const StateType& CurrentStateType() const { return m_current.type; }
    [[nodiscard]] const StateType& LastStateType() const { return m_lastType; }
    [[nodiscard]] bool IsInTransition() const { return m_next.state != nullptr; }

    void DefineState(const StateType& type, std::shared_ptr<State> prototype) {
        m_prototypes.Set(type, std::move(prototype));
    }
    /// Takes precedence over the same transition from any state.
    void DefineTransition(const StateType& from, const Transition& transition, const StateType& to) {
        m_stateTransitions[from].Set(transition, to);
    }
    void DefineTransition(const Transition& transition, const StateType& to) { m_transitions.Set(transition, to); }

    /// To a clone of the type's prototype. False when there is none.
    bool ChangeToState(const StateType& type, float delay = 0) {
        const auto* prototype = m_prototypes.Find(type);
        return prototype != nullptr &&
               ChangeToState(type, std::dynamic_pointer_cast<State>((*prototype)->Clone()), delay);
    }

    /// Replaces a pending change, whose state is not told.
    bool ChangeToState(const StateType& type, std::shared_ptr<State> state, float delay = 0) {
        Tell(m_current.state, &IState::OnStateUnload);
        m_delay = delay;
        m_next = {type, std::move(state)};
        Tell(m_next.state, &IState::OnStateLoad);
        return true;
    }

    /// False when the transition leads nowhere from the current state.
    bool ChangeToStateWithTransition(const Transition& transition, float delay = 0) {
        const Targets* fromHere = m_stateTransitions.Find(m_current.type);
        const Targets& targets = fromHere != nullptr && fromHere->Contains(transition) ? *fromHere : m_transitions;
        return targets.Contains(transition) && ChangeToState(targets.At(transition), delay);
    }

    void Update(float elapsed) {
        m_delay -= elapsed;
        if (m_delay <= 0 && IsInTransition()) {
            Switch();
        }
        Tell(m_current.state, &IState::Update);
    }

    void FixedUpdate() { Tell(m_current.state, &IState::FixedUpdate); }

    void Dispose() override {
        m_next.state = nullptr;
        const std::shared_ptr<State> last = std::exchange(m_current.state, nullptr);
        Tell(last, &IState::OnStateUnload);
        Tell(last, &IState::OnStateExit);
    }

private:
    using Targets = Support::OrderedMap<Transition, StateType>;

    struct Visit {
        StateType type{};
        std::shared_ptr<State> state;
    };

    /// Holds on to the state, which may replace itself meanwhile.
    static void Tell(std::shared_ptr<State> state, void (IState::*notification)()) {
        if (state) {
            (state.get()->*notification)();
        }
    }

    void Switch() {
        const Visit previous = std::exchange(m_current, std::exchange(m_next, {}));
        if (previous.state) {
            m_lastType = previous.type;
            previous.state->OnStateExit();
        }
        Tell(m_current.state, &IState::OnStateEnter);
        StateChanged.Raise(m_current.type);
    }

    Support::OrderedMap<StateType, std::shared_ptr<State>> m_prototypes;
    Support::OrderedMap<StateType, Targets> m_stateTransitions;
    Targets m_transitions;
    Visit m_current;
    Visit m_next;
    StateType m_lastType{};
    float m_delay = 0;
};

/// A state machine whose state types are the classes of its states.
template <class Transition, class State = IState>
class ClassStateMachine : public StateMachine<Transition, std::optional<std::type_index>, State> {
    using Base = StateMachine<Transition, std::optional<std::type_index>, State>;

public:
    using Base::ChangeToState;
    using Base::DefineState;
    using Base::DefineTransition;

    /// Under its own run-time class.
    void DefineState(const std::shared_ptr<State>& prototype) {
        const State& state = *prototype;
        DefineState(typeid(state), prototype);
    }
    template <std::derived_from<State> S>
    void DefineState(std::shared_ptr<State> prototype) {
        DefineState(typeid(S), std::move(prototype));
    }

    template <std::derived_from<State> From, std::derived_from<State> To>
    void DefineTransition(const Transition& transition) {
        DefineTransition(typeid(From), transition, typeid(To));
    }
    template <std::derived_from<State> To>
    void DefineTransition(const Transition& transition) {
        DefineTransition(transition, typeid(To));
    }

    template <std::derived_from<State> S>
    bool ChangeToState(float delay = 0) {
        return ChangeToState(typeid(S), delay);
    }
    template <std::derived_from<State> S>
    bool ChangeToState(std::shared_ptr<S> state, float delay = 0) {
        return ChangeToState(typeid(S), std::move(state), delay);
    }
};

} // namespace Orvane::Utils
