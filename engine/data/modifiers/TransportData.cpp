/*
 * Fills, copies and describes the settings of belts, teleports, panel paths and moving panels.
 * Initialize runs the base class first and then writes the starting values, which differ in places
 * from the member defaults. CopyFromData takes over settings from another object of the same class
 * and ignores anything else. Describe passes the fields on by name, after those of the base.
 */
#include "engine/data/modifiers/TransportData.h"

#include "host/assets/Fields.h"

namespace Vesk::Data::Modifiers {

ConveyorBeltData::ConveyorBeltData(Direction direction, int conveyorGroup, int headTail)
    : m_direction(direction), m_conveyorGroup(conveyorGroup) {
    // Goes through the setter so that an invalid place becomes the middle instead of being stored.
    SetHeadTail(headTail);
}

void ConveyorBeltData::Initialize(const ModifierTypeData& type, const SettingsData& settings) {
    ModifierData::Initialize(type, settings);
    m_direction = Direction::Up;
    m_conveyorGroup = 0;
    // A belt set up here is a middle piece, whereas a default-constructed one is a head.
    m_headTail = NodeType::kMiddle;
}

void ConveyorBeltData::CopyFromData(const ModifierData* data) {
    // The cast gives null for a null pointer or another kind of modifier, and then nothing
    // changes.
    if (const auto* source = dynamic_cast<const ConveyorBeltData*>(data)) {
        m_direction = source->m_direction;
        m_conveyorGroup = source->m_conveyorGroup;
        // Checked again, because Describe hands out m_headTail directly, past the setter.
        SetHeadTail(source->m_headTail);
    }
}

void ConveyorBeltData::Describe(Host::Fields& fields) {
    ModifierData::Describe(fields);
    fields("m_direction", m_direction);
    fields("m_conveyorGroup", m_conveyorGroup);
    fields("m_headTail", m_headTail);
}

void TeleportData::Initialize(const ModifierTypeData& type, const SettingsData& settings) {
    ModifierData::Initialize(type, settings);
    m_invisible = false;
    // Animation is on here, though the member default is off.
    m_teleportAnimation = true;
    m_destinationOffset = {};
}

void TeleportData::CopyFromData(const ModifierData* data) {
    if (const auto* source = dynamic_cast<const TeleportData*>(data)) {
        m_invisible = source->m_invisible;
        m_teleportAnimation = source->m_teleportAnimation;
        m_destinationOffset = source->m_destinationOffset;
    }
}

void TeleportData::Describe(Host::Fields& fields) {
    ModifierData::Describe(fields);
    fields("m_invisible", m_invisible);
    fields("m_teleportAnimation", m_teleportAnimation);
    fields("m_destinationOffset", m_destinationOffset);
}

void MovingPanelPathNodeData::CopyFromData(const ModifierData* data) {
    if (const auto* source = dynamic_cast<const MovingPanelPathNodeData*>(data)) {
        // The node copies itself, so its fields are not repeated here.
        m_nodeData.CopyFromData(source->m_nodeData);
    }
}

void MovingPanelPathNodeData::Describe(Host::Fields& fields) {
    ModifierData::Describe(fields);
    fields("m_nodeData", m_nodeData);
}

void MovingPanelPlatformData::Initialize(const ModifierTypeData& type, const SettingsData& settings) {
    ModifierData::Initialize(type, settings);
    // A size of one cell, a motion time of 1 and a move count of 1 are set here; fields not named
    // keep their values.
    m_size = {1, 1};
    m_pathFinishedStrategy = PathFinishedStrategy::Reverse;
    m_motionTime = 1;
    m_moveTrigger = MoveTriggerType::PerMove;
    m_movesBetweenPanelMove = 1;
}

void MovingPanelPlatformData::CopyFromData(const ModifierData* data) {
    if (const auto* source = dynamic_cast<const MovingPanelPlatformData*>(data)) {
        m_size = source->m_size;
        m_panelID = source->m_panelID;
        m_motionTime = source->m_motionTime;
        m_moveStrategy = source->m_moveStrategy;
        m_moveTrigger = source->m_moveTrigger;
        m_movesBetweenPanelMove = source->m_movesBetweenPanelMove;
        m_pathFinishedStrategy = source->m_pathFinishedStrategy;
    }
}

void MovingPanelPlatformData::Describe(Host::Fields& fields) {
    ModifierData::Describe(fields);
    fields("m_size", m_size);
    fields("m_panelID", m_panelID);
    fields("m_moveStrategy", m_moveStrategy);
    fields("m_motionTime", m_motionTime);
    fields("m_moveTrigger", m_moveTrigger);
    fields("m_movesBetweenPanelMove", m_movesBetweenPanelMove);
    fields("m_switchActivationID", m_switchActivationID);
    fields("m_pathFinishedStrategy", m_pathFinishedStrategy);
    fields("m_startNode", m_startNode);
}

} // namespace Vesk::Data::Modifiers
