/*
 * Fills and runs the popup shown before a level, in two forms: a first try opened from the map,
 * and a replay after a loss. Init must run first, since the other methods use the game manager
 * that it resolves; it sets the texts and pictures for the form and builds the booster cells and
 * goal rows. A click on a cell marks a booster or opens a purchase, and no owned booster is used
 * up until OnPlayLevel has found a life to play with. Play then activates the marked boosters and
 * goes to the level scene, or to the map without a life. A replay stops game time, so both of its
 * ways out set the time scale back to 1.
 */
#include "game/level/popups/PreLevelStart.h"

#include "engine/data/LevelData.h"
#include "engine/goals/LevelGoals.h"
#include "engine/level/Level.h"
#include "engine/level/boosters/BoosterTypeData.h"
#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/core/tracking/TrackManager.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/LivesManager.h"
#include "game/economy/views/NotEnoughLivesPopup.h"
#include "game/level/LevelManager.h"
#include "game/level/hud/LevelGoal.h"
#include "game/level/popups/BoosterItemCell.h"
#include "game/level/popups/BoosterPopups.h"
#include "game/level/popups/Match3PopupUtils.h"
#include "game/level/scene/LevelController.h"
#include "game/widgets/LocalizationKeys.h"
#include "game/widgets/PopupCreationUtils.h"
#include "game/widgets/Sounds.h"
#include "game/widgets/Texts.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/scene/Messages.h"
#include "host/scene/Transform.h"
#include "support/Algorithms.h"

namespace M3Core {
namespace {

using Orvane::Dependency::Services;

// Degrees by which each cell is turned further than its neighbour nearer the end of the row.
constexpr float kArcStep = 25;

std::string DifficultyKey(Vesk::Data::Difficulty difficulty) {
    // The enum counts from one below zero, so it is shifted by one to index the names: -1 gives
    // EASY, 0 NORMAL and 2 SUPERHARD. A value outside that range takes the nearest end, so 5 also
    // gives SUPERHARD.
    constexpr const char* kNames[] = {"EASY", "NORMAL", "HARD", "SUPERHARD"};
    return std::string(LocalizationKeys::kDifficulty) + kNames[std::clamp(static_cast<int>(difficulty) + 1, 0, 3)];
}

} // namespace

void PreLevelStart::Init(int levelIndex, bool replay, bool shouldLoseLife) {
    m_gameManager = Services::Resolve<GameManager>();
    m_currentLevelId = levelIndex;
    m_replayLevel = replay;
    if (replay) {
        Host::GetClock().SetTimeScale(0);
        // Has to come before the difficulty and the goals are read below, as both come from the
        // manager's current level.
        m_gameManager->LevelManager->CreateLevel(levelIndex);
    }

    // Levels are counted from zero in the code and from one on the screen: index 0 reads as level
    // 1.
    m_headerText->SetText(Translate(LocalizationKeys::kLevelX, levelIndex + 1));
    m_buttonText->SetText(Translate(replay ? LocalizationKeys::kRetry : LocalizationKeys::kPlay));
    m_difficulty->SetText(Translate(DifficultyKey(m_gameManager->LevelManager->CurrentLevel()->GetDifficulty())));
    m_playAgainHearth->SetActive(replay);
    m_mirelFail->SetActive(replay);
    m_mirelSuccess->SetActive(!replay);
    // At most one of the two life pictures shows: the single life for a replay that costs one, the
    // infinite lives for a replay that does not, and neither on a first try. The flag changes
    // nothing else here.
    m_singleLife->SetActive(replay && shouldLoseLife);
    m_infiniteLives->SetActive(replay && !shouldLoseLife);
    ReloadBoosters();
    UpdateBoostersPositions();
    SetupGoals();
    // Play shows the level's loading screen, whose large picture is made while the player looks at this popup.
    if (const auto transitions = Services::Resolve<SceneTransitionManager>()) {
        m_loadingPicture = transitions->PrepareGoToMatch3();
    }
}

void PreLevelStart::SetupGoals() {
    const Vesk::Level& level = *m_gameManager->LevelManager->CurrentLevel();
    // A level of one or two goals shows them larger.
    const float scale = level.Goals()->Goals().size() < 3 ? kGoalBigScale : kGoalSmallScale;
    // The rows come back as the views just made, so the scale is set on them and the template
    // keeps its own.
    for (LevelGoal* view : Match3PopupUtils::SetupGoalRows(*m_goalTemplate, level, m_goalsContainers, m_goalsPerRow)) {
        view->GetTransform().SetLocalScale(Host::Vector3(scale));
    }
}

void PreLevelStart::ReloadBoosters() {
    BoosterConfigs boosters;
    for (const BoosterConfig& booster : m_gameManager->BoostersManager->GetPreGameBoosters()) {
        boosters.push_back(&booster);
    }
    // Lower unlock levels first, by exchanges, which do not keep boosters of one unlock level in their listed order.
    for (std::size_t i = 0; i + 1 < boosters.size(); ++i) {
        // With unlock levels 5, 5 and 3, the first 5 changes places with the 3, which leaves the
        // two boosters of level 5 in reverse order.
        for (std::size_t j = i + 1; j < boosters.size(); ++j) {
            if (boosters[j]->UnlockLevel < boosters[i]->UnlockLevel) {
                std::swap(boosters[i], boosters[j]);
            }
        }
    }

    // At once, so that the container lays out and places only the new cells.
    for (const Host::Ref<BoosterItemCell>& cell : std::exchange(m_boosterItemList, {})) {
        Host::DestroyImmediate(&cell->Owner());
    }
    for (int i = 0; i < Support::Count(boosters); ++i) {
        // Boosters without a type, and those meant for use during the level, get no cell. The
        // index still counts them, so the numbers in the cells' names can have gaps.
        if (const BoosterKind kind = boosters[i]->Type(); kind && !kind->InGame()) {
            BoosterItemCell& cell = Host::Instantiate(*m_boosterItem, m_containerBoosterItems.Get());
            cell.Owner().SetName(m_boosterItem->Name() + "_" + std::to_string(i));
            // Takes the level's number counted from one, unlike the index kept here.
            cell.Init(m_gameManager->BoostersManager, *boosters[i], m_currentLevelId + 1, i);
            cell.OnBoosterClicked.Add(this, &PreLevelStart::OnBoosterClicked);
            m_boosterItemList.emplace_back(cell);
        }
    }
}

void PreLevelStart::Reset() {
    Popup::Reset();
    if (m_gameManager) { // an uninitialised popup has no cells yet
        ReloadBoosters();
        UpdateBoostersPositions();
    }
}

void PreLevelStart::UpdateBoostersPositions() {
    const int count = Support::Count(m_boosterItemList);
    for (int i = 0; i < count; ++i) {
        // The turn grows from both ends towards the middle. Five cells get 0, 25, 50, 25 and 0
        // degrees, and four get 0, 25, 25 and 0.
        m_boosterItemList[i]->UpdatePosition({0, kArcStep * static_cast<float>(std::min(i, count - 1 - i)), 0});
    }
}

void PreLevelStart::OnBoosterClicked(BoosterItemCell& cell) {
    const BoostersManager& inventory = *m_gameManager->BoostersManager;
    const std::string id = cell.Booster().Id();
    // A booster in its timed unlimited use is neither bought nor picked here, even when some are owned.
    if (!inventory.IsSemidurableActive(id)) {
        // One in stock is enough to mark the cell, and a second click takes the mark away. The
        // stock itself is not touched until Play.
        if (inventory.HasEnoughBoosters(id, 1)) {
            cell.UpdateSelectedState(!cell.IsSelected());
        } else {
            // The purchase popup can outlast this one, so its callback is bound weakly and does
            // nothing once this popup is gone.
            Match3PopupUtils::CreatePopupBuyBoosters(Popups()).Init(
                cell.Booster(), Support::Weakly(this, [this](const std::string& bought) { BoosterBought(bought); }));
        }
    }
    // Sounds for every click, also for one on a booster in unlimited use that changes nothing.
    Host::GetAudio().PlaySound(AudioIds::ButtonBooster);
}

void PreLevelStart::BoosterBought(const std::string& boosterId) {
    const auto cell = std::ranges::find_if(
        m_boosterItemList, [&](const Host::Ref<BoosterItemCell>& each) { return each->Booster().Id() == boosterId; });
    // The cell is looked up by id because the cells may have been rebuilt while the purchase was
    // open. A booster that no cell shows, or one now in unlimited use, is left alone.
    if (cell != m_boosterItemList.end() && !m_gameManager->BoostersManager->IsSemidurableActive(boosterId)) {
        (*cell)->UpdateBoosterState(m_gameManager->BoostersManager->GetBoosterAmount(boosterId));
        (*cell)->UpdateSelectedState(!(*cell)->IsSelected());
    }
}

void PreLevelStart::OnPlayLevel() {
    Host::GetAudio().PlaySound(AudioIds::ButtonPlay);
    Host::GetClock().SetTimeScale(1);
    // Clears what an earlier choice left active, so that the level gets just the boosters marked
    // here. It has to come before ActivateSelectedBoosters.
    m_gameManager->BoostersManager->DeactivateBoosters();
    LeaveImmediately();

    const auto transitions = Services::Resolve<SceneTransitionManager>();
    // Checked before any booster is consumed, so a player without lives goes to the map with the
    // stock untouched. Infinite lives count even when no single life is left.
    if (!m_gameManager->LivesManager->HasLives() && !m_gameManager->LivesManager->HasInfiniteLives()) {
        transitions->GoToMap(true, [] { PopupCreationUtils::CreateNotEnoughLivesPopup().Init(); });
        return;
    }
    // Must be done before the scene changes: the level's controller takes the active boosters when
    // it starts.
    ActivateSelectedBoosters();
    // The popup is gone by the time the level scene has loaded.
    transitions->GoToMatch3([game = m_gameManager, replay = m_replayLevel] { StartSession(*game, replay); });
    if (!m_replayLevel) {
        SendFunnel();
    }
}

void PreLevelStart::ActivateSelectedBoosters() {
    BoostersManager& inventory = *m_gameManager->BoostersManager;
    for (const Host::Ref<BoosterItemCell>& cell : m_boosterItemList) {
        const std::string id = cell->Booster().Id();
        // The order of the tests matters: a booster in unlimited use is activated without being
        // consumed, and any other has to be paid for from the stock first. If that fails, it is
        // not activated.
        if (cell->IsSelected() && (inventory.IsSemidurableActive(id) || inventory.ConsumeForLevel(id, 1))) {
            inventory.ActivateBooster(cell->Booster(), true);
        }
    }
}

void PreLevelStart::SendFunnel() const {
    constexpr const char* kFunnelsForPlayLevel[] = {nullptr, nullptr, "11220", "11320", "11420"};
    // The table is indexed by level index. Indices 0 and 1 hold no entry and 5 lies past the end,
    // so just the indices 2 to 4 are tracked.
    if (m_currentLevelId < std::ssize(kFunnelsForPlayLevel) && kFunnelsForPlayLevel[m_currentLevelId] != nullptr) {
        m_gameManager->TrackManager->TrackFunnel(kFunnelsForPlayLevel[m_currentLevelId], kFunnelAction);
    }
}

void PreLevelStart::StartSession(const GameManager& game, bool replay) {
    game.MainLevelController->StartPlaying(replay ? TrackStrings::kRetry : TrackStrings::kNormal);
}

void PreLevelStart::OnClose() {
    // On a first try nothing has been stopped or rebuilt, so the ordinary closing is enough. A
    // replay has no board to return to and leaves through OnQuit.
    if (!m_replayLevel) {
        Popup::OnClose();
        return;
    }
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    OnQuit();
}

void PreLevelStart::OnQuit() {
    // Init stopped the clock for the replay, and without this the map would open with game time
    // standing still.
    Host::GetClock().SetTimeScale(1);
    LeaveImmediately();
    Services::Resolve<SceneTransitionManager>()->GoToMap(true);
}

void PreLevelStart::Describe(Host::Fields& fields) {
    Popup::Describe(fields);
    fields("boosterItem", m_boosterItem);
    fields("goalTemplate", m_goalTemplate);
    fields("goalsContainers", m_goalsContainers);
    fields("goalsPerRow", m_goalsPerRow);
    fields("containerBoosterItems", m_containerBoosterItems);
    fields("playAgainHearth", m_playAgainHearth);
    fields("mirelSuccess", m_mirelSuccess);
    fields("mirelFail", m_mirelFail);
    fields("singleLife", m_singleLife);
    fields("infiniteLives", m_infiniteLives);
    fields("buttonText", m_buttonText);
    fields("headerText", m_headerText);
    fields("difficulty", m_difficulty);
}

void PreLevelStart::DescribeMessages(Host::Messages& messages) {
    Popup::DescribeMessages(messages);
    messages("OnPlayLevel", this, &PreLevelStart::OnPlayLevel);
}

} // namespace M3Core
