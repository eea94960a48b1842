/*
 * Passes the annotated members of an object through observers that compute their new values.
 * `MemberAttributeConfiguration::Apply` has the object list its members in an `AnnotatedMembers`,
 * then reads each value as a `std::any`, finds the observer for its annotation and writes the
 * result back. Observers are cloned from prototypes on first need and kept per annotation, so a
 * prototype must be added before the first `Apply` that depends on it. Typed observers derive from
 * `BaseMemberAttributeObserver`, which unwraps the `std::any` for them.
 */
#pragma once

#include "support/Algorithms.h"
#include "support/Exceptions.h"
#include "support/Format.h"
#include "support/Object.h"
#include "support/TypeName.h"

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace Orvane::Utils {

/// Computes the new value of members that carry an `Annotation`. A value has the declared type of its member.
template <class Annotation>
class IMemberAttributeObserver : public Support::IDisposable {
public:
    [[nodiscard]] virtual bool Supports(const std::any& value, const Annotation& annotation) const = 0;
    // Not const, so an observer may carry state from one call to the next.
    virtual std::any Apply(const std::any& value, const Annotation& annotation) = 0;
    [[nodiscard]] virtual std::shared_ptr<IMemberAttributeObserver> Clone() const = 0;
};

/// An observer of the members whose type is exactly `T`.
template <class T, class Annotation>
class BaseMemberAttributeObserver : public IMemberAttributeObserver<Annotation> {
public:
    [[nodiscard]] bool Supports(const std::any& value, const Annotation&) const override {
        // No conversions are considered: with `T` as `int`, a `long` or an enumeration is not
        // supported.
        return value.type() == typeid(T);
    }

    std::any Apply(const std::any& value, const Annotation& annotation) override {
        // Tested again because a configuration reuses an observer by annotation alone, without
        // asking `Supports` a second time.
        if (value.type() != typeid(T)) {
            throw Support::InvalidOperationException(
                Support::Format("Argument needs to be of type {0}", Support::FullTypeName(typeid(T))));
        }
        return ApplyType(std::any_cast<const T&>(value), annotation);
    }

    void Dispose() override {}

protected:
    virtual T ApplyType(const T& value, const Annotation& annotation) = 0;
};

/// The annotated members of one object, which lists them in `void Annotate(AnnotatedMembers<Annotation>&)`.
/// A member with several annotations is listed once for each.
template <class Annotation>
class AnnotatedMembers {
public:
    struct Member {
        Annotation annotation;
        std::function<std::any()> get;
        std::function<void(const std::any&)> set;
    };

    template <class Get, class Set>
    void Property(Get get, Set set, Annotation annotation) {
        // Goes in behind the earlier properties and ahead of the fields: after properties A and B
        // and field F, a new property C lands at index 2, which gives A, B, C, F.
        m_members.insert(m_members.begin() + m_propertyCount++, Bind(get, set, std::move(annotation)));
    }

    template <class T>
    void Field(T& field, Annotation annotation) {
        // Both functions refer to the field itself, so the list must not outlive the annotated
        // object.
        m_members.push_back(
            Bind([&field] { return field; }, [&field](const T& value) { field = value; }, std::move(annotation)));
    }

    /// The properties come before the fields.
    [[nodiscard]] const std::vector<Member>& All() const { return m_members; }

private:
    static Member Bind(auto get, auto set, Annotation annotation) {
        using T = std::decay_t<decltype(get())>;
        // The cast throws `std::bad_any_cast` unless the value has exactly the type that `get`
        // returns, so an observer cannot change the type of a member.
        return {std::move(annotation), get, [set](const std::any& value) { set(std::any_cast<const T&>(value)); }};
    }

    std::vector<Member> m_members;
    int m_propertyCount = 0;
};

/// Rewrites the annotated members of objects. Each distinct annotation gets its own clone of the first prototype that
/// supports it, and keeps that.
template <class Annotation>
class MemberAttributeConfiguration : public Support::IDisposable {
public:
    using Observer = std::shared_ptr<IMemberAttributeObserver<Annotation>>;

    explicit MemberAttributeConfiguration(std::vector<Observer> prototypes = {})
        : m_prototypes(std::move(prototypes)) {}

    // The order of adding matters, since the first prototype that supports a value wins: a
    // specific one belongs before a general one.
    void AddObserver(Observer observer) {
        if (!observer) {
            throw Support::ArgumentNullException("observer");
        }
        if (!Support::Contains(m_prototypes, observer)) {
            m_prototypes.push_back(std::move(observer));
        }
    }

    void Apply(auto& object) {
        AnnotatedMembers<Annotation> members;
        object.Annotate(members);
        // Each member is written before the next is read. An exception leaves the earlier members
        // rewritten and the later ones untouched.
        for (const auto& member : members.All()) {
            const std::any value = member.get();
            member.set(ObserverFor(value, member.annotation)->Apply(value, member.annotation));
        }
    }

    void Dispose() override {
        // The list is emptied before its entries are disposed, so a second call finds nothing left
        // to do.
        for (const Observer& prototype : std::exchange(m_prototypes, {})) {
            prototype->Dispose();
        }
        for (const auto& [annotation, observer] : std::exchange(m_observers, {})) {
            observer->Dispose();
        }
    }

private:
    Observer ObserverFor(const std::any& value, const Annotation& annotation) {
        // Needs only `==` from the annotation. The value's type plays no part here: equal
        // annotations on an `int` and a `float` member share the clone made for whichever came
        // first.
        for (const auto& [known, observer] : m_observers) {
            if (known == annotation) {
                return observer;
            }
        }
        for (const Observer& prototype : m_prototypes) {
            if (prototype->Supports(value, annotation)) {
                // Only clones are handed out, so applying one leaves the prototype free to serve
                // further annotations.
                return m_observers.emplace_back(annotation, prototype->Clone()).second;
            }
        }
        throw Support::InvalidOperationException(
            Support::Format("Could not find any way to manage object of type '{0}'.", Support::TypeName(value.type())));
    }

    std::vector<Observer> m_prototypes;
    std::vector<std::pair<Annotation, Observer>> m_observers;
};

} // namespace Orvane::Utils
