/*
 * Tells the type registry which effects, selectors, actions and behaviours exist. The one function
 * visible outside hands the same registry to three helpers, one each for effects, piece behaviours
 * and blocker behaviours. A new concrete type has to join the list of its own namespace to be
 * registered here.
 */
#include "engine/Types.h"

#include "engine/effects/Actions.h"
#include "engine/effects/Effect.h"
#include "engine/effects/blockers/BlockerAnimations.h"
#include "engine/effects/blockers/BlockerLooks.h"
#include "engine/effects/blockers/CollectedByBoardObjectiveAnimation.h"
#include "engine/effects/blockers/Counters.h"
#include "engine/effects/blockers/DefaultTargetsBehaviour.h"
#include "engine/effects/blockers/DestructionRules.h"
#include "engine/effects/blockers/GrowingBehaviour.h"
#include "engine/effects/blockers/JumpingBehaviour.h"
#include "engine/effects/blockers/PieceSpawner.h"
#include "engine/effects/blockers/TowelBehaviour.h"
#include "engine/effects/blockers/WallBehaviour.h"
#include "engine/effects/pieces/CombineSpecials.h"
#include "engine/effects/pieces/PieceAnimations.h"
#include "engine/effects/pieces/ShadowBehaviour.h"
#include "engine/effects/pieces/SoundMappingsBehaviour.h"
#include "engine/effects/selectors/GeometricSelectors.h"
#include "engine/effects/selectors/MulticolorSelector.h"
#include "engine/effects/selectors/TargetedSelector.h"
#include "host/assets/TypeRegistry.h"

namespace Vesk {

namespace {

void RegisterEffects(Host::TypeRegistry& types) {
    using namespace Data::Piece;
    types.Add<Effect, ComposedEffect>();
    types.Add<LinearSelector, RadiusSelector, DiagonalSelector, MulticolorSelector, TargetedSelector>();
    types.Add<ActivateAction, DelayedActivateAction, RecolorAction, ReplacePieceAction, ReplaceBlockerAction,
              SpecialAction>();
}

// Opens only the piece namespace, because names such as CreateAnimation and DestroyAnimation exist
// for blockers too. Opening both in one function would make them ambiguous.
void RegisterPieceBehaviours(Host::TypeRegistry& types) {
    using namespace Data::Piece::Behaviour;
    types.Add<CombineSpecials, ShadowBehaviour, SoundMappingsBehaviour>();
    types.Add<DestroyAnimation, CollectedByObjectiveAnimation, CreateSpecialAnimation, CreateAnimation,
              GenerateAnimation, TouchAnimation, ValidSwapAnimation, InvalidSwapAnimation>();
}

// Names shared with the piece behaviours, TouchAnimation for instance, mean the blocker classes
// here.
void RegisterBlockerBehaviours(Host::TypeRegistry& types) {
    using namespace Data::Blocker;
    types.Add<AutoCollect, BlockGravityAfterDestroy, DelayedDestructionBehaviour, ChainDestroy,
              ChainDestroyIfAdjacentsCanDestroy>();
    types.Add<GrowingBehaviour, JumpingBehaviour, PieceSpawner, WallBehaviour, TowelBehaviour,
              DefaultTargetsBehaviour>();
    types.Add<TurnsDisplayBehaviour, PoolBehaviour, BlockerSlotBorder, BlockerSlotLinks, BlockerViewTransform>();
    // AnimatedBehaviour and CollectedAnimation are absent, as their protected constructors make
    // them bases only.
    types.Add<CreateAnimation, DestroyAnimation, HitAnimation, TouchAnimation, CollectedByObjectiveAnimation,
              CollectedByBoardObjectiveAnimation, BlockerRevealAnimation, StopEffectAnimation,
              SpriteSheetAnimationBehaviour, DelayedHideOnDestroy>();
}

} // namespace

void RegisterEffectTypes(Host::TypeRegistry& types) {
    RegisterEffects(types);
    RegisterPieceBehaviours(types);
    RegisterBlockerBehaviours(types);
}

} // namespace Vesk
