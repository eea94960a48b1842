/*
 * Moves the content along the list's axis and decides when the user may drag it. Scrolling to a
 * cell turns its index into the offset where the item before it ends, and ScrollToPosition then
 * jumps there or starts a tween. StopScrolling can suspend dragging, UpdateScrollState keeps it
 * off while the tween runs, and the list's LateUpdate ends the suspension. In a list that centres
 * its cells, the end of a drag picks the cell to settle on, and the pagination follows the current
 * index.
 */
#include "framework/ui/lists/RecyclingList.h"
#include "framework/ui/transitions/TweenAnimations.h"
#include "host/ui/Canvas.h"

namespace Orvane::GUIControl {

float RecyclingList::ScrollPosition() const {
    return std::abs(Along(Content().AnchoredPosition()));
}

void RecyclingList::SetScrollPosition(float distance) {
    Content().SetAnchoredPosition(GetFinalScrollPosition(distance));
}

// Distances count from the start and are positive, but a horizontal list moves its content to the
// left: 120 becomes {0, 120} or {-120, 0}. ScrollPosition drops the sign again.
Host::Vector2 RecyclingList::GetFinalScrollPosition(float distance) const {
    if (VerticalLayoutGroup) {
        return {0, distance};
    }
    return {HorizontalLayoutGroup ? -distance : 0, 0};
}

void RecyclingList::SetInitialPosition() {
    m_scrollTween.Kill();
    if (!IndexIsValid(InitialIndex)) {
        InitialIndex = 0;
    }
    m_currentIndex = InitialIndex;
    // Needs the offsets from SetDataValues. For index 0 the distance is 0.
    SetScrollPosition(GetCellAccumulatedSize(m_currentIndex - 1));
}

void RecyclingList::EnableScroll() {
    ScrollRect->vertical = static_cast<bool>(VerticalLayoutGroup);
    ScrollRect->horizontal = static_cast<bool>(HorizontalLayoutGroup);
}

void RecyclingList::DisableScroll() {
    ScrollRect->vertical = ScrollRect->horizontal = false;
}

void RecyclingList::UpdateScrollState() {
    const bool isAnimationInCharge = m_isDragSuspended && m_scrollTween.IsActive();
    if (ScrollViewContentSize() > ScrollViewSize() && !isAnimationInCharge) {
        EnableScroll();
    } else {
        DisableScroll();
    }
}

void RecyclingList::SelectCell(int index) {
    // The pagination hears of it only if the index really changes.
    if (std::exchange(m_currentIndex, index) != index && Pagination) {
        Pagination->SetSelectedButton(index);
    }
}

void RecyclingList::ScrollToCell(int index) {
    if (!IndexIsValid(index)) {
        return;
    }
    if (CenterOnCell) {
        SelectCell(index);
    }
    ScrollToPosition(GetCellAccumulatedSize(index - 1), true);
}

void RecyclingList::ScrollToClosestCell(ScrollDirection direction) {
    // The direction's value is the step to add. Past either end the current cell stays selected,
    // and the list scrolls back to it.
    if (const int index = m_currentIndex + static_cast<int>(direction); IndexIsValid(index)) {
        SelectCell(index);
    }
    ScrollToCurrentCell();
}

void RecyclingList::ScrollToFinalPosition() {
    if (CenterOnCell || LastCellPosition == ShowLastCellPosition::AtStart) {
        ScrollToCell(ItemCount() - 1);
    } else if (ItemCount() > 0) {
        // Content shorter than the view gives a negative difference, which becomes 0.
        ScrollToPosition(std::max(ScrollViewContentSize() - ScrollViewSize(), 0.0f), true);
    }
}

void RecyclingList::ScrollToPosition(float distance, bool animate) {
    // An earlier tween has to end first, or it would go on moving the content.
    StopScrolling();
    if (!animate) {
        SetScrollPosition(distance);
        m_requiresRefresh = true;
        return;
    }
    AnchoredPositionAnimation animation(ScrollAnimationTime, GetFinalScrollPosition(distance), ScrollAnimationEaseType,
                                        ScrollAnimationCurve);
    animation.Load(Content().Owner());
    // The first step starts the tween, and is all that there is to it.
    animation.Animate().Step();
    m_scrollTween = animation.GetTween();
}

void RecyclingList::StopScrolling() {
    ScrollRect->StopMovement();
    Host::Canvas::ForceUpdateCanvases();
    m_scrollTween.Kill();
    // Set before any new tween starts. If none follows, the next LateUpdate gives dragging back.
    if (DisableDragWhileScrollingAnimation) {
        m_isDragSuspended = true;
        DisableScroll();
    }
}

void RecyclingList::OnDrag(Host::PointerEventData&) {
    if (DisableDragWhileScrollingAnimation && m_scrollTween.IsActive()) {
        StopScrolling();
    }
}

void RecyclingList::OnEndDrag(Host::PointerEventData&) {
    if (!CenterOnCell) {
        return;
    }
    // The position has no sign, so a pull beyond the start would read as a swipe towards the end.
    const bool isBeforeStart = glm::dot(Content().AnchoredPosition(), GetFinalScrollPosition(1)) < 0;
    // A pull 30 beyond the start from position 0 gives -30, a swipe towards the start, where the
    // bare position would give +30.
    const float delta = (isBeforeStart ? -ScrollPosition() : ScrollPosition()) - m_startScrollingPosition;
    if (std::abs(delta) >= DeltaDragCell) {
        ScrollToClosestCell(delta < 0 ? ScrollDirection::LeftOrTop : ScrollDirection::RightOrBottom);
    } else {
        ScrollToCurrentCell();
    }
}

void RecyclingList::ApplyPaginationRule() {
    if (!Pagination) {
        return;
    }
    if (CenterOnCell) {
        Pagination->SetUseNavigationButtons(UseNavigationButtons);
        Pagination->SetUsePaginationButtons(UsePaginationButtons);
        Pagination->Owner().SetActive(true);
    } else {
        // Clearing the reference makes the later checks for a pagination skip it.
        std::exchange(Pagination, {})->Owner().SetActive(false);
    }
}

void RecyclingList::SetupPagination() {
    if (Pagination) {
        // The weak wrappers keep a button from calling into a list that is gone.
        Pagination->Init(ItemCount(), m_currentIndex, Support::Weakly(this, [this] { ScrollToPreviousCell(); }),
                         Support::Weakly(this, [this] { ScrollToNextCell(); }),
                         Support::Weakly(this, [this](int index) { ScrollToCell(index); }));
    }
}

} // namespace Orvane::GUIControl
