#pragma once

#include "game/core/data/BaseConfig.h"

#include <string>
#include <vector>

namespace Testing {

/// The variant's name for each kind of test, stored as two parallel lists.
struct TestingBundles {
    std::vector<std::string> Keys, Values;

    void Describe(Host::Fields& fields);
};

/// Which variant of each A/B test this player gets.
class ABTestingConfig : public GameData::Config::BaseConfig {
public:
    static constexpr std::string_view kBaseline = "baseline";

    [[nodiscard]] std::string GetTestingNameByType(std::string_view kind) const;
    /// Chooses the levels, the boosters and the tutorials.
    [[nodiscard]] std::string GetTestingNameToLevels() const { return GetTestingNameByType(m_bundleLevels); }
    [[nodiscard]] std::string GetTestingNameToMeta() const { return GetTestingNameByType(m_bundleMeta); }

    void Describe(Host::Fields& fields) override;

private:
    std::string m_bundleLevels;
    std::string m_bundleMeta;
    TestingBundles m_testingBundles;
};

} // namespace Testing
