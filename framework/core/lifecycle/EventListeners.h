/*
 * Declares the callback interfaces for typed events: handlers, which react, and validators, which
 * may refuse. The variants differ in what accompanies the event: a state, a result, or a success
 * flag together with a result.
 */
#pragma once

#include "support/Object.h"

// What can be registered with an event processor. `T` is the event, `S` the state that is handed along with it, and
// `R` the result that validators write and handlers receive.
namespace Orvane::Lifecycle {

template <class T>
class IEventHandler : public virtual Support::Object {
public:
    virtual void Handle(const T& ev) = 0;
};

template <class S, class T = Support::Object>
class IStateEventHandler : public virtual Support::Object {
public:
    virtual void Handle(const S& state, const T& ev) = 0;
};

template <class T, class R>
class IResultEventHandler : public virtual Support::Object {
public:
    virtual void Handle(const T& ev, const R& result) = 0;
};

template <class S, class T, class R>
class IStateResultEventHandler : public virtual Support::Object {
public:
    virtual void Handle(const S& state, const T& ev, const R& result) = 0;
};

// Learns the verdict too: `EventProcessor` passes refused events on to its handlers as well, with
// `success` false and the result as the validators left it.
template <class T, class R>
class IValidatedEventHandler : public virtual Support::Object {
public:
    virtual void Handle(const T& ev, bool success, const R& result) = 0;
};

template <class S, class T, class R>
class IStateValidatedEventHandler : public virtual Support::Object {
public:
    virtual void Handle(const S& state, const T& ev, bool success, const R& result) = 0;
};

// Answers whether the event is accepted. In `EventProcessor`, false keeps the remaining validators
// from running.
template <class T, class R = void>
class IEventValidator : public virtual Support::Object {
public:
    virtual bool Validate(const T& ev, R& result) = 0;
};

// Needs its own specialisation, because C++ has no reference to `void` and the output parameter
// must therefore disappear.
template <class T>
class IEventValidator<T, void> : public virtual Support::Object {
public:
    virtual bool Validate(const T& ev) = 0;
};

template <class S, class T, class R = void>
class IStateEventValidator : public virtual Support::Object {
public:
    virtual bool Validate(const S& state, const T& ev, R& result) = 0;
};

template <class S, class T>
class IStateEventValidator<S, T, void> : public virtual Support::Object {
public:
    virtual bool Validate(const S& state, const T& ev) = 0;
};

} // namespace Orvane::Lifecycle
