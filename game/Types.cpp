/*
 * Fills one registry by calling the registration function of each layer in turn: the engine's,
 * then the six of the framework, then the eight of the game.
 */
#include "game/Types.h"

#include "engine/Types.h"
#include "framework/backend/Types.h"
#include "framework/core/Types.h"
#include "framework/device/Types.h"
#include "framework/services/Types.h"
#include "framework/social/Types.h"
#include "framework/ui/Types.h"

namespace M3Core {

void RegisterTypes(Host::TypeRegistry& types) {
    // The namespace is needed: a bare RegisterTypes would call this function again without end.
    Vesk::RegisterTypes(types);
    Orvane::RegisterCoreTypes(types);
    Orvane::RegisterDeviceTypes(types);
    Orvane::RegisterUITypes(types);
    Orvane::RegisterBackendTypes(types);
    Orvane::RegisterServiceTypes(types);
    Orvane::RegisterSocialTypes(types);

    RegisterCoreTypes(types);
    RegisterEconomyTypes(types);
    RegisterStoreTypes(types);
    RegisterMetaPopupTypes(types);

    RegisterLevelTypes(types);
    RegisterMetaTypes(types);
    RegisterTutorialTypes(types);

    RegisterWidgetTypes(types);
}

} // namespace M3Core
