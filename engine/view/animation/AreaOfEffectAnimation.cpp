/*
 * Sends a wave over the pieces of an area by giving each a start time that grows with its distance
 * from the first selected cell. After the delay the pieces are collected, and their forces are set
 * from the largest distance. In each update every piece that the wave has reached is then moved
 * along the easing curves by its own progress, and finished once that exceeds 1. A last pass
 * finishes them all.
 */
#include "engine/view/animation/AreaOfEffectAnimation.h"

#include "engine/board/ISlot.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"

namespace Vesk::Data::Piece::Animation {

void AreaOfEffectAnimation::Describe(Host::Fields& fields) {
    AnimationData::Describe(fields);
    fields("m_force", m_force);
    fields("m_expansionWidth", m_expansionWidth);
    fields("m_forceLosingEasing", m_forceLosingEasing);
    fields("m_displacementEasing", m_displacementEasing);
    fields("m_displacementNegativeDiffBoundary", m_displacementNegativeDiffBoundary);
    fields("m_displacementPositiveDiffBoundary", m_displacementPositiveDiffBoundary);
    fields("m_scaleEasing", m_scaleEasing);
    fields("m_scaleNegativeDiffBoundary", m_scaleNegativeDiffBoundary);
    fields("m_scalePositiveDiffBoundary", m_scalePositiveDiffBoundary);
    fields("m_rotationEasing", m_rotationEasing);
    fields("m_returnCompensation", m_returnCompensation);
}

Support::Coroutine AreaOfEffectAnimation::Animate(AnimationRun run) const {
    co_yield WaitForDelay();
    Pieces pieces = InitializePiecesOnArea(run.selected, run.areaOfEffect);
    const int maxDistance = GetMaxDistance(pieces);
    UpdateForces(pieces, maxDistance);

    // A duration of 0.6 with a furthest distance of 3 gives a ring time of 0.2, and an expansion
    // width of 2 gives an offset of 0.1. A piece at distance 3 then runs from 0.3 to 0.5. With a
    // duration of 0 the total is 0 too, so the loop that divides by the ring time is not entered.
    const float ringTime = Duration() / static_cast<float>(maxDistance);
    const float ringOffset = ringTime / static_cast<float>(std::max(m_expansionWidth, 1));
    const float totalTime = Duration() + (m_returnCompensation ? ringTime : 0);
    int ring = 0;
    for (float elapsed = 0; elapsed < totalTime;) {
        if (elapsed >= ringOffset * static_cast<float>(ring)) {
            ++ring;
        }
        for (PieceOnAreaInfo& piece : pieces) {
            if (piece.Distance() > ring) {
                continue;
            }
            if (const float t = (elapsed - ringOffset * static_cast<float>(piece.Distance())) / ringTime; t <= 1) {
                UpdatedPieceEffect(piece, t);
            } else {
                // This is repeated in each later update until the loop ends, so finishing a piece
                // must bear being done more than once.
                Finish(piece);
            }
        }
        elapsed += Host::GetClock().DeltaTime();
        co_yield {};
    }
    // The loop can end before a piece has passed its last moment, for instance after a long frame,
    // so all are brought to their end here.
    for (PieceOnAreaInfo& piece : pieces) {
        Finish(piece);
    }
    co_yield {};
}

AreaOfEffectAnimation::Pieces AreaOfEffectAnimation::InitializePiecesOnArea(const SlotList& selected,
                                                                            const SlotList& areaOfEffect) const {
    Pieces pieces;
    // Distances are measured from the first selected cell, so without one there are no pieces, and
    // the routine only lets its time pass.
    if (!selected.empty()) {
        for (const ISlot* slot : areaOfEffect) {
            pieces.emplace_back(*slot, selected.front()->Coords(), m_force);
        }
    }
    return pieces;
}

int AreaOfEffectAnimation::GetMaxDistance(const Pieces& pieces) {
    // Starting at 1 keeps the divisions by this distance valid when there are no pieces or all lie
    // at the origin.
    int furthest = 1;
    for (const PieceOnAreaInfo& piece : pieces) {
        furthest = std::max(furthest, piece.Distance());
    }
    return furthest;
}

void AreaOfEffectAnimation::UpdateForces(Pieces& pieces, int maxDistance) const {
    for (PieceOnAreaInfo& piece : pieces) {
        const float lost =
            m_forceLosingEasing.Evaluate(static_cast<float>(piece.Distance()) / static_cast<float>(maxDistance));
        // With a force of 10, a piece at distance 2 of 4 reads the curve at 0.5. If that gives
        // 0.25, the piece keeps 7.5.
        piece.SetForce((1 - lost) * m_force);
    }
}

void AreaOfEffectAnimation::UpdatedPieceEffect(PieceOnAreaInfo& piece, float t) const {
    if (!piece.IsAvailable()) {
        return;
    }
    piece.UpdateCanDisplace();
    if (m_displacementEasing.Length() > 1) {
        piece.Push(m_displacementEasing.Evaluate(t),
                   {m_displacementNegativeDiffBoundary, m_displacementPositiveDiffBoundary});
    }
    if (m_scaleEasing.Length() > 1) {
        piece.Scale(m_scaleEasing.Evaluate(t), {m_scaleNegativeDiffBoundary, m_scalePositiveDiffBoundary});
    }
    if (m_rotationEasing.Length() > 1) {
        piece.Tilt(m_rotationEasing.Evaluate(t));
    }
}

void AreaOfEffectAnimation::Finish(PieceOnAreaInfo& piece) const {
    // The curves' end values are applied before the piece is stopped, whatever progress the last
    // frame happened to reach.
    UpdatedPieceEffect(piece, 1);
    piece.Stop(m_returnCompensation);
}

} // namespace Vesk::Data::Piece::Animation
