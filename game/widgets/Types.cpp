/*
 * Adds the widget types to the host's type registry in one call, grouped roughly by the header
 * that declares them. The order of the groups carries no dependency within this function. A new
 * widget has to be listed here to be registered by this call.
 */
#include "game/Types.h"

#include "game/widgets/AspectRatio.h"
#include "game/widgets/AtlasImage.h"
#include "game/widgets/Buttons.h"
#include "game/widgets/CrossPromo.h"
#include "game/widgets/Difficulty.h"
#include "game/widgets/SaveFailureNotice.h"
#include "game/widgets/SmallWidgets.h"
#include "game/widgets/TarnTextPro.h"
#include "game/widgets/VisualEffects.h"
#include "host/assets/TypeRegistry.h"

namespace M3Core {

// Only concrete types are listed: ParallaxBase is left out, while the two animators built on it
// are added. The using directive serves the aspect ratio types in the statement after it.
void RegisterWidgetTypes(Host::TypeRegistry& types) {
    types.Add<Orvane::GUIControl::QZButton, UI::PPButton, Orvane::GUIControl::TarnTextPro, TarnInputField>();
    types.Add<DifficultyConfig, TextColorBasedOnDifficulty, UI::SpriteBasedOnDifficulty>();
    using namespace AspectRatioAdapters;
    types.Add<AspectRatioVariant, AdaptContentSizeFitterToAspectRatio, AdaptLayoutGroupToAspectRatio,
              AdaptRectTransformToAspectRatio, AdaptTransformToAspectRatio>();
    types.Add<SpriteAtlas, AtlasImage, AtlasSpriteRenderer>();
    types.Add<ProgressBar, UpgradeSliderController, Spinner, TabBar, UI::TabBarButton, AnimationDelay, SetSortingLayer,
              XtestScript, CustomList>();
    types.Add<ScreenTransitionImageEffect, MaterialVectorExposer, BackgroundScroller, VertexAnimationScript,
              ParallaxAnimator, ParallaxTweenAnimator>();
    types.Add<CrossPromoPopupController, CrossPromoCellController>();
    types.Add<SaveFailureNotice>();
}

} // namespace M3Core
