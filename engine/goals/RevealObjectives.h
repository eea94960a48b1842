#pragma once

#include "engine/data/BlockerTypeData.h"
#include "engine/goals/Objective.h"

namespace Vesk::Goals {

/// Completes when all the hidden objects of one family that lay on the active cells at its start are uncovered.
class HiddenObjectObjective : public CompletenessObjective {
public:
    /// Aims at the kinds of blocker that hide the objects, wherever those lie.
    ISlot* GetTargetSlot(Vector2Int origin, int randomOffset, const IsValidSlot& isValid) override;

protected:
    /// Any kind stands for its whole family, and null for a family that is on no board.
    HiddenObjectObjective(Board& board, const Data::Modifiers::ModifierTypeData* family, CanUpdate canUpdate);

private:
    /// Whether the object leaves the board because it was found.
    [[nodiscard]] virtual bool WasUncovered(const Modifiers::IModifier&) const { return true; }
    [[nodiscard]] virtual const Data::Blocker::BlockerTypeDataList& CoverOf(const Modifiers::IModifier&) const = 0;
    void CountRevealObjective();
    void ModifierRemoved(Modifiers::IModifier& modifier);

    const Data::Modifiers::ModifierTypeData* m_family;
    std::vector<Support::Ref<Modifiers::IModifier>> m_uniqueReveals;
};

/// Counts the hidden objects that stay in their place.
class RevealObjective final : public HiddenObjectObjective {
public:
    RevealObjective(Board& board, CanUpdate canUpdate);

private:
    [[nodiscard]] const Data::Blocker::BlockerTypeDataList& CoverOf(const Modifiers::IModifier& object) const override;
};

/// Counts the hidden objects that move about.
class DynamicRevealObjective final : public HiddenObjectObjective {
public:
    DynamicRevealObjective(Board& board, CanUpdate canUpdate);

private:
    [[nodiscard]] bool WasUncovered(const Modifiers::IModifier& object) const override;
    [[nodiscard]] const Data::Blocker::BlockerTypeDataList& CoverOf(const Modifiers::IModifier& object) const override;
};

} // namespace Vesk::Goals
