#pragma once

#include "engine/view/animation/AnimationData.h"
#include "engine/view/animation/PieceOnAreaInfo.h"
#include "host/assets/Curve.h"

namespace Vesk::Data::Piece::Animation {

/// A shock wave that runs through an effect's area ring by ring, from its first selected cell.
/// The curves for push, scale and tilt should end at 0; one with fewer than two keys switches its part off.
class AreaOfEffectAnimation final : public AnimationData {
public:
    void Describe(Host::Fields& fields) override;

private:
    using Pieces = std::vector<PieceOnAreaInfo>;

    Support::Coroutine Animate(AnimationRun run) const override;
    [[nodiscard]] Pieces InitializePiecesOnArea(const SlotList& selected, const SlotList& areaOfEffect) const;
    [[nodiscard]] static int GetMaxDistance(const Pieces& pieces);
    void UpdateForces(Pieces& pieces, int maxDistance) const;
    void UpdatedPieceEffect(PieceOnAreaInfo& piece, float t) const;
    void Finish(PieceOnAreaInfo& piece) const;

    float m_force = 0;
    /// How many rings start within the time of one; at least one does.
    int m_expansionWidth = 0;
    /// The share of the force that is lost, from the origin to the furthest piece.
    Host::Curve m_forceLosingEasing;
    Host::Curve m_displacementEasing;
    Host::Vector2 m_displacementNegativeDiffBoundary;
    Host::Vector2 m_displacementPositiveDiffBoundary;
    Host::Curve m_scaleEasing;
    Host::Vector2 m_scaleNegativeDiffBoundary;
    Host::Vector2 m_scalePositiveDiffBoundary;
    Host::Curve m_rotationEasing;
    /// Gives the last ring time to settle, and resets each piece as it leaves the wave.
    bool m_returnCompensation = true;
};

} // namespace Vesk::Data::Piece::Animation
