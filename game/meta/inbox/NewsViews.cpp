/*
 * Shows the inbox as a scrolling list in a popup and drives the HUD button that opens it. A click
 * on HUDNewsButton creates a NewsPopup, whose ScrollViewNews copies the manager's messages into
 * cell models and marks them read. Cell holders are filled from those models by index, and a
 * cell's button passes the same index back on a click. The copies are separate from the manager's
 * list, so collecting a reward has to remove the message from both.
 */
#include "game/meta/inbox/NewsViews.h"

#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/economy/CoinsManager.h"
#include "game/widgets/LocalizationKeys.h"
#include "game/widgets/PopupCreationUtils.h"
#include "game/widgets/Sounds.h"
#include "game/widgets/Texts.h"
#include "host/assets/Resources.h"
#include "host/audio/Audio.h"
#include "host/platform/Platform.h"

namespace M3Core {
namespace {

using Orvane::Dependency::Services;
using UnlockFeatures::FeatureUnlockType;

/// The first entry of a reward message that has one.
std::optional<int> ShownReward(const NewsItemModel& message) {
    // The type decides as well as the pool: a Rewards message with a single entry of 50 gives 50,
    // a Link message with the same pool gives nothing. An empty pool is ruled out before begin()
    // is dereferenced.
    if (message.Type != NewsItemType::Rewards || !message.Reward || message.Reward->begin() == message.Reward->end()) {
        return std::nullopt;
    }
    return message.Reward->begin()->second;
}

} // namespace

void ScrollViewNews::Start() {
    ListAdapter::Start();
    // Needed before LoadItems, which reads the messages through it.
    m_news = Services::Resolve<NewsManager>();
    LoadItems();
}

void ScrollViewNews::LoadItems() {
    m_cells.clear();
    std::vector<std::string> ids;
    for (const NewsItemModel& message : m_news->NewsModel.NewsItems) {
        // Chooses the button's label only, so a Rewards message keeps the collect label even when
        // it has no amount to show.
        const bool isReward = message.Type == NewsItemType::Rewards;
        const std::optional<int> amount = ShownReward(message);
        m_cells.push_back({
            .message = message,
            .localizedTitle = Translate(message.HeaderKey),
            .localizedText = Translate(message.TextKey),
            .localizedButtonText = Translate(isReward ? LocalizationKeys::kNewsCollect : message.ButtonTextKey),
            .localizedReward = amount ? std::optional(Translate(LocalizationKeys::kNewsReward, *amount)) : std::nullopt,
            .icon = Host::GetResources().Load<Host::Sprite>(message.Icon),
            .isNew = !message.HasTag(NewsManager::kReadTag),
        });
        ids.push_back(message.Id);
    }
    // Marked only after the cells have recorded isNew, so the new messages keep their badge in the
    // open list while the HUD count drops.
    m_news->AddReadNewsList(ids);
    ShowCells();
}

void ScrollViewNews::ShowCells() {
    ResetItems(static_cast<int>(m_cells.size()));
    // This also runs after each click, so the empty label appears once the last message has been
    // collected.
    OnListLoaded.Raise(m_cells.empty());
}

std::unique_ptr<Host::ViewsHolder> ScrollViewNews::CreateViewsHolder(int itemIndex) {
    auto holder = std::make_unique<ScrollViewNewsCellItem>();
    holder->Init(*cellTemplate, itemIndex);
    return holder;
}

// A holder may have shown another message before, so every view is set here, including those that
// end up hidden or blank.
void ScrollViewNews::UpdateViewsHolder(Host::ViewsHolder& holder) {
    auto& cell = static_cast<ScrollViewNewsCellItem&>(holder);
    const ScrollViewNewsCellDataModel& model = m_cells[holder.ItemIndex()];
    cell.badge->SetActive(model.isNew);
    cell.badgeText->SetText(Translate("LID_POPUP_NEWS_BADGE"));
    cell.title->SetText(model.localizedTitle);
    cell.description->SetText(model.localizedText);
    cell.icon->SetSprite(model.icon);
    // Without a sprite the image is switched off.
    cell.icon->SetEnabled(model.icon != nullptr);

    const NewsItemType type = model.message.Type;
    // Messages of the types Update and None get no button.
    cell.button->Owner().SetActive(type == NewsItemType::Rewards || type == NewsItemType::Link);
    // Binds the button to the current index; after a cell is erased, the later ones move down by
    // one and must be bound again.
    cell.button->Init(*this, holder.ItemIndex());
    cell.buttonText->SetText(model.localizedButtonText);

    cell.rewardContainer->SetActive(model.localizedReward.has_value());
    cell.rewardTitle->SetText(model.localizedReward.value_or(""));
}

void ScrollViewNewsCellItem::CollectViews() {
    // The paths are relative to the cell's root and the result of Find is dereferenced, so the
    // template must contain every child named below. Renaming one there means changing it here.
    const auto part = [&](std::string_view path) -> Host::SceneObject& { return Root().Find(path)->Owner(); };
    title = part("Title").RequireComponent<Host::Text>();
    description = part("Title/Description").RequireComponent<Host::Text>();
    button = part("Button").RequireComponent<UI::ScrollViewNewsButton>();
    buttonText = part("Button/ButtonText").RequireComponent<Host::Text>();
    badge = part("NewsBadge");
    badgeText = part("NewsBadge/NewsBadgeText").RequireComponent<Host::Text>();
    icon = part("Title/Icon").RequireComponent<Host::Image>();
    rewardContainer = part("RewardContainer");
    rewardTitle = part("RewardContainer/RewardTitle").RequireComponent<Host::Text>();
}

void ScrollViewNews::OnNewsButtonClicked(int index) {
    Host::GetAudio().PlaySound(AudioIds::ButtonNews);
    // An index outside the list throws. The references cell and message point into m_cells and
    // must not be used after the erase below.
    ScrollViewNewsCellDataModel& cell = m_cells.at(index);
    const NewsItemModel& message = cell.message;
    cell.isNew = false;
    if (message.Type == NewsItemType::Link) {
        (void)Host::GetPlatform().OpenWebAddress(message.OpenURL);
    } else if (ShownReward(message)) {
        // The amount shown only opens this branch; what is paid is the whole pool that the manager
        // returns. If the manager no longer has the message, nothing is paid, yet the cell still
        // goes.
        if (const auto reward = m_news->CollectReward(message.Id)) {
            GiveReward(*reward);
        }
        m_cells.erase(m_cells.begin() + index);
    }
    ShowCells();
}

void ScrollViewNews::GiveReward(const ResourcePool& reward) {
    for (const auto& [name, amount] : reward) {
        // The entry's name plays no part: entries of 50 and 20 add 70 coins in two calls.
        Services::Resolve<GameManager>()->CoinsManager->AddCoins(amount, {TrackStrings::kSurveyReward});
    }
    OnGiveReward.Raise();
}

void NewsPopup::Init(Orvane::GUIControl::UIStackController& stack) {
    m_emptyLabel = Owner().FindDescendant("EmptyNewsLabel");
    // Subscribes only if the label exists, since the handler uses it unchecked, and before the
    // push, so that a load set off by the push is heard.
    if (auto* list = Owner().GetComponentInChildren<ScrollViewNews>(); list != nullptr && m_emptyLabel) {
        list->OnListLoaded.Add(this, &NewsPopup::OnListLoaded);
    }
    stack.Push(*this);
}

namespace UI {

void ScrollViewNewsButton::Init(ScrollViewNews& list, int newsIdx) {
    m_list = list;
    m_newsIdx = newsIdx;
}

void ScrollViewNewsButton::OnStarted() {
    PPButton::OnStarted();
    // Subscribed here and not in Init, which runs at every binding and would make one click fire
    // several times.
    Clicked.Add(this, &ScrollViewNewsButton::OnClick);
}

void ScrollViewNewsButton::OnClick() {
    // A button not yet bound ignores the click; its index is still -1, which the list would
    // reject.
    if (m_list) {
        m_list->OnNewsButtonClicked(m_newsIdx);
    }
}

void HUDNewsButton::OnStarted() {
    PPButton::OnStarted();
    m_news = Services::Resolve<NewsManager>();
    m_features = Services::Resolve<GameManager>()->UnlockFeaturesManager;
    m_news->UpdatedPendingNews.Add(this, &HUDNewsButton::RefreshBadgeStatus);
    m_features->OnUnlockFeature.Add(this, &HUDNewsButton::OnFeatureUnlocked);
    m_features->OnResetFeatures.Add(this, &HUDNewsButton::CheckFeatureUnlocked);
    Clicked.Add(this, &HUDNewsButton::OnClick);
    // The events report changes only, so the present state is read once here. Both calls need the
    // services resolved above.
    RefreshBadgeStatus();
    CheckFeatureUnlocked();
}

void HUDNewsButton::OnClick() {
    PopupCreationUtils::CreateNewsPopup().Init(Screens());
    Host::GetAudio().PlaySound(AudioIds::ButtonNews);
}

void HUDNewsButton::RefreshBadgeStatus() {
    Host::SceneObject* badge = Owner().FindDescendant("Badge");
    const Host::SceneObject* label = Owner().FindDescendant("BadgeText");
    // The badge is left alone unless both objects are found. At zero unread it is hidden, though
    // its text is still written.
    if (badge != nullptr && label != nullptr) {
        const int unread = m_news->GetUnreadNewsCount();
        badge->SetActive(unread > 0);
        label->RequireComponent<Host::Text>().SetText(std::to_string(unread));
    }
}

void HUDNewsButton::CheckFeatureUnlocked() {
    // Can hide as well as show: after a reset the set is empty, so the button disappears until
    // NEWS is unlocked again.
    Owner().SetActive(m_features->IsFeatureUnlocked(FeatureUnlockType::NEWS));
}

void HUDNewsButton::OnFeatureUnlocked(FeatureUnlockType type) {
    // Other features leave the button as it is.
    if (type == FeatureUnlockType::NEWS) {
        Owner().SetActive(true);
    }
}

} // namespace UI
} // namespace M3Core
