/*
 * Builds the in-level booster row and turns taps on it into arming, disarming or an offer to buy.
 * The row joins two sources: the level's boosters manager says which boosters exist and runs them,
 * while the game's inventory holds amounts and unlock levels. Init must come first, since it sets
 * both; after that, inventory events refresh the amounts, and the per-frame updates drive the hint
 * and the button colours.
 */
#include "game/level/hud/BoostersDataView.h"

#include "engine/level/Level.h"
#include "engine/level/boosters/BoostersManager.h"
#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/economy/BoostersManager.h"
#include "game/level/LevelManager.h"
#include "game/level/popups/BoosterPopups.h"
#include "game/level/popups/Match3PopupUtils.h"
#include "game/widgets/Sounds.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"

namespace M3Core {
namespace {

using Orvane::Dependency::Services;
using Vesk::Boosters::IBooster;

// Inclusive: the hint is off with 4 moves left and on with 3.
constexpr int kMovesForHint = 3;
constexpr Host::Color kArmed{0.45f, 1, 0.45f};
constexpr Host::Color kEmpty{0.7f, 0.7f, 0.7f};

} // namespace

// Adds a click handler on each call, so it is meant to run once per button; the row gives each
// booster a freshly instantiated one.
void HUDBooster::Setup(IBooster& booster) {
    m_booster = booster;
    m_image->SetSprite(booster.Type().SpriteUI());
    m_button->Clicked.Add(this, &HUDBooster::OnClicked);
}

// None left shows "+" on a faded icon, since a tap then offers more; 2 left shows "2" at full
// opacity.
void HUDBooster::UpdateAmount(int amount) {
    m_amount = amount;
    m_amountText->SetText(amount == 0 ? "+" : std::to_string(amount));
    m_image->color = Host::Color().WithAlpha(amount == 0 ? 0.4f : 1);
}

void HUDBooster::Describe(Host::Fields& fields) {
    fields("amountText", m_amountText);
    fields("image", m_image);
    fields("background", m_background);
    fields("button", m_button);
}

void HUDBooster::Update() {
    // Having none wins over being armed, so an empty booster is grey even while it is active.
    m_background->color = m_amount == 0 ? kEmpty : m_booster && m_booster->IsActive() ? kArmed : Host::Color();
    // The icon swings between 0.92 and 1.08 of its size, about once a second (2π / 6 ≈ 1.05).
    // Without a hint or without stock the pulse is 0, which puts the scale back to 1.
    const float pulse = m_hint && m_amount > 0 ? 0.08f * std::sin(6 * Host::GetClock().Time()) : 0;
    m_image->GetTransform().SetLocalScale(Host::Vector3(1 + pulse));
}

void HUDBooster::OnClicked() {
    if (m_booster) {
        Clicked.Raise(*m_booster);
    }
}

// Can be called again for a new board: the old buttons and subscriptions go before the new ones
// take over. The level and the inventory are set first because building the row reads both.
void BoostersDataView::Init(Vesk::Level& level, bool showAll) {
    m_level = level;
    m_inventory = Services::Resolve<GameManager>()->BoostersManager;
    ClearBoosters();
    SetupBoosters(showAll);
    Owner().SetActive(!m_buttons.empty());
    UpdateBoosters();

    // Dropping the earlier subscriptions keeps a second Init from refreshing twice or listening to
    // the previous level.
    m_subscriptions.clear();
    const auto update = Support::Weakly(this, [this] { UpdateBoosters(); });
    m_subscriptions.push_back(m_inventory->OnBoosterConsumed.Subscribe(update));
    m_subscriptions.push_back(m_inventory->OnBoosterPurchased.Subscribe(update));
    m_subscriptions.push_back(
        level.Events().Level.CompletedAllStages.Subscribe(Support::Weakly(this, [this] { OnGoalsCompleted(); })));
}

void BoostersDataView::ClearBoosters() {
    // The member list is emptied before the first button is destroyed, so it never holds a
    // destroyed one.
    for (const Host::Ref<HUDBooster>& button : std::exchange(m_buttons, {})) {
        Host::DestroyImmediate(&button->Owner());
    }
    // New buttons start without a hint. Clearing the flag lets the next Update see a change and
    // mark them if moves are already short.
    m_hintsActivated = false;
}

void BoostersDataView::SetupBoosters(bool showAll) {
    if (m_level->GetBoostersManager() == nullptr) {
        return;
    }
    const int levelIndex = Services::Resolve<GameManager>()->LevelManager->CurrentLevelIndex;
    for (const auto& booster : m_level->GetBoostersManager()->Boosters()) {
        const BoosterConfig* config = m_inventory->GetBooster(booster->Type().Name());
        // The index counts from 0, so an UnlockLevel of 5 shows the booster from index 5 on. One
        // that the inventory does not know appears only with showAll.
        if (showAll || (config != nullptr && config->UnlockLevel <= levelIndex)) {
            HUDBooster& button = Host::Instantiate(*m_boosterTemplate, m_boostersParent.Get());
            button.Owner().SetName(booster->Type().Name());
            button.Setup(*booster);
            button.Clicked.Add(this, &BoostersDataView::OnBoosterClick);
            m_buttons.emplace_back(button);
        }
    }
}

void BoostersDataView::UpdateBoosters() {
    for (const Host::Ref<HUDBooster>& button : m_buttons) {
        if (const IBooster* booster = button->Booster()) {
            button->UpdateAmount(m_inventory->GetBoosterAmount(booster->Type().Name()));
        }
    }
}

// While a booster runs, a tap only makes its sound. Otherwise stock is checked first: with none,
// the active booster is put down, game time stops and the purchase popup opens; with some, the tap
// toggles between armed and not.
void BoostersDataView::OnBoosterClick(IBooster& booster) {
    Host::GetAudio().PlaySound(AudioIds::ButtonBooster);
    if (m_level->GetBoostersManager()->IsBoosterRunning()) {
        return;
    }
    if (!m_inventory->HasEnoughBoosters(booster.Type().Name(), 1)) {
        m_level->GetBoostersManager()->DeactivateActiveBooster();
        Host::GetClock().SetTimeScale(0);
        Match3PopupUtils::CreatePopupBuyInGameBooster(Popups()).Init(booster.Type().Name());
    } else if (booster.IsActive()) {
        Disarm(booster);
    } else {
        Arm(booster);
    }
}

void BoostersDataView::Arm(IBooster& booster) {
    Vesk::Boosters::BoostersManager& boosters = *m_level->GetBoostersManager();
    // At most one booster is armed, so the previous one is put down before this one is selected.
    boosters.DeactivateActiveBooster();
    m_inventory->SelectBooster(true);
    boosters.SelectBooster(booster.Type(), true,
                           Support::Weakly(this, std::bind_front(&BoostersDataView::OnBoosterUsed, this)),
                           Support::Weakly(this, std::bind_front(&BoostersDataView::OnBoosterFinishedRunning, this)));
}

void BoostersDataView::Disarm(IBooster& booster) {
    m_inventory->SelectBooster(false);
    m_level->GetBoostersManager()->SelectBooster(booster.Type(), false);
}

// Stock is spent here, on use, and not on arming, so arming and then disarming costs nothing.
void BoostersDataView::OnBoosterUsed(IBooster& booster) {
    m_inventory->ConsumeForLevel(booster.Type().Name(), 1);
    m_inventory->SelectBooster(false);
}

void BoostersDataView::OnBoosterFinishedRunning(IBooster& booster) {
    if (const BoosterConfig* config = m_inventory->GetBooster(booster.Type().Name())) {
        Host::GetAudio().PlaySound(config->SoundGroup);
    }
    Disarm(booster);
}

// Once the goals are met, an armed booster is put down and the buttons stop taking taps.
void BoostersDataView::OnGoalsCompleted() {
    m_level->GetBoostersManager()->DeactivateActiveBooster();
    for (const Host::Ref<HUDBooster>& button : m_buttons) {
        button->Button().SetEnabled(false);
    }
}

void BoostersDataView::Describe(Host::Fields& fields) {
    fields("boosterTemplate", m_boosterTemplate);
    fields("boostersParent", m_boostersParent);
}

void BoostersDataView::Update() {
    if (!m_level) {
        return;
    }
    const bool movesShort = m_level->RemainingMoves() <= kMovesForHint && !m_level->IsCompleted();
    // Acts only when the state flips, so the buttons are not marked again on every frame.
    if (movesShort != m_hintsActivated) {
        ActivateBoostersHint(movesShort);
    }
}

void BoostersDataView::ActivateBoostersHint(bool enabled) {
    m_hintsActivated = enabled;
    for (const Host::Ref<HUDBooster>& button : m_buttons) {
        button->ActivateHint(enabled);
    }
}

} // namespace M3Core
