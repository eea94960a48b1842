#pragma once

#include "engine/view/animation/ParticleAnimations.h"
#include "host/scene/Component.h"

namespace Vesk::Data::Piece {

/// Stops a particle effect, such as a beam, once it has left the effect's cells for another cell of the board.
class BlockableElement final : public Host::Component, public Animation::IAnimationElement {
public:
    void Init(const Animation::AnimationRun&) override {}
    void Run(const Animation::AnimationRun& run) override;

    void Describe(Host::Fields& fields) override;

private:
    std::vector<Host::Ref<Host::ParticleSystem>> m_particleSystems;
};

} // namespace Vesk::Data::Piece
