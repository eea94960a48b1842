#include "framework/core/dependency/Instance.h"

#include "support/Exceptions.h"

namespace Orvane::Dependency {

void Instance::ThrowInvalidCast(TypeId wanted) {
    throw Support::InvalidCastException("The resolved instance is not a " + wanted.FullName() + ".");
}

} // namespace Orvane::Dependency
