/*
 * Adds the booster data types, the level runner and the debug types to the host's type registry,
 * all in a single call.
 */
#include "engine/Types.h"

#include "engine/level/boosters/BoosterKinds.h"
#include "engine/level/boosters/SwapBooster.h"
#include "engine/level/tools/DebugPanel.h"
#include "engine/level/tools/DefaultLevelRunner.h"
#include "host/assets/TypeRegistry.h"

namespace Vesk {

void RegisterLevelTypes(Host::TypeRegistry& types) {
    using namespace Data::Boosters;
    types.Add<EffectBoosterTypeData, SwapBoosterTypeData, SpawnBoosterTypeData, OverrideBoosterTypeData,
              DefaultLevelRunner, DebugScene, DebugPanel, ResizeRect>();
}

} // namespace Vesk
