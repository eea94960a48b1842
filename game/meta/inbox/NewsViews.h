#pragma once

#include "game/meta/UnlockFeatures.h"
#include "game/meta/inbox/NewsManager.h"
#include "game/widgets/Buttons.h"
#include "game/widgets/Popup.h"
#include "host/ui/ListAdapter.h"

namespace M3Core {

namespace UI {
class ScrollViewNewsButton;
}

/// The views of one cell of the inbox, found once when the cell is made.
class ScrollViewNewsCellItem : public Host::ViewsHolder {
public:
    Host::Ref<Host::Text> title, description, buttonText, badgeText, rewardTitle;
    Host::Ref<UI::ScrollViewNewsButton> button;
    Host::Ref<Host::SceneObject> badge, rewardContainer;
    Host::Ref<Host::Image> icon;

    void CollectViews() override;
};

/// The list of the inbox. Loading it marks every message as read.
class ScrollViewNews : public Host::ListAdapter {
public:
    Support::Event<bool /*isEmpty*/> OnListLoaded;
    Support::Event<> OnGiveReward;

    void LoadItems();
    /// Opens the item's link, or pays its reward and takes it off the list.
    void OnNewsButtonClicked(int index);
    /// Every entry is paid in coins.
    void GiveReward(const ResourcePool& reward);

    void Start() override;

protected:
    std::unique_ptr<Host::ViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(Host::ViewsHolder& holder) override;

private:
    /// A message as its cell shows it, translated when the list loads.
    struct ScrollViewNewsCellDataModel {
        NewsItemModel message;
        std::string localizedTitle, localizedText, localizedButtonText;
        /// None without a reward to show.
        std::optional<std::string> localizedReward;
        Host::AssetPtr<Host::Sprite> icon;
        bool isNew = false;
    };

    void ShowCells();

    std::shared_ptr<NewsManager> m_news;
    std::vector<ScrollViewNewsCellDataModel> m_cells;
};

/// The inbox.
class NewsPopup : public Popup {
public:
    /// Pushes itself on that stack.
    void Init(Orvane::GUIControl::UIStackController& stack);

private:
    void OnListLoaded(bool isEmpty) { m_emptyLabel->SetActive(isEmpty); }

    Host::Ref<Host::SceneObject> m_emptyLabel;
};

namespace UI {

/// The button of a message's cell.
class ScrollViewNewsButton : public PPButton {
public:
    /// Replaces what the recycled cell was bound to.
    void Init(ScrollViewNews& list, int newsIdx);
    void OnClick();

protected:
    void OnStarted() override;

private:
    Host::Ref<ScrollViewNews> m_list;
    int m_newsIdx = -1;
};

/// Opens the inbox, and counts the unread messages on its badge. It is hidden until the inbox is unlocked.
class HUDNewsButton : public PPButton {
public:
    void OnClick();
    void RefreshBadgeStatus();
    void CheckFeatureUnlocked();
    void OnFeatureUnlocked(UnlockFeatures::FeatureUnlockType type);

protected:
    void OnStarted() override;

private:
    std::shared_ptr<NewsManager> m_news;
    std::shared_ptr<UnlockFeatures::UnlockFeaturesManager> m_features;
};

} // namespace UI
} // namespace M3Core
