#pragma once

#include "game/core/Forward.h"
#include "game/core/data/BaseConfig.h"
#include "support/OrderedMap.h"

#include <memory>
#include <string>
#include <vector>

namespace M3Core {

/// A section on its way from or to the server or the disk.
struct SerializedConfig {
    std::string Identifier;
    std::int64_t Version = 0;
    /// The section's own JSON.
    std::string Data;

    /// The second wins a tie.
    [[nodiscard]] static const SerializedConfig& GetNewer(const SerializedConfig& first,
                                                          const SerializedConfig& second) {
        return first.Version > second.Version ? first : second;
    }

    void Describe(Host::Fields& fields);
};

/// The game's tuning, as versioned sections.
class GameConfig : public Host::Asset {
public:
    using Sections = Support::OrderedMap<std::string, std::shared_ptr<GameData::Config::BaseConfig>>;

    std::shared_ptr<Testing::ABTestingConfig> ABTestingConfig;
    std::shared_ptr<M3Core::BoostersListConfig> BoostersListConfig;
    std::shared_ptr<Levels::LevelListConfig> LevelListConfig;
    std::shared_ptr<Coins::CoinsConfig> CoinsConfig;
    std::shared_ptr<M3Core::StoreListConfig> StoreListConfig;
    std::shared_ptr<UnlockFeatures::UnlockFeaturesConfig> UnlockFeaturesConfig;
    std::shared_ptr<M3Core::ExtraMoveListConfig> ExtraMoveListConfig;
    std::shared_ptr<Globals::GlobalsConfig> GlobalsConfig;
    std::shared_ptr<Lives::LivesConfig> LivesConfig;
    std::shared_ptr<Meta::MapListConfig> MapListConfig;
    std::shared_ptr<StepFunctions::StepFunctionsConfig> StepFunctionsConfig;
    std::shared_ptr<Tutorial::TutorialListConfig> TutorialListConfig;
    std::shared_ptr<M3Core::AssetBundleListConfig> AssetBundleListConfig;

    void RegisterAllConfigs();
    [[nodiscard]] const Sections& GetAllConfigs() const { return m_configsDic; }
    [[nodiscard]] std::vector<std::string> GetConfigsPaths() const;

    /// Applies the sections that are known and, unless forced, newer. One that cannot be read is skipped whole.
    void LoadFromJson(const std::vector<SerializedConfig>& configs, bool forceOverwrite);
    [[nodiscard]] std::vector<SerializedConfig> ToJson(bool prettyPrint = false) const;
    /// Shares no section with this.
    [[nodiscard]] std::shared_ptr<GameConfig> MakeClone() const;

    void Describe(Host::Fields& fields) override;
    /// Also checks each section (`BaseConfig::Check`).
    void OnLoaded() override;

private:
    template <class Visit>
    void ForEachSection(const Visit& visit);

    Sections m_configsDic;
};

} // namespace M3Core
