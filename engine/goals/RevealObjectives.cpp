/*
 * Counts hidden objects as they are uncovered, and aims effects at the blockers that cover them.
 * The shared base collects the objects of one modifier family at the start, then ticks them off as
 * they are destroyed. The two derived objectives supply the family and the list of covering
 * blockers, and the dynamic one also decides whether a destroyed object had really been uncovered.
 */
#include "engine/goals/RevealObjectives.h"

#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/events/MatchEvents.h"
#include "engine/modifiers/reveal/DynamicReveal.h"
#include "engine/modifiers/reveal/Reveal.h"
#include "support/Algorithms.h"

namespace Vesk::Goals {

using Data::Blocker::BlockerTypeDataList;
using Modifiers::IModifier;
using Utils::Extensions::Shuffle;

HiddenObjectObjective::HiddenObjectObjective(Board& board, const Data::Modifiers::ModifierTypeData* family,
                                             CanUpdate canUpdate)
    : CompletenessObjective(board, std::move(canUpdate)), m_family(family) {
    // Runs while the derived part is not yet built, so the count may use the family but none of
    // the hooks that derived classes supply.
    CountRevealObjective();
    board.Events().Modifier.Destroyed.Add(this, &HiddenObjectObjective::ModifierRemoved);
}

void HiddenObjectObjective::CountRevealObjective() {
    for (const ISlot* slot : m_board.GetActiveSlots()) {
        IModifier* object = slot->GetModifier(m_family);
        // An object reached from several cells counts once: found in four cells, it adds 1 to the
        // total.
        if (object != nullptr && !Support::Contains(m_uniqueReveals, object)) {
            m_uniqueReveals.emplace_back(object);
        }
    }
    m_totalCount = Support::Count(m_uniqueReveals);
}

// An object can be uncovered only once, so it counts even while the gate is closed.
void HiddenObjectObjective::ModifierRemoved(IModifier& modifier) {
    // The order matters: only objects known to the list reach WasUncovered, whose cast in the
    // dynamic objective would throw for another type of modifier.
    if (!IsInPlay() || !Support::Contains(m_uniqueReveals, &modifier) || !WasUncovered(modifier)) {
        return;
    }
    Support::RemoveFirst(m_uniqueReveals, &modifier);
    ++m_currentCount;
    // A closed gate holds back the update but not the completion: if the last of 3 objects is
    // uncovered then, only OnObjectiveCompleted is raised.
    if (MayCount()) {
        OnObjectiveUpdated.Raise(*this, nullptr);
    }
    if (IsCompleted()) {
        OnObjectiveCompleted.Raise(*this);
    }
}

ISlot* HiddenObjectObjective::GetTargetSlot(Vector2Int, int, const IsValidSlot& isValid) {
    SlotList origins = m_board.GetSlotsWithModifier(m_family, false);
    Shuffle(origins, m_board.GetRandomGenerator());
    for (const ISlot* origin : origins) {
        for (const auto& type : CoverOf(*origin->GetModifier(m_family))) {
            // A null entry in the cover gives no candidates, and the search goes on with the next
            // type.
            SlotList candidates = type ? m_board.GetSlotsWithBlockersOfSameSet(*type, false) : SlotList();
            Shuffle(candidates, m_board.GetRandomGenerator());
            if (ISlot* target = FirstValid(candidates, 0, isValid)) {
                return target;
            }
        }
    }
    return nullptr;
}

RevealObjective::RevealObjective(Board& board, CanUpdate canUpdate)
    : HiddenObjectObjective(board, Data::Modifiers::RevealTypeData::ModTypeData(), std::move(canUpdate)) {}

const BlockerTypeDataList& RevealObjective::CoverOf(const IModifier& object) const {
    return dynamic_cast<const Modifiers::Reveal&>(object).GetData().Blockers();
}

DynamicRevealObjective::DynamicRevealObjective(Board& board, CanUpdate canUpdate)
    : HiddenObjectObjective(board, Data::Modifiers::DynamicRevealTypeData::ModTypeData(), std::move(canUpdate)) {}

bool DynamicRevealObjective::WasUncovered(const IModifier& object) const {
    // Being destroyed is not enough here; the object must also have been unblocked.
    return dynamic_cast<const Modifiers::DynamicReveal&>(object).Unblocked();
}

const BlockerTypeDataList& DynamicRevealObjective::CoverOf(const IModifier& object) const {
    return dynamic_cast<const Modifiers::DynamicReveal&>(object).GetData().Blockers();
}

} // namespace Vesk::Goals
