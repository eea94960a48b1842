#include "framework/core/dependency/Decorator.h"

#include "framework/core/dependency/IBindingContainer.h"
#include "support/Exceptions.h"
#include "support/Format.h"

namespace Orvane::Dependency {

Instance DecoratorBase::Decorate(IResolutionContainer& container, const Instance& instance) {
    if (!m_method) {
        throw Support::InvalidOperationException(ToString() + " was never given a method.");
    }
    return m_method(container, instance);
}

std::string DecoratorBase::ToString() const {
    return Support::Format("[Decorator {0} -> {1}]", m_fromKey.ToString(), m_toKey.ToString());
}

void DecoratorBase::SetMethod(BindingKey target, Method method) {
    m_toKey = std::move(target);
    m_method = std::move(method);
    m_container.AddDecoratorLookup(*this, m_fromKey, m_toKey);
}

} // namespace Orvane::Dependency
