/*
 * Describes the stored fields of layer kinds and placements, and keeps a placement's size in step
 * with its kind. A placement is built from a kind or from a live layer, or is loaded from content;
 * SetSize guards the first two ways, and OnLoaded fills in a size for the third.
 */
#include "engine/data/BlockerTypeData.h"

#include "engine/board/IBlocker.h"
#include "engine/data/PieceTypeData.h"
#include "engine/effects/ABlockerBehaviour.h"
#include "engine/effects/AEffect.h"
#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"

namespace Vesk::Data::Blocker {

void BlockerTypeData::Describe(Host::Fields& fields) {
    Entity::Describe(fields);
    fields("m_pieceBlocker", m_pieceBlocker);
    fields("m_blockSwap", m_blockSwap);
    fields("m_blockMatch", m_blockMatch);
    fields("m_blockGravity", m_blockGravity);
    fields("m_blockContainPiece", m_blockContainPiece);
    fields("m_protectsPiece", m_protectsPiece);
    fields("m_stopEffects", m_stopEffects);
    fields("m_multislot", m_multislot);
    fields("m_blocking", m_blocking);
    fields("m_fixedSize", m_fixedSize);
    fields("m_size", m_size);
    fields("m_hitAmount", m_hitAmount);
    fields("m_lifeTurns", m_lifeTurns);
    fields("m_protectAllSlots", m_protectAllSlots);
    fields("m_initialProtectTime", m_initialProtectTime);
    fields("m_delayProtectTime", m_delayProtectTime);
    fields("m_replacementBlocker", m_replacementBlocker);
    fields("m_blockerTemplate", m_blockerTemplate);
    fields("m_destroyByMatch", m_destroyByMatch);
    fields("m_destroyByNearbyMatch", m_destroyByNearbyMatch);
    fields("m_destroyBySpecial", m_destroyBySpecial);
    fields("m_destroyByNearbySpecial", m_destroyByNearbySpecial);
    fields("m_destroyByGoal", m_destroyByGoal);
    fields("m_destroyOnStageEnd", m_destroyOnStageEnd);
    fields("m_destroyByNearbySelectedSpecials", m_destroyByNearbySelectedSpecials);
    fields("m_forbiddenPieces", m_forbiddenPieces);
    fields("m_forbiddenBlockers", m_forbiddenBlockers);
    fields("m_effects", m_effects);
    fields("m_behaviours", m_behaviours);
}

// The kind is set before the body runs, because SetSize measures the size against it.
BlockerData::BlockerData(const BlockerTypeData& type, Vector2Int size) : m_type(Retain(&type)) {
    SetSize(size);
}

BlockerData::BlockerData(const IBlocker& blocker) : BlockerData(blocker.Type(), blocker.Size()) {
    if (const GoalData* goal = blocker.Goal()) {
        // The placement gets a goal of its own, apart from the live layer's.
        m_goal = goal->Clone();
    }
    m_defaultTargetsOffset = blocker.DefaultTargetsOffset();
}

void BlockerData::SetSize(Vector2Int size) {
    // Both axes must fit, or the old size stays whole. For a kind of 2 by 1, a size of 3 by 1 is
    // taken, while 1 by 3 is ignored. Without a kind any size is taken.
    if (!m_type || (size.x >= m_type->Size().x && size.y >= m_type->Size().y)) {
        m_size = size;
    }
}

BlockerData BlockerData::Clone() const {
    BlockerData clone = *this;
    // Writes the effective size into the copy, so a size fixed by the kind stays with the clone
    // even if it is later given a kind without a fixed size.
    clone.m_size = Size();
    return clone;
}

int BlockerData::CompareTo(const BlockerData& other) const {
    // A result of 0 therefore does not mean that the kinds are the same.
    if (!m_type || !other.m_type || m_type->Weight() == other.m_type->Weight()) {
        return 0;
    }
    return m_type->Weight() < other.m_type->Weight() ? -1 : 1;
}

void BlockerData::Describe(Host::Fields& fields) {
    fields("m_goal", m_goal);
    fields("m_size", m_size);
    fields("m_type", m_type);
    fields("m_defaultTargetsOffset", m_defaultTargetsOffset);
}

void BlockerData::OnLoaded() {
    // A default size counts as not given, so the kind's size replaces it; any other loaded size is
    // kept, even one that SetSize would ignore.
    if (m_type && m_size == Vector2Int()) {
        m_size = m_type->Size();
    }
}

void BlockerTypeDataWeighted::Describe(Host::Fields& fields) {
    fields("m_type", m_type);
    fields("m_weight", m_weight);
}

} // namespace Vesk::Data::Blocker
