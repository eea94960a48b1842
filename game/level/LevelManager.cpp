#include "game/level/LevelManager.h"

#include "engine/data/LevelData.h"
#include "engine/level/Level.h"
#include "engine/level/LevelFactories.h"
#include "game/core/config/ABTestingConfig.h"
#include "game/core/data/GameModel.h"
#include "host/assets/Fields.h"

namespace M3Core::Levels {

void LevelDataList::Describe(Host::Fields& fields) {
    fields("_id", Id);
    fields("_list", List);
}

void LevelListConfig::Check() const {
    if (LevelLists.empty()) {
        throw Host::ContentError("_levelLists", "expected a list of levels");
    }
    for (std::size_t i = 0; i < LevelLists.size(); ++i) {
        if (LevelLists[i].List.empty()) {
            throw Host::ContentError("_levelLists." + std::to_string(i) + "._list", "expected a level");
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
    if (m_model->LevelsList.List.empty() || m_model->LevelsList.Id != name) {
        SetMainList(GetDataListByTestingName(config, name));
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
