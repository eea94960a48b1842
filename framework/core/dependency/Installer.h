#pragma once

#include "framework/core/dependency/IBindingContainer.h"
#include "host/assets/Stored.h"

#include <string_view>

namespace Orvane::Dependency {

[[nodiscard]] inline std::string_view EnumNames(ModuleType) {
    return "Configurer Service Game";
}

/// An installer that is content, and so gets its settings from its file.
class Installer : public Host::Asset, public IInstaller {
public:
    explicit Installer(ModuleType type = ModuleType::Game) : m_type(type) {}

    /// Whether the global configurer, if it lists the installer, runs it.
    bool IsGlobal() const override { return m_isGlobal; }
    void SetIsGlobal(bool isGlobal) { m_isGlobal = isGlobal; }
    ModuleType Type() const override { return m_type; }
    void SetType(ModuleType type) { m_type = type; }
    /// Whether the asset is named after its class.
    [[nodiscard]] bool IsDefault() const;

    void Describe(Host::Fields& fields) override;

private:
    bool m_isGlobal = false;
    ModuleType m_type;
};

/// The base of the installers of the framework's services.
class ServiceInstaller : public Installer {
public:
    ServiceInstaller() : Installer(ModuleType::Service) {}
};

/// An installer that another one makes and installs.
class SubInstaller : public IInstaller {
public:
    bool IsGlobal() const override { return true; }
    ModuleType Type() const override { return m_type; }
    void SetType(ModuleType type) { m_type = type; }

private:
    ModuleType m_type = ModuleType::Configurer;
};

} // namespace Orvane::Dependency
