/*
 * Describes the installer's settings as fields and fills the container: the file manager first,
 * then one preferences storage reachable by two tags, and last the paths setup.
 */
#include "framework/core/storage/StorageInstaller.h"

#include "framework/core/storage/AttrStorages.h"
#include "framework/core/storage/FileManager.h"
#include "framework/core/storage/PathsManager.h"
#include "host/assets/Fields.h"

namespace Orvane::Base {

void StorageInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("volatilePrefix", VolatilePrefix);
    fields("persistentPrefix", PersistentPrefix);
}

void StorageInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void StorageInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    using Attributes::IAttrStorage;
    container.Bind<IO::IFileManager>().ToSingle<IO::HostFileManager>();
    // The method reads the prefix through the captured installer when the container calls it, so
    // the installer has to be alive then.
    container.Bind<IAttrStorage>(VolatileTag).ToMethod([this] {
        return std::make_shared<Attributes::DevicePrefsAttrStorage>(Settings.VolatilePrefix);
    });
    container.Bind<IAttrStorage>(PersistentTag).ToLookup<IAttrStorage>(VolatileTag);
    IO::PathsManager::Init();
}

} // namespace Orvane::Base
