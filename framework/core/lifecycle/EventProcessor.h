/*
 * Dispatches a typed event first to validators and then to handlers, both looked up by event type.
 * Registrations change the live tables, while `Process` reads an immutable snapshot that is
 * renewed only at the outermost call, so listeners can edit registrations without upsetting the
 * running loops. A refusal ends the validation but not the dispatch: handlers still run and are
 * given the verdict. Listeners whose receiver is gone are skipped, and are swept out at the next
 * renewal.
 */
#pragma once

#include "framework/core/lifecycle/IEventProcessor.h"
#include "support/Algorithms.h"
#include "support/OrderedMap.h"

#include <algorithm>
#include <vector>

namespace Orvane::Lifecycle {

namespace Detail {

/// The handlers or the validators of a processor, by event type. Types and listeners stay in registration order.
template <class T, class Function>
class ListenerTable {
public:
    struct Entry {
        Support::ListenerKey key;
        Function function;
    };

    // A key counts once per type: adding it again keeps the first function and drops the new one.
    // An empty function adds no listener.
    void Add(std::type_index type, bool (*hasInstance)(const T&), Entry entry) {
        Group& group = m_groups[type];
        group.hasInstance = hasInstance;
        if (entry.function && std::ranges::find(group.entries, entry.key, &Entry::key) == group.entries.end()) {
            group.entries.push_back(std::move(entry));
        }
    }

    bool Remove(std::type_index type, const Support::ListenerKey& key) {
        Group* group = m_groups.Find(type);
        return group != nullptr && std::erase_if(group->entries, [&](const Entry& entry) { return entry.key == key; });
    }

    void RemoveAll(std::type_index type) { m_groups.Remove(type); }

    /// False when every listener still lives.
    bool RemoveDestroyed() {
        bool removed = false;
        for (auto& [type, group] : m_groups) {
            removed |= std::erase_if(group.entries, [](const Entry& entry) { return !entry.key.Receiver(); }) > 0;
        }
        return removed;
    }

    /// Visits the listeners of each type that the event counts as, until `visit` answers false.
    bool AllGroupsOf(const T& ev, bool derivedTypes, auto visit) const {
        // For a polymorphic event `typeid` gives the dynamic type, so only listeners of exactly
        // that class are visited. A type without a group counts as success.
        if (!derivedTypes) {
            const Group* group = m_groups.Find(typeid(ev));
            return group == nullptr || visit(group->entries);
        }
        // Groups are visited in the order in which their types were first registered, not from
        // base to derived.
        return std::all_of(m_groups.begin(), m_groups.end(), [&](const auto& typed) {
            return !typed.second.hasInstance(ev) || visit(typed.second.entries);
        });
    }

private:
    struct Group {
        bool (*hasInstance)(const T&) = nullptr;
        std::vector<Entry> entries;
    };

    Support::OrderedMap<std::type_index, Group> m_groups;
};

} // namespace Detail

/// The in-process dispatcher of typed events. It is re-entrant: listeners may process further events, and what they
/// register or unregister counts from the next outermost `Process` on. One processor can be a handler of another.
template <class T = Support::Object, class S = Support::Object*, class R = std::shared_ptr<Support::Object>>
class EventProcessor : public IEventProcessor<T, S, R>,
                       public IEventHandler<T>,
                       public IStateEventHandler<S, T>,
                       public Support::IDisposable {
    using Base = IEventProcessor<T, S, R>;

public:
    using Base::Process;
    using typename Base::Handler;
    using typename Base::Validator;

    /// Whether an event also reaches the listeners of its bases and interfaces.
    bool DerivedEventSupport = false;

    // Returns whether a living handler was called, not whether the event was accepted: a refused
    // event with one handler gives true, an accepted one without handlers gives false.
    bool Process(const S& state, const T& ev, R& result) override {
        // Nested calls keep the current snapshot: a handler added by a listener is not reached by
        // an event which that listener then processes.
        if (m_depth == 0) {
            RefreshSnapshot();
        }
        // A listener may dispose of this processor, or destroy it.
        const std::shared_ptr<const Tables> tables = m_snapshot;
        // Copied up front, because no member may be read once a listener has destroyed this
        // object. `Validate` and `Dispatch` are static for the same reason.
        const bool derivedTypes = DerivedEventSupport;
        ++m_depth;
        const Support::ScopeExit leave(Support::Weakly(this, [this] { --m_depth; }));

        result = R();
        // There is no snapshot before the first registration, nor in a nested call after a
        // listener has called `Dispose`.
        if (!tables) {
            return false;
        }
        const bool success = Validate(*tables, derivedTypes, state, ev, result);
        return Dispatch(*tables, derivedTypes, state, ev, success, result);
    }

    void Handle(const T& ev) override { Process(ev); }
    void Handle(const S& state, const T& ev) override { Process(state, ev); }

    /// Drops every registration. The processor stays usable.
    void Dispose() override {
        m_snapshot.reset();
        // The old tables are swapped out before they are destroyed, so a listener whose
        // destruction calls back in finds the live ones already empty. `Edit` marks the change,
        // and the next outermost `Process` takes an empty snapshot.
        std::exchange(Edit(), {});
    }

private:
    using typename Base::EventType;

    struct Tables {
        Detail::ListenerTable<T, Validator> validators;
        Detail::ListenerTable<T, Handler> handlers;
    };

    void AddHandler(EventType type, const Support::ListenerKey& key, Handler handler) override {
        Edit().handlers.Add(type.id, type.hasInstance, {key, std::move(handler)});
    }
    bool RemoveHandler(std::type_index type, const Support::ListenerKey& key) override {
        return Edit().handlers.Remove(type, key);
    }
    void RemoveHandlers(std::type_index type) override { Edit().handlers.RemoveAll(type); }

    void AddValidator(EventType type, const Support::ListenerKey& key, Validator validator) override {
        Edit().validators.Add(type.id, type.hasInstance, {key, std::move(validator)});
    }
    bool RemoveValidator(std::type_index type, const Support::ListenerKey& key) override {
        return Edit().validators.Remove(type, key);
    }
    void RemoveValidators(std::type_index type) override { Edit().validators.RemoveAll(type); }

    Tables& Edit() {
        m_edited = true;
        return m_live;
    }

    void RefreshSnapshot() {
        m_edited |= m_live.validators.RemoveDestroyed();
        m_edited |= m_live.handlers.RemoveDestroyed();
        // The tables are copied only after a change, so repeated events share one snapshot.
        if (std::exchange(m_edited, false)) {
            m_snapshot = std::make_shared<const Tables>(m_live);
        }
    }

    static bool Validate(const Tables& tables, bool derivedTypes, const S& state, const T& ev, R& result) {
        return tables.validators.AllGroupsOf(ev, derivedTypes, [&](const auto& validators) {
            // The validators of one type build on each other's result, but each type starts
            // afresh. With several matching types, the result of the last group visited remains.
            result = R();
            return std::ranges::all_of(validators, [&](const auto& validator) {
                // A validator whose receiver is gone counts as agreeing.
                return !validator.key.Receiver() || validator.function(state, ev, result);
            });
        });
    }

    static bool Dispatch(const Tables& tables, bool derivedTypes, const S& state, const T& ev, bool success,
                         const R& result) {
        bool handled = false;
        tables.handlers.AllGroupsOf(ev, derivedTypes, [&](const auto& handlers) {
            for (const auto& handler : handlers) {
                // Tested right before the call, since an earlier handler may have destroyed this
                // receiver.
                if (handler.key.Receiver()) {
                    handled = true;
                    handler.function(state, ev, success, result);
                }
            }
            return true;
        });
        return handled;
    }

    Tables m_live;
    std::shared_ptr<const Tables> m_snapshot;
    bool m_edited = false;
    int m_depth = 0;
};

template <class S>
using StateEventProcessor = EventProcessor<Support::Object, S>;

} // namespace Orvane::Lifecycle
