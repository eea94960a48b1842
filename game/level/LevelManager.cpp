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

/// The paths come from the server or the device: one that the reply could not name, that the content lacks or cannot
/// look up, or that names a file of another kind, is no level that the game has.
bool ContentHas(const LevelDataReference& level) {
    return level.NamesADocument() && level.Get() != nullptr;
}

/// A list from the server or the device may name levels of another version of the game, or names that a broken reply
/// left. Each keeps its place, since the player's progress is kept by place, and the list is stored as it came; the
/// game's own level at that place stands in, and the map skips a place that has none. True when the game has at least
/// one of them.
bool TellLevelsThatTheContentLacks(const LevelDataList& list) {
    bool any = false;
    for (const LevelDataReference& level : list.List) {
        if (ContentHas(level)) {
            any = true;
            continue;
        }
        Host::LogWarning(fmt::format("The level list \"{:.60}\" names a level that the game does not have: {:.80}; "
                                     "the game's own level at that place stands in for it, or the place is skipped",
                                     list.Id, level.Path));
    }
    return any;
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
                           std::shared_ptr<const LevelListConfig> config, std::shared_ptr<LevelListModel> model)
    : m_playerModel(std::move(player)), m_config(std::move(config)), m_model(std::move(model)) {
    m_model->SetConfig(m_config);
    const std::string name = testing.GetTestingNameToLevels();
    if (!TellLevelsThatTheContentLacks(m_model->LevelsList) || m_model->LevelsList.Id != name) {
        LevelDataList chosen = GetDataListByTestingName(*m_config, name);
        (void)TellLevelsThatTheContentLacks(chosen);
        SetMainList(std::move(chosen));
    }
    m_own = GetDataListByTestingName(*m_config, m_model->LevelsList.Id);
    PassLevelsThatTheContentLacks();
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

const LevelDataReference* LevelManager::LevelAt(int index) const {
    if (index < 0 || index >= TotalLevels()) {
        return nullptr;
    }
    const auto place = static_cast<std::size_t>(index);
    const LevelDataReference* listed = &m_model->LevelsList.List[place];
    const LevelDataReference* own = place < m_own.List.size() ? &m_own.List[place] : nullptr;
    return GameData::Config::SentOrOwn(listed, own, [](const LevelDataReference* level) {
        return level != nullptr && ContentHas(*level) ? level : nullptr;
    });
}

bool LevelManager::IsSkipped(int index) const {
    if (index < 0 || index >= TotalLevels() || LevelAt(index) != nullptr) {
        return false;
    }
    for (int later = index + 1; later < TotalLevels(); ++later) {
        if (LevelAt(later) != nullptr) {
            return true;
        }
    }
    return false;
}

void LevelManager::PassLevelsThatTheContentLacks() {
    const int reached = LastLevelIndex();
    if (reached < 0) {
        return;
    }
    // One pass to the first level that the game has: a gap is walked once, however long a list from elsewhere makes it.
    int next = reached;
    while (next < TotalLevels() && LevelAt(next) == nullptr) {
        ++next;
    }
    if (next != reached && next < TotalLevels()) {
        const std::string passed =
            next - reached == 1 ? fmt::format("level {}", next) : fmt::format("levels {} to {}", reached + 1, next);
        Host::LogWarning(fmt::format("The player passes over {}, which the game does not have", passed));
        SetLastLevelIndex(next);
    }
}

Host::AssetPtr<Vesk::Data::LevelData> LevelManager::GetLevelData(int index) const {
    const LevelDataReference* level = LevelAt(index);
    return level != nullptr ? level->Get() : nullptr;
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
