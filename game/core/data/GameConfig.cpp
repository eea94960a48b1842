#include "game/core/data/GameConfig.h"

#include "game/core/config/ABTestingConfig.h"
#include "game/core/config/AssetBundleListConfig.h"
#include "game/core/config/Globals.h"
#include "game/core/config/StepFunctions.h"
#include "game/core/data/GameModel.h"
#include "game/economy/BoosterModels.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExtraMoveManager.h"
#include "game/economy/LivesManager.h"
#include "game/level/LevelManager.h"
#include "game/meta/UnlockFeatures.h"
#include "game/meta/map/MapListConfig.h"
#include "game/store/StoreData.h"
#include "game/tutorial/TutorialData.h"
#include "host/Console.h"
#include "host/assets/Fields.h"
#include "host/platform/SavedFiles.h"
#include "support/Exceptions.h"
#include "support/Text.h"

#include <fmt/format.h>

namespace M3Core {
namespace {

void Apply(GameData::Config::BaseConfig& section, const SerializedConfig& config) {
    std::vector<std::string> skipped;
    try {
        // A trial on a copy, so that a failure half way leaves the section as it was. The reading that counts warns.
        const auto trial = Host::DeepCopy(section);
        skipped = Host::ReadFieldJson(*trial, config.Data);
        // A member skipped within a list or an object leaves there a value that nobody sent, beside those that were
        // sent: the section that the device has stays whole rather than take such a mixture.
        if (!skipped.empty()) {
            throw Support::FormatException("it holds a member that does not read whole");
        }
        trial->Check();
        // The section is saved as its own file, which the next start must read back.
        const SerializedConfig saved{config.Identifier, config.Version, Host::ToFieldJson(*trial)};
        if (const std::uintmax_t size = Host::LargestSavedFileSize(Host::ToFieldJson(saved));
            size > Host::kLargestSavedFile) {
            throw Support::FormatException(fmt::format("it would be saved at {} bytes, more than the {} that the game "
                                                       "reads back",
                                                       size, Host::kLargestSavedFile));
        }
    } catch (const Support::Exception& exception) {
        // A member skipped on the way may be what left the section unplayable.
        Host::LogWarning("The configuration section \"" + config.Identifier + "\" is skipped: " + exception.what() +
                         (skipped.empty() ? "" : " (" + Support::Join(skipped, "; ") + ")"));
        return;
    }
    Host::OverwriteFromFieldJson(section, config.Data, "configuration section \"" + config.Identifier + "\"");
    section.Identifier = config.Identifier;
}

} // namespace

void SerializedConfig::Describe(Host::Fields& fields) {
    fields("Identifier", Identifier);
    fields("Version", Version);
    fields("Data", Data);
}

template <class Visit>
void GameConfig::ForEachSection(const Visit& visit) {
    visit("_ABTestingConfing", ABTestingConfig);
    visit("_boostersListConfig", BoostersListConfig);
    visit("_levelsListConfig", LevelListConfig);
    visit("_coinsConfig", CoinsConfig);
    visit("_storeListConfig", StoreListConfig);
    visit("_unlockFeaturesConfig", UnlockFeaturesConfig);
    visit("_extraMoveListConfig", ExtraMoveListConfig);
    visit("_globalsConfig", GlobalsConfig);
    visit("_livesConfig", LivesConfig);
    visit("_mapListConfig", MapListConfig);
    visit("_stepFunctionsConfig", StepFunctionsConfig);
    visit("_tutorialListConfig", TutorialListConfig);
    visit("_assetBundleListConfig", AssetBundleListConfig);
}

void GameConfig::RegisterAllConfigs() {
    m_configsDic.Clear();
    ForEachSection([this](std::string_view key, const auto& section) {
        if (section && !m_configsDic.TryAdd(section->Identifier, section)) {
            throw Host::ContentError(std::string(key),
                                     "another section has the identifier \"" + section->Identifier + "\"");
        }
    });
}

void GameConfig::OnLoaded() {
    RegisterAllConfigs();
    ForEachSection([](std::string_view key, const auto& section) {
        try {
            if (section) {
                section->Check();
            }
        } catch (const Host::ContentError& error) {
            // A mistake in a file that the section names, such as one of its levels, is that file's.
            if (!error.File().empty()) {
                throw;
            }
            throw Host::ContentError(std::string(key) + "." + error.Key(), error.Problem());
        }
    });
}

std::vector<std::string> GameConfig::GetConfigsPaths() const {
    const auto identifiers = m_configsDic | std::views::keys;
    return {identifiers.begin(), identifiers.end()};
}

void GameConfig::LoadFromJson(const std::vector<SerializedConfig>& configs, bool forceOverwrite) {
    for (const SerializedConfig& config : configs) {
        const auto* section = m_configsDic.Find(config.Identifier);
        if (section != nullptr && (forceOverwrite || config.Version > (*section)->Version())) {
            Apply(**section, config);
        }
    }
}

std::vector<SerializedConfig> GameConfig::ToJson(bool prettyPrint) const {
    std::vector<SerializedConfig> configs;
    for (const auto& [identifier, section] : m_configsDic) {
        const std::string text = Host::ToFieldJson(*section);
        configs.push_back({identifier, section->Version(), prettyPrint ? Indented(text) : text});
    }
    return configs;
}

std::shared_ptr<GameConfig> GameConfig::MakeClone() const {
    const auto clone = Host::DeepCopy(*this);
    clone->ForEachSection(
        [](std::string_view, auto& section) { section = section ? Host::DeepCopy(*section) : nullptr; });
    clone->RegisterAllConfigs();
    return clone;
}

void GameConfig::Describe(Host::Fields& fields) {
    ForEachSection([&](std::string_view key, auto& section) { fields(key, section); });
}

} // namespace M3Core
