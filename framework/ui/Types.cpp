#include "framework/ui/Types.h"

#include "framework/ui/controllers/UILayersController.h"
#include "framework/ui/controllers/UIStackController.h"
#include "framework/ui/transitions/FrameAnimations.h"
#include "framework/ui/transitions/TweenAnimations.h"
#include "framework/ui/widgets/BasicProgressBarController.h"
#include "framework/ui/widgets/QZLayoutGroups.h"
#include "host/assets/TypeRegistry.h"

namespace Orvane {

void RegisterUITypes(Host::TypeRegistry& types) {
    using namespace GUIControl;
    types.Add<UIViewController, UIParentController, UIStackController, UILayersController, UI3DContainer>();
    types.Add<FadeAnimationFactory, ScaleAnimationFactory, SlideAnimationFactory, AnchoredPositionAnimationFactory,
              RotateForEverAnimationFactory, CombinedAnimationFactory, HostLegacyAnimationFactory,
              HostTimelineAnimationFactory, Loader>();
    types.Add<QZHorizontalLayoutGroup, QZVerticalLayoutGroup, UIComponents::BasicProgressBarController>();
}

} // namespace Orvane
