#pragma once

#include "engine/data/Assets.h"
#include "engine/effects/PieceBehaviour.h"

namespace Vesk::Data::Piece::Behaviour {

/// Gives a piece a shadow that follows its view for as long as that lives.
class ShadowBehaviour final : public PieceBehaviour {
public:
    void OnViewAdded(Board& board, ISlot& slot, IPiece& piece) const override;
    void Describe(Host::Fields& fields) override;

private:
    class Shadow;

    /// How far the light is tilted along x and y, in degrees.
    Host::Vector2 m_lightDirection{0.0f};
    /// How high the piece floats.
    float m_heightOffset = 0;
    /// By colour. A piece whose colour has none casts no shadow.
    std::vector<TemplateRef> m_shadows;
};

} // namespace Vesk::Data::Piece::Behaviour
