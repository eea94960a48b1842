#include "game/level/LevelManager.h"

#include "engine/data/LevelData.h"
#include "engine/level/Level.h"
#include "engine/level/LevelFactories.h"
#include "game/core/config/ABTestingConfig.h"
#include "game/core/data/GameModel.h"
#include "host/Console.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace M3Core::Levels {

void LevelDataList::Describe(Host::Fields& fields) {
    fields("_id", Id);
    fields("_list", List);
}

namespace {

bool ContentHas(const LevelDataReference& level) {
    return !level.Path.empty() && Host::GetResources().FindFile(level.Path + ".json").has_value();
}

/// A list from the server or the device may name levels of another version of the game: those are left out, so that
/// the map shows the levels that the game has rather than none.
void LeaveOutLevelsThatTheContentLacks(LevelDataList& list) {
    std::erase_if(list.List, [&](const LevelDataReference& level) {
        if (ContentHas(level)) {
            return false;
        }
        Host::LogWarning(fmt::format("The level list \"{:.60}\" names a level that the game does not have, which is "
                                     "left out: {:.80}",
                                     list.Id, level.Path));
        return true;
    });
}

} // namespace

void LevelListConfig::Check() const {
    if (LevelLists.empty()) {
        throw Host::ContentError("_levelLists", "expected a list of levels");
    }
    for (std::size_t i = 0; i < LevelLists.size(); ++i) {
        if (std::ranges::none_of(LevelLists[i].List, ContentHas)) {
            throw Host::ContentError("_levelLists." + std::to_string(i) + "._list",
                                     "expected a level that the game has");
        }
    }
}

void LevelListConfig::Describe(Host::Fields& fields) {
    BaseConfig::Describe(fields);
    fields("_levelLists", LevelLists);
}

void LevelListModel::Describe(Host::Fields& fields) {
    fields("LevelsList", LevelsList);
    fields("ForcedLevelListId", ForcedLevelListId);
}

LevelManager::LevelManager(const Testing::ABTestingConfig& testing, std::shared_ptr<Player::PlayerModel> player,
                           const LevelListConfig& config, std::shared_ptr<LevelListModel> model)
    : m_playerModel(std::move(player)), m_model(std::move(model)) {
    const std::string name = testing.GetTestingNameToLevels();
    LeaveOutLevelsThatTheContentLacks(m_model->LevelsList);
    if (m_model->LevelsList.List.empty() || m_model->LevelsList.Id != name) {
        LevelDataList chosen = GetDataListByTestingName(config, name);
        LeaveOutLevelsThatTheContentLacks(chosen);
        SetMainList(std::move(chosen));
    }
    if (const auto first = GetLevelData()) {
        CreateLevel(first);
    }
}

LevelDataList LevelManager::GetDataListByTestingName(const LevelListConfig& config, std::string_view name) {
    if (config.LevelLists.empty()) {
        return {};
    }
    const auto named = std::ranges::find(config.LevelLists, name, &LevelDataList::Id);
    return named != config.LevelLists.end() ? *named : config.LevelLists.front();
}

int LevelManager::LastLevelIndex() const {
    return m_playerModel->Level;
}

void LevelManager::SetLastLevelIndex(int index) {
    m_playerModel->Level = index;
}

Host::AssetPtr<Vesk::Data::LevelData> LevelManager::GetLevelData(int index) const {
    return index >= 0 && index < TotalLevels() ? m_model->LevelsList.List[index].Get() : nullptr;
}

Vesk::Level& LevelManager::CreateLevel(Host::AssetPtr<Vesk::Data::LevelData> data, Host::SceneObject* sceneObject) {
    if (!data) {
        throw Support::ArgumentNullException("There is no such level.");
    }
    if (!m_currentLevel) {
        m_currentLevel = Vesk::Match3Factory::CreateLevel();
    }
    m_currentLevel->Build(std::move(data), sceneObject);
    return *m_currentLevel;
}

} // namespace M3Core::Levels
