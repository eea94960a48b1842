/*
 * Registers the classes of the view layer with the host's type registry in a single function,
 * which passes them as template arguments and keeps no state of its own.
 */
#include "engine/Types.h"

#include "engine/view/BoardView.h"
#include "engine/view/MaskController.h"
#include "engine/view/ObjectPool.h"
#include "engine/view/ViewTransform.h"
#include "engine/view/animation/AnimationTarget.h"
#include "engine/view/animation/AreaOfEffectAnimation.h"
#include "engine/view/animation/BlockableElement.h"
#include "engine/view/animation/ParticleAnimations.h"
#include "engine/view/animation/TemplateAnimations.h"
#include "engine/view/animation/TransformAnimations.h"
#include "engine/view/authoring/Tooltips.h"
#include "host/assets/TypeRegistry.h"

namespace Vesk {

// The two using directives let the animation and piece classes stand without their namespaces,
// while View:: and Pooling:: are spelled out. A class that is in none of the lists below is not
// added by this function, so a new one needs its name here.
void RegisterViewTypes(Host::TypeRegistry& types) {
    using namespace Data::Piece;
    using namespace Data::Piece::Animation;
    types.Add<View::BoardView, View::MaskController, View::ViewTransform, View::ViewReset, Pooling::PoolSettings>();
    types.Add<PositionAnimation, RotationAnimation, ScaleAnimation, SlicedSpriteSizeAnimation, FadeAnimation>();
    types.Add<TemplateAnimation, BurstTemplateAnimation, ParticleAnimation, BurstParticleAnimation,
              TargetParticleAnimation>();
    types.Add<ComposedAnimation, AreaOfEffectAnimation, AnimationTarget, BlockableElement>();
    types.Add<CubicBezierInterpolation, QuadraticBezierInterpolation, PropertyAttributes::TooltipData>();
}

} // namespace Vesk
