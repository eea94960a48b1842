#include "framework/core/dependency/HostComponentBinding.h"

#include "framework/core/dependency/IDependencyGraphBuilder.h"
#include "support/Format.h"

#include <utility>

namespace Orvane::Dependency {

void HostComponentBindingBase::OnAdded(IDependencyGraphBuilder& graphBuilder) {
    m_graphBuilder = &graphBuilder;
    graphBuilder.Bind(m_key.Type, m_key.Type, m_key.Tag);
}

Instance HostComponentBindingBase::Resolve(IResolutionContainer& container) {
    m_graphBuilder->StartCreation(m_key.Type, m_key.Tag);
    if (!m_component) {
        if (const auto object = container.Resolve<Host::SceneObject>(); object && !object->IsExpired()) {
            m_component = AddTo(*object);
        }
    }
    const Instance instance = Instance::Of<Host::Component>(Support::Shared(m_component.Get()));
    m_graphBuilder->Resolve(m_key.Type, m_key.Tag);
    m_graphBuilder->Finalize(m_key.Type, instance);
    return instance;
}

void HostComponentBindingBase::OnResolved(IResolutionContainer& container, const Instance& instance) {
    if (m_component && m_setup) {
        m_graphBuilder->StartSetup(m_key.Type, m_key.Tag);
        std::exchange(m_setup, nullptr)(container, instance);
    }
}

void HostComponentBindingBase::Dispose() {
    if (Host::Component* component = std::exchange(m_component, nullptr).Get()) {
        Host::Destroy(component);
    }
}

std::string HostComponentBindingBase::ToString() const {
    return Support::Format("[HostComponentBinding {0}]", m_key.Type.FullName());
}

} // namespace Orvane::Dependency
