#pragma once

#include "framework/core/dependency/IResolutionContainer.h"

#include <unordered_map>

namespace Orvane::Dependency {

/// Initialises each `IInitializable` of a container once for every binding that yields it.
class InitializableManager {
public:
    explicit InitializableManager(IResolutionContainer& container) : m_container(container) {}

    /// Does what earlier calls have not done yet.
    void Initialize();

private:
    IResolutionContainer& m_container;
    /// The container keeps the instances alive, so no address comes up twice.
    std::unordered_map<const IInitializable*, int> m_initialized;
};

} // namespace Orvane::Dependency
