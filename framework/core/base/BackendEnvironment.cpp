/*
 * Works out which backend the game talks to, from a list of environments fixed at construction and
 * two names kept by a storage. A forced URL from the settings bypasses both. The storage answers
 * by build kind, so a release build gets the production name and no stored selection.
 */
#include "framework/core/base/BackendEnvironment.h"

#include "framework/core/base/SettingsAssets.h"
#include "host/assets/Fields.h"
#include "host/platform/Platform.h"
#include "host/platform/Preferences.h"

#include <algorithm>

namespace Orvane::Base {

void Environment::Describe(Host::Fields& fields) {
    fields("name", Name);
    fields("url", Url);
    fields("type", Type);
}

BackendEnvironment::BackendEnvironment(std::span<const Environment> environments,
                                       std::shared_ptr<IBackendEnvironmentStorage> storage)
    : m_storage(std::move(storage)) {
    for (const Environment& environment : environments) {
        // The lookup runs on the list built so far, which is how a repeated name is dropped and
        // the first one stays.
        if (!BackendEnvironment::GetEnvironment(environment.Name)) {
            m_environments.push_back(environment);
        }
    }
}

Environment BackendEnvironment::GetEnvironment() const {
    if (const std::string& forced = EnvironmentSettings::Instance().EnvironmentUrl(); !forced.empty()) {
        return {"Forced", forced, EnvironmentType::Development};
    }
    // A selected name that is no longer in the list falls through to the default. An empty name is
    // passed over even if an environment with an empty name exists.
    for (const std::string& name : {m_storage->Selected(), m_storage->Default()}) {
        if (const auto environment = GetEnvironment(name); environment && !name.empty()) {
            return *environment;
        }
    }
    return {};
}

std::optional<Environment> BackendEnvironment::GetEnvironment(std::string_view name) const {
    const auto found = std::ranges::find(m_environments, name, &Environment::Name);
    return found != m_environments.end() ? std::optional(*found) : std::nullopt;
}

std::string DefaultBackendEnvironmentStorage::Default() const {
    return Host::GetPlatform().isDebugBuild ? m_default : m_production;
}

std::string PersistentBackendEnvironmentStorage::Selected() const {
    return Host::GetPlatform().isDebugBuild ? Host::GetPreferences().GetString(SelectedBackendEnvPrefsKey) : "";
}

void PersistentBackendEnvironmentStorage::SetSelected(const std::string& name) {
    if (!Host::GetPlatform().isDebugBuild) {
        return;
    }
    // Empty means no selection, so the key is removed instead of being stored with an empty text.
    if (name.empty()) {
        Host::GetPreferences().DeleteKey(SelectedBackendEnvPrefsKey);
    } else {
        Host::GetPreferences().SetString(SelectedBackendEnvPrefsKey, name);
    }
}

} // namespace Orvane::Base
