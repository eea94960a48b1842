/*
 * Looks up the board cell under each particle and halts a system whose particles have all left the
 * selected cells, judging by the last one whether they are over the board.
 */
#include "engine/view/animation/BlockableElement.h"

#include "engine/board/Board.h"
#include "engine/view/IBoardView.h"
#include "host/assets/Fields.h"
#include "host/render/ParticleSystem.h"
#include "support/Algorithms.h"

namespace Vesk::Data::Piece {

void BlockableElement::Run(const Animation::AnimationRun& run) {
    for (const Host::Ref<Host::ParticleSystem>& system : m_particleSystems) {
        if (!system) {
            continue;
        }
        const ISlot* underLast = nullptr;
        for (const Host::Particle& particle : system->Particles()) {
            underLast = run.board.View()->GetSlotInWorldPosition(
                system->worldSpace ? particle.position : system->GetTransform().TransformPoint(particle.position));
            if (Support::Contains(run.selected, underLast)) {
                // One particle over a selected cell ends the whole call, so later systems are left
                // as they are too.
                return;
            }
        }
        // Null means that there were no particles or that no cell lay under the last one. The
        // system then plays on.
        if (underLast != nullptr) {
            system->Stop();
            system->Clear();
        }
    }
}

void BlockableElement::Describe(Host::Fields& fields) {
    fields("m_particleSystems", m_particleSystems);
}

} // namespace Vesk::Data::Piece
