#pragma once

#include "framework/core/dependency/Binding.h"
#include "host/scene/SceneObject.h"

namespace Orvane::Dependency {

/// The part of a `HostComponentBinding` that does not depend on the component's class.
class HostComponentBindingBase : public IBinding {
public:
    void OnAdded(IDependencyGraphBuilder& graphBuilder) override;
    /// Null when there is no service scene object.
    Instance Resolve(IResolutionContainer& container) override;
    void OnResolved(IResolutionContainer& container, const Instance& instance) override;
    /// Destroys the component.
    void Dispose() override;

    [[nodiscard]] std::string ToString() const;

protected:
    explicit HostComponentBindingBase(BindingKey key) : m_key(std::move(key)) {}

    void SetSetup(Detail::InstanceAction setup) { m_setup = std::move(setup); }

private:
    virtual Host::Component& AddTo(Host::SceneObject& object) = 0;

    BindingKey m_key;
    Host::Ref<Host::Component> m_component;
    Detail::InstanceAction m_setup;
    IDependencyGraphBuilder* m_graphBuilder = nullptr;
};

/// Binds a component of the class `F` that lives on the service scene object.
template <class F>
class HostComponentBinding : public HostComponentBindingBase {
public:
    explicit HostComponentBinding(BindingTag tag) : HostComponentBindingBase(BindingKey::Create<F>(std::move(tag))) {}

    /// `setup(container, F&)` runs once, when the outermost resolution has ended.
    template <class Function>
    HostComponentBinding& WithSetup(Function setup) {
        SetSetup(Detail::EraseAction<F>(std::move(setup)));
        return *this;
    }

private:
    Host::Component& AddTo(Host::SceneObject& object) override { return object.AddComponent<F>(); }
};

} // namespace Orvane::Dependency
