#pragma once

#include "framework/core/dependency/Instance.h"

#include <string>

namespace Orvane::Dependency {

namespace Graph {
class DependencyGraph;
}

/// A tag as the graph files it: no tag is the empty text.
class TagValue {
public:
    TagValue() = default;
    TagValue(const BindingTag& tag) : m_value(tag.ToString()) {}
    TagValue(const char* tag) : m_value(tag) {}

    [[nodiscard]] const std::string& ToString() const { return m_value; }
    bool operator==(const TagValue&) const = default;

private:
    std::string m_value;
};

/// A debugging recorder to which the container and its bindings report each of their steps.
class IDependencyGraphBuilder : public virtual Support::Object {
public:
    [[nodiscard]] virtual Graph::DependencyGraph* GetGraph() = 0;
    [[nodiscard]] virtual bool IsAvailable() const = 0;

    virtual void Bind(TypeId type, TypeId bind, const TagValue& tag) = 0;
    virtual void Alias(TypeId fromType, const BindingTag& fromTag, TypeId toType, const BindingTag& toTag) = 0;
    virtual void StartCreation(TypeId type, const TagValue& tag) = 0;
    virtual void StartSetup(TypeId type, const TagValue& tag) = 0;
    virtual void Finalize(TypeId type, const Instance& instance) = 0;
    virtual void Finalize(TypeId type) = 0;
    virtual void Resolve(TypeId type, const TagValue& tag) = 0;

    virtual void StartGlobalInstall() = 0;
    virtual void StartInstall() = 0;
    virtual void StartInitialization() = 0;
    virtual void EndPhase() = 0;
};

namespace Graph {

/// Records nothing.
class DependencyEmptyGraphBuilder : public IDependencyGraphBuilder {
public:
    DependencyGraph* GetGraph() override { return nullptr; }
    bool IsAvailable() const override { return false; }

    void Bind(TypeId, TypeId, const TagValue&) override {}
    void Alias(TypeId, const BindingTag&, TypeId, const BindingTag&) override {}
    void StartCreation(TypeId, const TagValue&) override {}
    void StartSetup(TypeId, const TagValue&) override {}
    void Finalize(TypeId, const Instance&) override {}
    void Finalize(TypeId) override {}
    void Resolve(TypeId, const TagValue&) override {}

    void StartGlobalInstall() override {}
    void StartInstall() override {}
    void StartInitialization() override {}
    void EndPhase() override {}
};

} // namespace Graph
} // namespace Orvane::Dependency
