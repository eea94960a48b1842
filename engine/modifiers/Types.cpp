/*
 * Turns the placement data of each kind of modifier into the live object on the board, and
 * registers the kinds with the type registry. Each Build creates its modifier with the type
 * itself, the slot and the board, and mostly the placement too. Conveyor belts, panel nodes, panel
 * platforms and goal areas are also handed to a controller of the board before they are returned.
 * No Build here reads the level data it is given.
 */
#include "engine/Types.h"

#include "engine/board/Board.h"
#include "engine/data/modifiers/SpreadData.h"
#include "engine/modifiers/Collector.h"
#include "engine/modifiers/ConveyorBelt.h"
#include "engine/modifiers/ConveyorController.h"
#include "engine/modifiers/Generator.h"
#include "engine/modifiers/GoalAreaController.h"
#include "engine/modifiers/SequenceGenerator.h"
#include "engine/modifiers/Spread.h"
#include "engine/modifiers/TaggedGoalArea.h"
#include "engine/modifiers/Teleport.h"
#include "engine/modifiers/panels/MovingPanelController.h"
#include "engine/modifiers/panels/MovingPanelPathNode.h"
#include "engine/modifiers/panels/MovingPanelPlatform.h"
#include "engine/modifiers/reveal/DynamicReveal.h"
#include "engine/modifiers/reveal/Reveal.h"
#include "host/assets/TypeRegistry.h"

// The kinds of modifier, and what each of them builds.
namespace Vesk::Data::Modifiers {

using namespace Vesk::Modifiers;

ModifierPtr GeneratorTypeData::Build(const GeneratorData& data, const LevelData*, ISlot& slot, Board& board) const {
    return std::make_shared<Generator>(*this, data, slot, board);
}

// The placement's groups are taken over in the constructor, which also reports an empty list or a
// negative sum of weights.
ModifierPtr SequenceGeneratorTypeData::Build(const SequenceGeneratorData& data, const LevelData*, ISlot& slot,
                                             Board& board) const {
    return std::make_shared<SequenceGenerator>(*this, data, slot, board);
}

ModifierPtr CollectorTypeData::Build(const CollectorData&, const LevelData*, ISlot& slot, Board& board) const {
    return std::make_shared<Collector>(*this, slot, board);
}

ModifierPtr AreaCollectorTypeData::Build(const AreaCollectorData& data, const LevelData*, ISlot& slot,
                                         Board& board) const {
    return std::make_shared<AreaCollector>(*this, data, slot, board);
}

// The placement is ignored, because a Spread needs only its type and its cell. Its constructor
// already marks the slot, so building one changes the board.
ModifierPtr SpreadTypeData::Build(const SpreadData&, const LevelData*, ISlot& slot, Board& board) const {
    return std::make_shared<Spread>(*this, slot, board);
}

ModifierPtr ConveyorBeltTypeData::Build(const ConveyorBeltData& data, const LevelData*, ISlot& slot,
                                        Board& board) const {
    // The shared pointer is made first because the controller and the caller both receive it. This
    // cannot move into the constructor, where no shared owner exists yet.
    const auto belt = std::make_shared<ConveyorBelt>(*this, data, slot, board);
    board.Conveyors().AddConveyor(belt);
    return belt;
}

// The constructor looks up the destination cell and links both cells, so the board must already
// have its slots when this runs.
ModifierPtr TeleportTypeData::Build(const TeleportData& data, const LevelData*, ISlot& slot, Board& board) const {
    return std::make_shared<Teleport>(*this, data, slot, board);
}

ModifierPtr MovingPanelPathNodeTypeData::Build(const MovingPanelPathNodeData& data, const LevelData*, ISlot& slot,
                                               Board& board) const {
    const auto node = std::make_shared<MovingPanelPathNode>(*this, data, slot, board);
    board.GetMovingPanelController().AddPathNode(node);
    return node;
}

ModifierPtr MovingPanelPlatformTypeData::Build(const MovingPanelPlatformData& data, const LevelData*, ISlot& slot,
                                               Board& board) const {
    // Adding the platform to the controller is part of building it. A platform constructed
    // elsewhere would have to be added there as well.
    const auto platform = std::make_shared<MovingPanelPlatform>(*this, data, slot, board);
    board.GetMovingPanelController().AddPlatform(platform);
    return platform;
}

ModifierPtr RevealTypeData::Build(const RevealData& data, const LevelData*, ISlot& slot, Board& board) const {
    return std::make_shared<Reveal>(*this, data, slot, board);
}

ModifierPtr DynamicRevealTypeData::Build(const DynamicRevealData& data, const LevelData*, ISlot& slot,
                                         Board& board) const {
    return std::make_shared<DynamicReveal>(*this, data, slot, board);
}

ModifierPtr TaggedGoalAreaTypeData::Build(const TaggedGoalAreaData& data, const LevelData*, ISlot& slot,
                                          Board& board) const {
    // Shared ownership is required here: the area's removal and relocation routines hold a shared
    // pointer to it while they run.
    const auto area = std::make_shared<TaggedGoalArea>(*this, data, slot, board);
    board.GetGoalAreaController().AddGoalArea(area);
    return area;
}

} // namespace Vesk::Data::Modifiers

void Vesk::RegisterModifierTypes(Host::TypeRegistry& types) {
    using namespace Data::Modifiers;
    // The three calls name the same twelve kinds that have a Build above. Nothing in this code
    // ties the two together, so a new kind has to be added in both places.
    types.Add<GeneratorTypeData, SequenceGeneratorTypeData, CollectorTypeData, AreaCollectorTypeData, SpreadTypeData>();
    types.Add<ConveyorBeltTypeData, TeleportTypeData, MovingPanelPathNodeTypeData, MovingPanelPlatformTypeData>();
    types.Add<RevealTypeData, DynamicRevealTypeData, TaggedGoalAreaTypeData>();
}
