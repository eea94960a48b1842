#pragma once

#include "framework/core/dependency/Installer.h"

namespace Orvane::Base {

/// Binds `IFileManager`, and one `IAttrStorage` in the preferences under both tags. Makes the folders known.
class StorageInstaller : public Dependency::ServiceInstaller {
public:
    static constexpr const char* VolatileTag = "volatile";
    static constexpr const char* PersistentTag = "persistent";

    struct SettingsData {
        std::string VolatilePrefix;
        /// Without effect, as long as the two tags share a storage.
        std::string PersistentPrefix;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::Base
