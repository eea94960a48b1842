/*
 * Turns a tap on a map button into one of three popups. Initialize stores the level index and
 * writes the label; OnClick later reads that index, first asking whether the level has data and
 * then whether the player has a life to spend. When both hold, the tap is reported and control
 * passes to Match3MapUtils::OpenLevel, which selects the level, builds it and shows its start
 * popup.
 */
#include "game/meta/map/LevelButton.h"

#include "framework/core/dependency/Services.h"
#include "framework/core/scripting/IScriptEventProcessor.h"
#include "game/core/GameManager.h"
#include "game/core/tracking/TrackManager.h"
#include "game/economy/LivesManager.h"
#include "game/economy/views/NotEnoughLivesPopup.h"
#include "game/level/LevelManager.h"
#include "game/level/popups/FinalLevelPopup.h"
#include "game/level/popups/Match3PopupUtils.h"
#include "game/level/popups/PreLevelStart.h"
#include "game/widgets/LocalizationKeys.h"
#include "game/widgets/PopupCreationUtils.h"
#include "game/widgets/Sounds.h"
#include "game/widgets/Texts.h"
#include "host/Console.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/scene/Messages.h"

namespace M3Core {

using Orvane::Dependency::Services;

// Indices count from 0 and labels from 1, so index 4 reads "5" on the map. The index is stored
// before the text is checked, so a button without a label still opens its level.
void LevelButton::Initialize(int level, bool onMap) {
    m_level = level;
    if (!m_levelText) {
        return;
    }
    if (level < 0) {
        m_levelText->SetText(Translate("LID_MAP_BUTTON_NO_MORE_LEVELS"));
    } else if (onMap) {
        m_levelText->SetText(std::to_string(level + 1));
    } else {
        m_levelText->SetText(Translate(LocalizationKeys::kLevelX, level + 1));
    }
}

void LevelButton::OnClick() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    if (const auto processor = Services::Resolve<Orvane::ScriptEvents::IScriptEventProcessor>()) {
        processor->Process("button_clicked", Orvane::Attributes::AttrDic{{"button_id", Name()}});
    } else {
        Host::LogWarning("LevelButton::OnClick - Null event processor");
    }

    const auto game = Services::Resolve<GameManager>();
    if (!game->LevelManager->GetLevelData(m_level)) {
        // Only the button made for the place after the last level can announce that more are
        // coming, and only once everything is won; otherwise the popup asks the player to finish
        // the levels.
        const bool allWon = m_level == kNoMoreLevels && game->LevelManager->IsAllLevelsCompleted();
        Match3PopupUtils::CreateFinalLevelPopup(Popups()).Init(
            Translate(allWon ? LocalizationKeys::kMoreLevelsComingSoon : LocalizationKeys::kFinishLevels));
    } else if (game->LivesManager->HasLives() || game->LivesManager->HasInfiniteLives()) {
        SendFunnel(*game);
        Match3MapUtils::OpenLevel(m_level);
    } else {
        PopupCreationUtils::CreateNotEnoughLivesPopup().Init();
    }
}

void LevelButton::SendFunnel(GameManager& game) const {
    constexpr const char* kFunnelsForClickButton[] = {nullptr, nullptr, "11210", "11310", "11410"};
    // Indexed by level: index 2 sends "11210", while 0, 1 and everything from 5 up send nothing.
    if (m_level < std::ssize(kFunnelsForClickButton) && kFunnelsForClickButton[m_level] != nullptr) {
        game.TrackManager->TrackFunnel(kFunnelsForClickButton[m_level], kFunnelAction);
    }
}

void LevelButton::Describe(Host::Fields& fields) {
    PPButton::Describe(fields);
    fields("levelText", m_levelText);
}

void LevelButton::DescribeMessages(Host::Messages& messages) {
    messages("OnClick", this, &LevelButton::OnClick);
}

bool Match3MapUtils::OpenLevel(int levelIndex) {
    Levels::LevelManager& levels = *Services::Resolve<GameManager>()->LevelManager;
    // GetLevelData without an argument reads the current level, so the index has to be set first.
    // It stays set when the result is false.
    levels.CurrentLevelIndex = levelIndex;
    if (!levels.GetLevelData()) {
        return false;
    }
    levels.CreateLevel(levelIndex);
    OpenStartMatch3Popup(levelIndex, false, false);
    return true;
}

void Match3MapUtils::OpenStartMatch3Popup(int levelIndex, bool replay, bool shouldLoseLife) {
    Match3PopupUtils::CreatePreLevelStart(Screens()).Init(levelIndex, replay, shouldLoseLife);
}

} // namespace M3Core
