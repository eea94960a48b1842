/*
 * Adds the data types of settings, boards, levels, goals and modifier placements to the
 * `Host::TypeRegistry` it is given, in groups that follow their namespaces. It keeps no state of
 * its own, and a type reaches the registry through this function only if it is listed here.
 */
#include "engine/Types.h"

#include "engine/data/BoardData.h"
#include "engine/data/LevelData.h"
#include "engine/data/MatchData.h"
#include "engine/data/ObjectiveTypeData.h"
#include "engine/data/SettingsData.h"
#include "engine/data/SortingGroupData.h"
#include "engine/data/modifiers/CollectorData.h"
#include "engine/data/modifiers/GeneratorData.h"
#include "engine/data/modifiers/RevealData.h"
#include "engine/data/modifiers/SpreadData.h"
#include "engine/data/modifiers/TaggedGoalAreaData.h"
#include "engine/data/modifiers/TransportData.h"
#include "host/assets/TypeRegistry.h"

namespace Vesk {

void RegisterDataTypes(Host::TypeRegistry& types) {
    using namespace Data;
    types.Add<SettingsData, BoardData, BoardLabelingData, ShapeData, GroupMatchData, CombinationsData>();
    // The using directive makes the names in `Data` visible as if they stood in `Vesk`, so the
    // full path keeps `Piece` and `Blocker` unambiguous should `Vesk` have such names too.
    types.Add<Data::Piece::PieceTypeData, Data::Blocker::BlockerTypeData, SortingGroupData>();
    types.Add<LevelData, GroupPieceData, GroupBlockerData, GroupModifierData>();
    {
        using namespace Data::Goals;
        // The braces confine the using directive to this block, so the names of goals and of
        // modifiers are never visible together.
        types.Add<GoalTypeData, DestroyPieceTypeData, DestroyColorTypeData, DestroyBlockerTypeData, CollectTypeData,
                  SpreadObjectiveTypeData, ScoreTypeData, RevealTypeData, DynamicRevealTypeData, AreaBoundTypeData>();
    }
    {
        // The kinds of these placements are registered with the modifiers that they build.
        using namespace Data::Modifiers;
        types.Add<CollectorData, AreaCollectorData, ConveyorBeltData, TeleportData, MovingPanelPathNodeData,
                  MovingPanelPlatformData, RevealData, DynamicRevealData, SpreadData, TaggedGoalAreaData, GeneratorData,
                  SequenceGeneratorData>();
    }
}

} // namespace Vesk
