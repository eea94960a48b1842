/*
 * Enters the UI component, effect and timeline types in the host's type registry.
 * `RegisterUITypes` is the entry point: it adds the controllers, transitions, input, tooltip and
 * widget types itself and then calls the two local helpers for step animations and timelines. The
 * types are passed as template arguments, so each one must be declared by a header included here.
 * The registry belongs to the caller and is only filled.
 */
#include "framework/ui/Types.h"

#include "framework/ui/controllers/UILayersController.h"
#include "framework/ui/controllers/UIStackController.h"
#include "framework/ui/input/EventSystemsIntaller.h"
#include "framework/ui/input/GestureDetector.h"
#include "framework/ui/input/PhysicsRaycasterCustomSort.h"
#include "framework/ui/input/PinchableScrollRect.h"
#include "framework/ui/input/QZStandaloneInputModule.h"
#include "framework/ui/lists/UIScrollRectPagination.h"
#include "framework/ui/stepanimation/AnchorsEffect.h"
#include "framework/ui/stepanimation/Animation.h"
#include "framework/ui/stepanimation/GraphicEffects.h"
#include "framework/ui/stepanimation/TransformEffects.h"
#include "framework/ui/stepanimation/TriggerEffects.h"
#include "framework/ui/timeline/EventTracks.h"
#include "framework/ui/timeline/ValueTracks.h"
#include "framework/ui/tooltips/UITooltipController.h"
#include "framework/ui/transitions/FrameAnimations.h"
#include "framework/ui/transitions/TweenAnimations.h"
#include "framework/ui/widgets/BasicProgressBarController.h"
#include "framework/ui/widgets/QZLayoutGroups.h"
#include "framework/ui/widgets/QZText.h"
#include "framework/ui/widgets/UISafeAreaView.h"
#include "host/assets/TypeRegistry.h"

namespace Orvane {

namespace {

// The namespace is opened inside the function, so that short names such as `Animation` and `Group`
// do not spread to the rest of the code here.
void RegisterStepAnimationTypes(Host::TypeRegistry& types) {
    using namespace GUIAnimation;
    types.Add<Animation, Group, EffectsGroup>();
    // These effects come from the anchors, graphic and transform groups of headers; the trigger
    // effects follow in a call of their own. The split is only for reading, as both calls fill the
    // same registry.
    types.Add<PositionEffect, TransformEffect, RotationEffect, ScaleEffect, AnchorsEffect, ColorEffect, OpacityEffect,
              UniformEffect>();
    types.Add<CallbackEffect, AnimatorEffect, SceneObjectEnablerEffect, ParticleSpawnerEffect, ParticlePlayerEffect,
              ParticleStopperEffect>();
}

void RegisterTimelineTypes(Host::TypeRegistry& types) {
    using namespace TimelinePlayables;
    // Each track is listed next to its asset, here and in the next call, ten pairs in all. A new
    // timeline type needs both halves added.
    types.Add<PositionPlayableTrack, PositionPlayableAsset, RotationPlayableTrack, RotationPlayableAsset,
              ScalePlayableTrack, ScalePlayableAsset, ColorPlayableTrack, ColorPlayableAsset, OpacityPlayableTrack,
              OpacityPlayableAsset>();
    types.Add<AudioPlayableTrack, AudioPlayableAsset, TextPlayableTrack, TextPlayableAsset, TimeScalePlayableTrack,
              TimeScalePlayableAsset, InstantiatePlayableTrack, InstantiatePlayableAsset, DestroyPlayableTrack,
              DestroyPlayableAsset>();
}

} // namespace

void RegisterUITypes(Host::TypeRegistry& types) {
    using namespace GUIControl;
    // `UI3DCamera` is not in this list: `UILayersController` attaches it in code to its 3D
    // cameras.
    types.Add<UIViewController, UIParentController, UIStackController, UILayersController, UI3DContainer>();
    types.Add<FadeAnimationFactory, ScaleAnimationFactory, SlideAnimationFactory, AnchoredPositionAnimationFactory,
              RotateForEverAnimationFactory, CombinedAnimationFactory, HostLegacyAnimationFactory,
              HostTimelineAnimationFactory, Loader>();
    types.Add<EventSystemsIntaller, QZStandaloneInputModule, PhysicsRaycasterCustomSort>();
    // These two live in a nested namespace, and `BasicProgressBarController` below in another,
    // hence the qualifiers.
    types.Add<GestureDetector::GestureDetectorInstaller, GestureDetector::PinchableScrollRect>();
    types.Add<UITooltipController, QZTooltipTrigger, QZTooltipViewController, UIScrollRectPagination>();
    types.Add<QZText, UISafeAreaView, QZHorizontalLayoutGroup, QZVerticalLayoutGroup,
              UIComponents::BasicProgressBarController>();
    // The helpers get the same registry, so one call of this function covers all the groups.
    RegisterStepAnimationTypes(types);
    RegisterTimelineTypes(types);
}

} // namespace Orvane
