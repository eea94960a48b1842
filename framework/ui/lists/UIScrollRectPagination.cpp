/*
 * Keeps a row of page buttons in step with a list's item count and passes clicks on to the list
 * through three callbacks. Init stores the callbacks and builds the row, Reload adjusts its length
 * later, and SetSelectedButton swaps the sprites. A button's place in m_buttons is its page index.
 * Clicks only call back: they don't move the selection here, so the owner has to report a new
 * index.
 */
#include "framework/ui/lists/UIScrollRectPagination.h"

#include "framework/core/base/SceneObjectExtension.h"
#include "framework/core/base/TransformExtension.h"
#include "host/ui/Controls.h"
#include "support/Algorithms.h"

void UIScrollRectPagination::Describe(Host::Fields& fields) {
    fields("navigationGroup", m_navigationGroup);
    fields("paginationGroup", m_paginationGroup);
    fields("paginationButtonTemplate", m_paginationButtonTemplate);
    fields("imageSelected", m_imageSelected);
    fields("imageUnSelected", m_imageUnSelected);
    fields("useNavigationButtons", m_useNavigationButtons);
    fields("usePaginationButtons", m_usePaginationButtons);
}

void UIScrollRectPagination::DescribeMessages(Host::Messages& messages) {
    messages("OnPreviousButtonClicked", this, &UIScrollRectPagination::OnPreviousButtonClicked);
    messages("OnNextButtonClicked", this, &UIScrollRectPagination::OnNextButtonClicked);
}

// A switched-on feature without its group fails here at once, with a message that names the
// missing field.
void UIScrollRectPagination::Awake() {
    if (m_useNavigationButtons && !m_navigationGroup) {
        throw Support::Exception("You are trying to 'Use Navigation Buttons' but 'Navigation Group' is not assigned");
    }
    if (m_usePaginationButtons && !m_paginationGroup) {
        throw Support::Exception("You are trying to 'Use Pagination Buttons' but 'Pagination Group' is not assigned");
    }
}

void UIScrollRectPagination::SetUseNavigationButtons(bool use) {
    m_useNavigationButtons = use;
    if (m_navigationGroup) {
        m_navigationGroup->SetActive(use);
    }
}

void UIScrollRectPagination::SetUsePaginationButtons(bool use) {
    m_usePaginationButtons = use;
    if (m_paginationGroup) {
        m_paginationGroup->SetActive(use);
    }
}

void UIScrollRectPagination::Init(int count, int selectedIndex, std::function<void()> scrollToPreviousCell,
                                  std::function<void()> scrollToNextCell,
                                  std::function<void(int)> scrollToSelectedCell) {
    // The callbacks are stored before Reload, which may return early; the navigation buttons then
    // still work without any page buttons.
    m_scrollToPreviousCell = std::move(scrollToPreviousCell);
    m_scrollToNextCell = std::move(scrollToNextCell);
    m_scrollToSelectedCell = std::move(scrollToSelectedCell);
    Reload(count, selectedIndex);
}

void UIScrollRectPagination::Reload(int count, int selectedIndex) {
    // Without the flag, the group or the template, buttons made earlier stay as they are and the
    // selection isn't redrawn.
    if (!m_usePaginationButtons || !m_paginationGroup || !m_paginationButtonTemplate) {
        return;
    }
    // Counts below zero are taken as zero and empty the row. With five buttons and a count of 3,
    // those at 4 and 3 go, in that order.
    for (; Support::Count(m_buttons) > std::max(count, 0); m_buttons.pop_back()) {
        RemovePaginationButton(m_buttons.back());
    }
    // Going from three buttons to five makes only 3 and 4. As the row changes only at its end, the
    // index each older button captured still fits.
    for (int index = Support::Count(m_buttons); index < count; ++index) {
        InstantiateNewPaginationButton(*m_paginationButtonTemplate, index);
    }
    SetSelectedButton(selectedIndex);
}

void UIScrollRectPagination::SetSelectedButton(int index) {
    if (!m_usePaginationButtons) {
        return;
    }
    // An index outside the row shows every button as unselected. Buttons without an image still
    // count as a position.
    for (int position = 0; const PageButton& button : m_buttons) {
        if (button.image) {
            button.image->SetSprite(position == index ? m_imageSelected : m_imageUnSelected);
        }
        ++position;
    }
}

void UIScrollRectPagination::InstantiateNewPaginationButton(const Host::SceneObject& original, int index) {
    Host::SceneObject& object = Host::Instantiate(original, &m_paginationGroup->GetTransform());
    Orvane::Base::ResetLocalTransform(object.GetTransform());
    // The copy is switched on explicitly, so the template itself may be kept inactive in the
    // scene.
    object.SetActive(true);
    SetPaginationButtonListener(AddPaginationButton(object), index);
}

auto UIScrollRectPagination::AddPaginationButton(Host::SceneObject& object) -> PageButton& {
    // The reference lasts only until m_buttons next changes; the caller uses it at once to set the
    // listener.
    return m_buttons.emplace_back(PageButton{object, object.GetComponent<Host::Image>(), {}});
}

void UIScrollRectPagination::SetPaginationButtonListener(PageButton& button, int index) {
    if (auto* control = button.object->GetComponent<Host::Button>()) {
        // Listeners already on the event are dropped first, so that a click leads only to the page
        // captured here.
        control->Clicked.Clear();
        button.click = control->Clicked.Subscribe([this, index] { OnPaginationButtonClicked(index); });
    }
}

void UIScrollRectPagination::RemovePaginationButton(const PageButton& button) {
    if (button.object) {
        Orvane::Base::DestroyAnyway(*button.object);
    }
}

void UIScrollRectPagination::OnPreviousButtonClicked() {
    if (m_useNavigationButtons && m_scrollToPreviousCell) {
        m_scrollToPreviousCell();
    }
}

void UIScrollRectPagination::OnNextButtonClicked() {
    if (m_useNavigationButtons && m_scrollToNextCell) {
        m_scrollToNextCell();
    }
}

void UIScrollRectPagination::OnPaginationButtonClicked(int index) {
    // The flag is checked on each click, so switching it off also silences buttons that exist
    // already.
    if (m_usePaginationButtons && m_scrollToSelectedCell) {
        m_scrollToSelectedCell(index);
    }
}
