#pragma once

#include "framework/ui/controllers/UIViewController.h"
#include "framework/ui/lists/UIScrollRectPagination.h"
#include "host/animation/Ease.h"
#include "host/assets/Curve.h"
#include "host/ui/Layout.h"
#include "host/ui/ScrollRect.h"

#include <string_view>
#include <vector>

namespace Orvane::GUIControl {

/// Where in the view the last item comes to rest.
enum class ShowLastCellPosition { AtStart, AtEnd };

inline std::string_view EnumNames(ShowLastCellPosition) {
    return "AtStart AtEnd";
}

enum class ScrollDirection { LeftOrTop = -1, RightOrBottom = 1 };

/// The settings of a recycling list.
class UIScrollRectExtensionInspector : public UIViewController {
public:
    bool UsePooling = true;
    /// One item at a time, which swipes and the pagination change. Items can then be neither added nor removed.
    bool CenterOnCell = false;
    bool UseNavigationButtons = false, UsePaginationButtons = false;
    bool DisableDragWhileScrollingAnimation = false;
    ShowLastCellPosition LastCellPosition = ShowLastCellPosition::AtEnd;

    /// By default the one on its own object, and the groups on that one's content.
    Host::Ref<Host::ScrollRect> ScrollRect;
    Host::Ref<Host::VerticalLayoutGroup> VerticalLayoutGroup;
    Host::Ref<Host::HorizontalLayoutGroup> HorizontalLayoutGroup;
    Host::Ref<Host::GridLayoutGroup> GridLayoutGroup;
    Host::Ref<Host::SceneObject> LoadingGroup;
    std::vector<Host::Ref<Host::SceneObject>> BaseTemplates;
    Host::Ref<UIScrollRectPagination> Pagination;

    /// How far before and after the view items still get cells.
    int BoundsDelta = 50;
    int InitialIndex = 0;
    float ScrollAnimationTime = 0.5f;
    Host::Ease ScrollAnimationEaseType = Host::Ease::Unset;
    Host::Curve ScrollAnimationCurve;
    /// How far a swipe must go to change the item.
    float DeltaDragCell = 50;

    void Describe(Host::Fields& fields) override;
};

} // namespace Orvane::GUIControl
