#pragma once

#include "framework/core/dependency/Installer.h"

namespace Orvane::ScriptEvents {

/// Binds the `IScriptEventProcessor` and the parsers of scripts, and loads every bound `IScriptEventsBridge`.
class ScriptEventsInstaller : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;
};

} // namespace Orvane::ScriptEvents
