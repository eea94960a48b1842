#pragma once

#include "support/Object.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class Fields;
}

namespace Orvane::Base {

enum class EnvironmentType { Production, PreProduction, QA, Localization, Development };

[[nodiscard]] inline std::string_view EnumNames(EnvironmentType) {
    return "Production PreProduction QA Localization Development";
}

/// A named base URL of the game's backend.
struct Environment {
    std::string Name;
    std::string Url;
    EnvironmentType Type = EnvironmentType::Production;

    void Describe(Host::Fields& fields);
    bool operator==(const Environment&) const = default;
};

/// Knows the names of the default environment and of the one that a developer chose. Empty means none.
class IBackendEnvironmentStorage : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::string Default() const = 0;
    [[nodiscard]] virtual std::string Selected() const = 0;
    virtual void SetSelected(const std::string& name) = 0;
};

/// Says which backend the game talks to.
class IBackendEnvironment : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::span<const Environment> Environments() const = 0;
    /// Environments discovered at run time.
    [[nodiscard]] virtual std::span<const Environment> DynEnvironments() const = 0;
    [[nodiscard]] virtual IBackendEnvironmentStorage& Storage() const = 0;

    /// The forced one, else the selected one, else the default, else an empty one.
    [[nodiscard]] virtual Environment GetEnvironment() const = 0;
    [[nodiscard]] virtual std::optional<Environment> GetEnvironment(std::string_view name) const = 0;

    [[nodiscard]] std::string GetUrl() const { return GetEnvironment().Url; }
    /// Empty for an unknown name.
    [[nodiscard]] std::string GetUrl(std::string_view name) const {
        return GetEnvironment(name).value_or(Environment()).Url;
    }
};

/// A fixed list of environments. It discovers none.
class BackendEnvironment : public IBackendEnvironment {
public:
    /// Of several with one name, the first counts.
    BackendEnvironment(std::span<const Environment> environments, std::shared_ptr<IBackendEnvironmentStorage> storage);

    std::span<const Environment> Environments() const override { return m_environments; }
    std::span<const Environment> DynEnvironments() const override { return {}; }
    IBackendEnvironmentStorage& Storage() const override { return *m_storage; }
    Environment GetEnvironment() const override;
    std::optional<Environment> GetEnvironment(std::string_view name) const override;

private:
    std::vector<Environment> m_environments;
    std::shared_ptr<IBackendEnvironmentStorage> m_storage;
};

/// One default for release builds and one for development builds. It keeps no selection.
class DefaultBackendEnvironmentStorage : public IBackendEnvironmentStorage {
public:
    DefaultBackendEnvironmentStorage(std::string productionName, std::string defaultName)
        : m_production(std::move(productionName)), m_default(std::move(defaultName)) {}

    std::string Default() const override;
    std::string Selected() const override { return {}; }
    void SetSelected(const std::string&) override {}

private:
    std::string m_production;
    std::string m_default;
};

/// Also keeps a selection in the device's preferences, in development builds only.
class PersistentBackendEnvironmentStorage : public DefaultBackendEnvironmentStorage {
public:
    static constexpr std::string_view SelectedBackendEnvPrefsKey = "vantor_selected_backend_environment";

    using DefaultBackendEnvironmentStorage::DefaultBackendEnvironmentStorage;

    std::string Selected() const override;
    void SetSelected(const std::string& name) override;
};

} // namespace Orvane::Base
