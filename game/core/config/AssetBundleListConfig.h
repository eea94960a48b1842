#pragma once

#include "framework/core/attributes/Attr.h"
#include "game/core/data/BaseConfig.h"

#include <string>
#include <vector>

namespace M3Core {

struct AssetBundleConfig {
    std::string Name, Version;
    std::vector<std::string> Dependencies;

    void Describe(Host::Fields& fields);
};

/// The asset bundles that the game may download.
class AssetBundleListConfig : public GameData::Config::BaseConfig {
public:
    std::vector<AssetBundleConfig> Bundles;

    /// The list in the shape in which the bundle manager takes it from a login.
    [[nodiscard]] Orvane::Attributes::AttrDic ToBundleData() const;

    void Describe(Host::Fields& fields) override;
};

} // namespace M3Core
