/*
 * Offers extra moves for coins, with boosters where the configuration lists them, and hands them
 * out once paid. Init copies the offer and SetupExtraItems settles which boosters come with it;
 * that list, m_extraBoosterList, is both what is drawn and what OnBuySuccess grants. Refusing goes
 * through the exit question, whose callback closes this popup. The popup can also turn see-through
 * to show what lies behind it: m_minimizedInFrame is set for as long as that lasts, and a later
 * press or a close request brings the offer back.
 */
#include "game/level/popups/PopupBuyMoreMoves.h"

#include "engine/level/Level.h"
#include "engine/level/boosters/BoostersManager.h"
#include "framework/core/dependency/Services.h"
#include "framework/services/alerts/HostAlertView.h"
#include "game/core/GameManager.h"
#include "game/core/tracking/TrackStrings.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/LivesManager.h"
#include "game/economy/ResourcesManager.h"
#include "game/level/LevelManager.h"
#include "game/level/popups/Match3PopupUtils.h"
#include "game/widgets/Sounds.h"
#include "game/widgets/Texts.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/input/Input.h"
#include "host/render/Screen.h"
#include "host/scene/Messages.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Canvas.h"
#include "host/ui/Layout.h"

namespace M3Core {
namespace {

constexpr int kVideoAdMoves = 5;
constexpr float kCrowdedItemScale = 0.9f;

/// In whole hundredths.
int CalculateAspectRatio(int width, int height) {
    // Whole division cuts the ratio off: 1920 by 1080 and 16 by 9 both give 177, 4 by 3 gives 133.
    // A size of zero or less gives 0, which counts as narrow.
    return width > 0 && height > 0 ? 100 * width / height : 0;
}

} // namespace

void PopupBuyMoreMoves::Init(std::function<void(int)> callbackBuyMovements, const ExtraMoveConfig* extraMoveConfig) {
    m_gameManager = Orvane::Dependency::Services::Resolve<GameManager>();
    m_callbackBuyMovements = std::move(callbackBuyMovements);
    m_foodView->Init(GameResources::ResourcesManager::kCoinsResource);
    // Without a configuration the offer is hidden, while the goals and the life are still listed.
    m_offerGroup->SetActive(extraMoveConfig != nullptr);
    if (extraMoveConfig != nullptr) {
        m_extraMoveConfig = *extraMoveConfig;
        ShowOffer();
    }
    SetupGoals(false);
    if (!m_gameManager->LivesManager->HadInfiniteLives()) {
        SetupLifeIndicator(false);
    }
    ResizeScrollContent();
}

void PopupBuyMoreMoves::ShowOffer() {
    m_videoGroup->SetActive(m_extraMoveConfig.VideoAd);
    m_paidGroup->SetActive(!m_extraMoveConfig.VideoAd);
    for (const Host::Ref<Host::Text>& label : m_priceText) {
        label->SetText(FormatCount(m_extraMoveConfig.Price));
    }
    for (const Host::Ref<Host::Text>& label : m_movesText) {
        label->SetText("+" + std::to_string(m_extraMoveConfig.Moves));
    }
    // The video label shows the fixed number of moves, not the configured one.
    m_movesVideoText->SetText("+" + std::to_string(kVideoAdMoves));
    SetupExtraItems();
}

void PopupBuyMoreMoves::SetupExtraItems() {
    AdaptItemsLayoutToAspect();
    for (const ExtraMoveConfig::BoosterAmount& entry : m_extraMoveConfig.Boosters) {
        // An entry that yields no booster is neither drawn nor granted.
        if (const BoosterAmount given = DecideBooster(entry); given.Booster) {
            // Stored as decided, because a replacement is picked at random: deciding again at the
            // purchase could grant another booster than the one shown.
            m_extraBoosterList.push_back(given);
            HUDExtraMoveItem& item = Host::Instantiate(*m_extraItemTemplate, m_extraItemsParent.Get());
            // The scale goes by the entries configured, not by those shown: three entries are
            // drawn at 0.9 even if one of them was dropped.
            item.GetTransform().SetLocalScale(
                Host::Vector3(m_extraMoveConfig.Boosters.size() > 2 ? kCrowdedItemScale : 1));
            item.Init(given.Booster->SpriteUI(), given.Amount);
        }
    }
    m_crossSeparator->SetActive(!m_extraBoosterList.empty());
    m_extraItemsParent->Owner().SetActive(!m_extraBoosterList.empty());
}

// An in-game booster that the player has not met yet gives way to one that acts by itself.
PopupBuyMoreMoves::BoosterAmount PopupBuyMoreMoves::DecideBooster(const ExtraMoveConfig::BoosterAmount& entry) const {
    const BoostersManager& inventory = *m_gameManager->BoostersManager;
    const BoosterKind kind = entry.Booster.Get();
    const BoosterConfig* config = kind ? inventory.GetBooster(kind->Name()) : nullptr;
    // A missing kind and one that the inventory does not hold end alike, as an entry without a
    // booster.
    if (config == nullptr) {
        return {};
    }
    if (kind->InGame() && !inventory.IsAvailable(*config)) {
        // The replacement comes as a single one, whatever the entry's amount: an entry of 3
        // becomes 1.
        return {BoostersManager::GetRandomSpawnBooster(), 1};
    }
    return {kind, entry.Amount};
}

void PopupBuyMoreMoves::AdaptItemsLayoutToAspect() {
    auto& layout = m_extraItemsParent->Parent()->Owner().RequireComponent<Host::HorizontalLayoutGroup>();
    const std::size_t count = m_extraMoveConfig.Boosters.size();
    Host::Insets padding = layout.Padding();
    // The count is that of the configured entries, as no item has been made yet. On a screen of 16
    // by 9 or wider, one or two entries are spaced by 60 and three or more by 25.
    if (CalculateAspectRatio(Host::GetScreen().width, Host::GetScreen().height) >= CalculateAspectRatio(16, 9)) {
        layout.SetSpacing(count < 3 ? 60 : 25);
    } else if (count == 1) {
        layout.SetSpacing(25);
    } else if (count == 2) {
        padding.left = 22;
        layout.SetSpacing(10);
    } else if (count >= 4) {
        padding.left = -10;
        layout.SetSpacing(-25);
    }
    // On a narrower screen three entries, or none, match no case above and keep the layout's own
    // spacing and padding.
    layout.SetPadding(padding);
}

void PopupBuyMoreMoves::OnBuyMoreMovements() {
    const ChangeReason reason{TrackStrings::kBuyMoves, std::to_string(m_gameManager->LevelManager->LastLevelIndex()),
                              std::to_string(m_extraMoveConfig.Moves)};
    // Nothing is granted here: the moves and boosters wait for the callback.
    m_gameManager->CoinsManager->ConsumeCoins(m_extraMoveConfig.Price, [this] { OnBuySuccess(); }, reason);
}

void PopupBuyMoreMoves::OnBuySuccess() {
    LeaveImmediately();
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    Vesk::Data::Boosters::BoosterTypeList toActivate;
    for (const auto& [kind, amount] : m_extraBoosterList) {
        // In-game kinds go into the inventory. The others are gathered for the level to activate
        // right away.
        if (kind->InGame()) {
            m_gameManager->BoostersManager->AddBooster(kind->Name(), amount,
                                                       {TrackStrings::kBuyBooster, TrackStrings::kBoosterPopup});
        } else {
            // The list holds a kind once for each unit, so an amount of 2 adds it twice. The clamp
            // matters because `insert` takes an unsigned count, and a negative amount would turn
            // into a huge one.
            toActivate.insert(toActivate.end(), std::max(amount, 0), kind);
        }
    }
    // The moves are handed over before the level activates the boosters.
    m_callbackBuyMovements(m_extraMoveConfig.Moves);
    m_gameManager->LevelManager->CurrentLevel()->GetBoostersManager()->InitializeActivatedBoosters(toActivate);
}

void PopupBuyMoreMoves::OnQuit() {
    SetSeeThrough(false);
    ExitConfirmationPopup& confirmation = Match3PopupUtils::CreateExitConfirmationPopup(Popups());
    // Kept so that Withdraw can take the question down as well.
    m_exitConfirmation = confirmation;
    confirmation.Init(Support::Weakly(this, [this] { LeaveImmediately(); }),
                      m_gameManager->LevelManager->CurrentLevelIndex);
}

void PopupBuyMoreMoves::OnClose() {
    // While see-through, a close request only brings the offer back; the next one asks about
    // quitting.
    if (m_minimizedInFrame) {
        SetSeeThrough(false);
        return;
    }
    OnQuit();
}

// A level won under the offer has nothing to give up: left standing, the question would lose the won level.
void PopupBuyMoreMoves::Withdraw() {
    if (m_exitConfirmation) {
        Popups().RemoveScreen(*m_exitConfirmation);
    }
    LeaveImmediately();
}

void PopupBuyMoreMoves::OnMinimize() {
    SetSeeThrough(true);
}

void PopupBuyMoreMoves::SetSeeThrough(bool seeThrough) {
    auto& group = Owner().RequireComponent<Host::CanvasGroup>();
    // Alpha and raycasts change together: an invisible popup that still blocked raycasts would
    // swallow touches meant for what lies behind it.
    group.alpha = seeThrough ? 0 : 1;
    group.blocksRaycasts = !seeThrough;
    // The frame number doubles as the flag for being see-through, and tells Update which frame's
    // press to ignore.
    m_minimizedInFrame = seeThrough ? std::optional(Host::GetClock().FrameCount()) : std::nullopt;
}

// The popup reads the pointer itself, so the shade of a dialog over it cannot stop a tap: it stands still while a
// dialog is up.
void PopupBuyMoreMoves::Update() {
    // The tap that minimised the popup may still count as a press in its own frame: minimised in
    // frame 500, the popup comes back on a press from frame 501 on.
    if (m_minimizedInFrame && m_minimizedInFrame != Host::GetClock().FrameCount() &&
        Host::GetInput().WasPointerPressed() && !Orvane::Alert::BaseHostAlertViewController::AnyShown()) {
        Host::GetInput().TakePointerPress();
        SetSeeThrough(false);
    }
}

void PopupBuyMoreMoves::Describe(Host::Fields& fields) {
    GoalListPopup::Describe(fields);
    fields("offerGroup", m_offerGroup);
    fields("videoGroup", m_videoGroup);
    fields("paidGroup", m_paidGroup);
    fields("crossSeparator", m_crossSeparator);
    fields("priceText", m_priceText);
    fields("movesText", m_movesText);
    fields("movesVideoText", m_movesVideoText);
    fields("extraItemTemplate", m_extraItemTemplate);
    fields("extraItemsParent", m_extraItemsParent);
    fields("foodView", m_foodView);
}

void PopupBuyMoreMoves::DescribeMessages(Host::Messages& messages) {
    GoalListPopup::DescribeMessages(messages);
    messages("OnBuyMoreMovements", this, &PopupBuyMoreMoves::OnBuyMoreMovements);
    messages("OnQuit", this, &PopupBuyMoreMoves::OnQuit);
    messages("OnWatchVideoAd", this, &PopupBuyMoreMoves::OnWatchVideoAd);
    messages("OnMinimize", this, &PopupBuyMoreMoves::OnMinimize);
}

} // namespace M3Core
