/*
 * Lists the settings of a recycling list by name, after those of the controller it derives from,
 * so that code working on fields can reach them without knowing the class.
 */
#include "framework/ui/lists/UIScrollRectExtensionInspector.h"

#include "host/assets/Fields.h"

namespace Orvane::GUIControl {

void UIScrollRectExtensionInspector::Describe(Host::Fields& fields) {
    UIViewController::Describe(fields);
    // Each string is a key of its own, separate from the member's name: renaming the member leaves
    // the key alone, while changing the string makes it a different field.
    fields("usePooling", UsePooling);
    fields("centerOnCell", CenterOnCell);
    fields("useNavigationButtons", UseNavigationButtons);
    fields("usePaginationButtons", UsePaginationButtons);
    fields("disableDragWhileScrollingAnimation", DisableDragWhileScrollingAnimation);
    fields("lastCellPosition", LastCellPosition);
    fields("scrollRect", ScrollRect);
    fields("verticalLayoutGroup", VerticalLayoutGroup);
    fields("horizontalLayoutGroup", HorizontalLayoutGroup);
    fields("gridLayoutGroup", GridLayoutGroup);
    fields("loadingGroup", LoadingGroup);
    fields("baseTemplates", BaseTemplates);
    fields("pagination", Pagination);
    fields("boundsDelta", BoundsDelta);
    fields("initialIndex", InitialIndex);
    fields("scrollAnimationTime", ScrollAnimationTime);
    fields("scrollAnimationEaseType", ScrollAnimationEaseType);
    fields("scrollAnimationCurve", ScrollAnimationCurve);
    fields("deltaDragCell", DeltaDragCell);
}

} // namespace Orvane::GUIControl
