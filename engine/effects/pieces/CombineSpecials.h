#pragma once

#include "engine/effects/PieceBehaviour.h"
#include "engine/effects/Presentation.h"
#include "host/assets/Curve.h"

namespace Vesk::Data::Piece::Behaviour {

/// Listed on a combined kind, it stages how the two specials become that kind. They slide into each other's cells,
/// and the combined piece fires when the one that the player did not move has arrived.
class CombineSpecials final : public PieceBehaviour {
public:
    bool OnCombineSpecials(Board& board, ISlot& origin, ISlot& target, IPiece& combinedPiece) const override;
    void Describe(Host::Fields& fields) override;

private:
    /// How one of the two pieces moves.
    struct Slide {
        Host::Curve positionEasing;
        Host::Curve scaleEasing;
        float duration = 0.25f;
        AnimationDataList animations;

        void Start(std::shared_ptr<IPiece> piece, int colorIndex, Board& board, Callback arrived) const;
    };

    void SpawnTemplate(Board& board, const ISlot& origin, const ISlot& target) const;

    Slide m_origin;
    Slide m_target;
    // Particle systems, played once between the two cells
    TemplateRef m_horizontalAnimationTemplate;
    TemplateRef m_verticalAnimationTemplate;
    /// The combined piece is drawn halfway between the two cells.
    bool m_centerPieceView = false;
};

} // namespace Vesk::Data::Piece::Behaviour
