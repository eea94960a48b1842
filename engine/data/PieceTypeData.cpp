/*
 * Finds the kind that answers for an overridden piece kind, and keeps the rules of a placed piece:
 * a colour or a colour set, and no negative size. Getters of `PieceTypeData` that go through
 * `Resolved` reach `LastOverride` once an override is set. The `Describe` methods bind the members
 * themselves, so they deal with a kind's own values and not those of its override.
 */
#include "engine/data/PieceTypeData.h"

#include "engine/data/SettingsData.h"
#include "engine/effects/AEffect.h"
#include "engine/effects/PieceBehaviour.h"
#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"
#include "support/Numbers.h"

namespace Vesk::Data::Piece {

int PieceTypeData::ProtectionFrames() const {
    // The time comes from the last override. With a step rate of 50, 0.11 gives 5.5 and so 6
    // frames.
    return Support::CeilToInt(Resolved().m_protectionTime * SettingsData::StepRate());
}

const PieceTypeData& PieceTypeData::LastOverride() const {
    // A second walker at half the pace meets the first only in a loop, which has no last kind and overrides nothing.
    const PieceTypeData* last = this;
    const PieceTypeData* trailing = this;
    // For A to B to C, `last` ends on C, which has no override. For A to B and back to A, both
    // walkers stand on B after the third step, and A answers for itself.
    for (bool trailingMoves = false; last->m_override; trailingMoves = !trailingMoves) {
        last = last->Override();
        if (trailingMoves) {
            trailing = trailing->Override();
        }
        // Compared only after `last` has moved, since both walkers start on the same kind. A kind
        // that overrides itself is caught in the first round.
        if (last == trailing) {
            return *this;
        }
    }
    return *last;
}

void PieceTypeData::Describe(Host::Fields& fields) {
    Entity::Describe(fields);
    // The key fills `m_displayName`; while that is empty, `Name` falls back to the asset's name.
    fields("m_name", m_displayName);
    fields("m_colored", m_colored);
    fields("m_bigPiece", m_bigPiece);
    fields("m_defaultSize", m_defaultSize);
    fields("m_resizeAsset", m_resizeAsset);
    fields("m_colorWeight", m_colorWeight);
    fields("m_destroyDuration", m_destroyDuration);
    fields("m_replacementPiece", m_replacementPiece);
    fields("m_activateOnSwap", m_activateOnSwap);
    fields("m_activateOnSwapWithColor", m_activateOnSwapWithColor);
    fields("m_activateOnDoubleTap", m_activateOnDoubleTap);
    fields("m_pieceTemplate", m_pieceTemplate);
    fields("m_effects", m_effects);
    fields("m_behaviours", m_behaviours);
    fields("m_hidePieceAfterEffect", m_hidePieceAfterEffect);
    fields("m_clearSlotAfterEffect", m_clearSlotAfterEffect);
    fields("m_protectionTime", m_protectionTime);
    fields("m_indestructible", m_indestructible);
    fields("m_moveOnReshuffle", m_moveOnReshuffle);
    fields("m_override", m_override);
    fields("m_originEasing", m_originEasing);
    fields("m_originDuration", m_originDuration);
    fields("m_targetEasing", m_targetEasing);
    fields("m_targetDuration", m_targetDuration);
    fields("m_originScale", m_originScale);
    fields("m_targetScale", m_targetScale);
}

void PieceData::SetColor(int color) {
    m_color = color;
    // Only a real colour clears the set. `kNoColor` leaves it alone, just as -1 in `SetColorSet`
    // leaves the colour.
    if (color != kNoColor) {
        m_colorSet = -1;
    }
}

void PieceData::SetColorSet(int colorSet) {
    m_colorSet = colorSet;
    if (colorSet != -1) {
        m_color = kNoColor;
    }
}

void PieceData::SetSize(Vector2Int size) {
    // Works on each component: (-1, 2) becomes (0, 2).
    m_pieceSize = glm::max(size, 0);
}

PieceData PieceData::Clone() const {
    PieceData clone(Type(), m_color);
    // For a piece with a plain colour this passes -1, which keeps the colour given to the
    // constructor.
    clone.SetColorSet(m_colorSet);
    clone.SetSize(m_pieceSize);
    return clone;
}

void PieceData::Describe(Host::Fields& fields) {
    fields("m_color", m_color);
    fields("m_colorSet", m_colorSet);
    fields("m_pieceSize", m_pieceSize);
    fields("m_type", m_type);
}

void PieceTypeDataWeighted::Describe(Host::Fields& fields) {
    fields("m_type", m_type);
    fields("m_color", m_color);
    fields("m_weight", m_weight);
}

} // namespace Vesk::Data::Piece
