#pragma once

namespace Host {
class TypeRegistry;
}

namespace M3Core {

/// The types of the game, and of all the layers that it stands on.
void RegisterTypes(Host::TypeRegistry& types);

// One for each folder.
void RegisterCoreTypes(Host::TypeRegistry& types);

void RegisterEconomyTypes(Host::TypeRegistry& types);
void RegisterStoreTypes(Host::TypeRegistry& types);
void RegisterMetaPopupTypes(Host::TypeRegistry& types);

void RegisterLevelTypes(Host::TypeRegistry& types);

void RegisterMetaTypes(Host::TypeRegistry& types);

void RegisterTutorialTypes(Host::TypeRegistry& types);

void RegisterWidgetTypes(Host::TypeRegistry& types);

} // namespace M3Core
