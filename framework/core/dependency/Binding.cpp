#include "framework/core/dependency/Binding.h"

#include "framework/core/dependency/IBindingContainer.h"
#include "framework/core/dependency/IDependencyGraphBuilder.h"
#include "support/Exceptions.h"
#include "support/Format.h"

#include <array>
#include <utility>

namespace Orvane::Dependency {

BindingBase::BindingBase(IBindingContainer& container, BindingKey key, TypeCheck check)
    : m_container(container), m_fromKey(std::move(key)), m_check(check) {}

Instance BindingBase::Resolve(IResolutionContainer& container) {
    switch (m_resolution) {
    case ResolutionType::Single:
    case ResolutionType::Method: return Create(container);
    case ResolutionType::Lookup:
    case ResolutionType::Getter: return Follow(container);
    case ResolutionType::Instance:
        m_graphBuilder->Resolve(m_toKey.Type, m_toKey.Tag);
        return std::exchange(m_instance, {});
    }
    return {};
}

Instance BindingBase::Create(IResolutionContainer& container) {
    if (!m_method) {
        throw Support::InvalidOperationException(m_fromKey.ToString() + " was never bound to anything.");
    }
    m_graphBuilder->StartCreation(m_fromKey.Type, m_toKey.Tag);
    m_graphBuilder->StartCreation(m_toKey.Type, m_toKey.Tag);
    Instance instance = m_method(container);
    m_graphBuilder->Resolve(m_toKey.Type, m_toKey.Tag);
    m_graphBuilder->Finalize(m_toKey.Type, instance);
    m_graphBuilder->Finalize(m_fromKey.Type, instance);
    return instance;
}

Instance BindingBase::Follow(IResolutionContainer& container) {
    m_graphBuilder->StartCreation(m_fromKey.Type, m_toKey.Tag);
    Instance instance = container.Resolve(m_toKey, {});
    if (m_resolution == ResolutionType::Getter) {
        instance = m_getter(instance);
    }
    m_check(instance);
    m_graphBuilder->Resolve(m_toKey.Type, m_toKey.Tag);
    m_graphBuilder->Finalize(m_fromKey.Type, instance);
    return instance;
}

void BindingBase::OnResolved(IResolutionContainer& container, const Instance& instance) {
    if (instance && m_setup) {
        m_graphBuilder->StartSetup(m_toKey.Type, m_toKey.Tag);
        std::exchange(m_setup, nullptr)(container, instance);
    }
}

void BindingBase::Dispose() {
    if (const auto disposable = std::exchange(m_instance, {}).TryAs<Support::IDisposable>()) {
        disposable->Dispose();
    }
}

std::string BindingBase::ToString() const {
    constexpr std::array kNames{"Single", "Instance", "Lookup", "Method", "Getter"};
    return Support::Format("[Binding {0} -> {1} -> {2}]", m_fromKey.ToString(),
                           kNames[static_cast<std::size_t>(m_resolution)], m_toKey.ToString());
}

void BindingBase::SetFactory(ResolutionType resolution, TypeId type, Factory factory, Detail::InstanceAction setup) {
    m_method = std::move(factory);
    m_setup = std::move(setup);
    SetTarget(resolution, {type});
}

void BindingBase::SetInstance(TypeId type, Instance instance) {
    m_instance = std::move(instance);
    SetTarget(ResolutionType::Instance, {type});
}

void BindingBase::SetLookup(BindingKey target) {
    m_container.AddLookup(m_fromKey, target);
    SetTarget(ResolutionType::Lookup, std::move(target));
}

void BindingBase::SetGetter(BindingKey target, Getter getter) {
    m_getter = std::move(getter);
    SetTarget(ResolutionType::Getter, std::move(target));
}

void BindingBase::BindLookupToThis(TypeId type, TypeCheck check) {
    const auto lookup = std::make_shared<BindingBase>(m_container, BindingKey{type}, check);
    m_container.AddBinding(lookup, {type}, NormalBindingPriority);
    lookup->SetLookup(m_fromKey);
}

void BindingBase::SetTarget(ResolutionType resolution, BindingKey target) {
    m_resolution = resolution;
    m_toKey = std::move(target);
    if (resolution == ResolutionType::Lookup || resolution == ResolutionType::Getter) {
        m_graphBuilder->Alias(m_fromKey.Type, m_fromKey.Tag, m_toKey.Type, m_toKey.Tag);
    } else {
        m_graphBuilder->Bind(m_fromKey.Type, m_toKey.Type, m_fromKey.Tag);
    }
}

} // namespace Orvane::Dependency
