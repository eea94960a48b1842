/*
 * Holds the settings of a goal area and the type that builds it. The data class is plain storage
 * that Initialize resets to one cell, Clone duplicates and Describe passes on by name. The type
 * class turns such data into a modifier on the board through Build.
 */
#pragma once

#include "engine/data/GoalData.h"
#include "engine/data/modifiers/ModifierData.h"
#include "host/Math.h"

namespace Vesk::Data::Modifiers {

/// A rectangle of cells with a goal of its own.
class TaggedGoalAreaData final : public ModifierData, public IResizableModifier {
public:
    [[nodiscard]] Vector2Int Size() const override { return m_size; }
    void SetSize(Vector2Int value) override { m_size = value; }
    /// How objectives find it.
    [[nodiscard]] const std::string& Tag() const { return m_tag; }
    void SetTag(std::string value) { m_tag = std::move(value); }
    [[nodiscard]] Host::Color Color() const { return m_viewColour; }
    void SetColor(Host::Color value) { m_viewColour = value; }
    [[nodiscard]] const Goals::GoalTypeData* InternalGoalData() const { return m_internalGoal.get(); }
    // Retain makes the AssetPtr kept here from the raw pointer, while the getter hands out a raw
    // pointer that keeps nothing alive.
    void SetInternalGoalData(const Goals::GoalTypeData* value) { m_internalGoal = Retain(value); }
    [[nodiscard]] int Counter() const { return m_counter; }
    void SetCounter(int value) { m_counter = value; }

    void Initialize(const ModifierTypeData& type, const SettingsData& settings) override;
    [[nodiscard]] std::shared_ptr<ModifierData> Clone() const override;
    void Describe(Host::Fields& fields) override;

private:
    Vector2Int m_size;
    std::string m_tag;
    Host::Color m_viewColour;
    Host::AssetPtr<Goals::GoalTypeData> m_internalGoal;
    // Starts at zero and is left alone by Initialize.
    int m_counter = 0;
};

/// A kind of goal area.
class TaggedGoalAreaTypeData final : public ModifierFamily<TaggedGoalAreaData> {
    ModifierPtr Build(const TaggedGoalAreaData& data, const LevelData* level, ISlot& slot, Board& board) const override;
};

} // namespace Vesk::Data::Modifiers
