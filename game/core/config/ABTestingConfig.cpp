/*
 * Finds the variant's name for a kind of test by its position in two parallel lists, and falls
 * back to the baseline.
 */
#include "game/core/config/ABTestingConfig.h"

#include "host/assets/Fields.h"
#include "support/Algorithms.h"

namespace Testing {

void TestingBundles::Describe(Host::Fields& fields) {
    fields("_keys", Keys);
    fields("_values", Values);
}

std::string ABTestingConfig::GetTestingNameByType(std::string_view kind) const {
    const int index = kind.empty() ? -1 : Support::IndexOf(m_testingBundles.Keys, kind);
    const auto& names = m_testingBundles.Values;
    // The lists may differ in length: with two keys and one value, the second key has index 1,
    // which is not below 1, and gives the baseline.
    return index >= 0 && index < Support::Count(names) && !names[index].empty() ? names[index] : std::string(kBaseline);
}

void ABTestingConfig::Describe(Host::Fields& fields) {
    BaseConfig::Describe(fields);
    fields("_bundleLevels", m_bundleLevels);
    fields("_bundleMeta", m_bundleMeta);
    fields("_testingBundles", m_testingBundles);
}

} // namespace Testing
