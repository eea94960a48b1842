#pragma once

#include "host/scene/SceneObject.h"
#include "support/Event.h"

#include <functional>
#include <vector>

namespace Host {
class Image;
class Sprite;
} // namespace Host

/// The previous and next buttons of a list that shows one item at a time, and a button for each of its pages.
class UIScrollRectPagination : public Host::Component {
public:
    /// Each also shows or hides its group.
    void SetUseNavigationButtons(bool use);
    void SetUsePaginationButtons(bool use);

    void Init(int count, int selectedIndex, std::function<void()> scrollToPreviousCell,
              std::function<void()> scrollToNextCell, std::function<void(int)> scrollToSelectedCell);
    /// Adds or removes buttons at the end.
    void Reload(int count, int selectedIndex);
    virtual void SetSelectedButton(int index);

    void OnPreviousButtonClicked();
    void OnNextButtonClicked();
    void OnPaginationButtonClicked(int index);

    void Describe(Host::Fields& fields) override;
    /// "OnPreviousButtonClicked" and "OnNextButtonClicked".
    void DescribeMessages(Host::Messages& messages) override;
    void Awake() override;

private:
    struct PageButton {
        Host::Ref<Host::SceneObject> object;
        Host::Ref<Host::Image> image;
        Support::Subscription click;
    };

    void InstantiateNewPaginationButton(const Host::SceneObject& original, int index);
    PageButton& AddPaginationButton(Host::SceneObject& object);
    void SetPaginationButtonListener(PageButton& button, int index);
    static void RemovePaginationButton(const PageButton& button);

    Host::Ref<Host::SceneObject> m_navigationGroup, m_paginationGroup, m_paginationButtonTemplate;
    Host::AssetPtr<Host::Sprite> m_imageSelected, m_imageUnSelected;
    bool m_useNavigationButtons = false, m_usePaginationButtons = false;

    std::function<void()> m_scrollToPreviousCell, m_scrollToNextCell;
    std::function<void(int)> m_scrollToSelectedCell;
    std::vector<PageButton> m_buttons;
};
