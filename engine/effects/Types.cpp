#include "engine/Types.h"

#include "engine/effects/Actions.h"
#include "engine/effects/Effect.h"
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

void RegisterPieceBehaviours(Host::TypeRegistry& types) {
    using namespace Data::Piece::Behaviour;
    types.Add<CombineSpecials, ShadowBehaviour, SoundMappingsBehaviour>();
    types.Add<DestroyAnimation, CollectedByObjectiveAnimation, CreateSpecialAnimation, CreateAnimation,
              GenerateAnimation, TouchAnimation, ValidSwapAnimation, InvalidSwapAnimation>();
}

} // namespace

void RegisterEffectTypes(Host::TypeRegistry& types) {
    RegisterEffects(types);
    RegisterPieceBehaviours(types);
}

} // namespace Vesk
