/*
 * Reads the bundle list from its asset fields and rebuilds it as the attribute tree that a login
 * would bring, so the bundle manager can take either.
 */
#include "game/core/config/AssetBundleListConfig.h"

#include "host/assets/Fields.h"

namespace M3Core {

using Orvane::Attributes::AttrDic;
using Orvane::Attributes::AttrList;

void AssetBundleConfig::Describe(Host::Fields& fields) {
    fields("_name", Name);
    fields("_version", Version);
    fields("_dependencies", Dependencies);
}

AttrDic AssetBundleListConfig::ToBundleData() const {
    AttrList list;
    for (const AssetBundleConfig& bundle : Bundles) {
        list.Add(AttrDic{{"name", bundle.Name},
                         {"version", bundle.Version},
                         {"dependencies", AttrList(std::span(bundle.Dependencies))}});
    }
    // The key "bundle_data" is nested twice on purpose: the path to the list is "config",
    // "bundle_data", "bundle_data".
    return {{"config", AttrDic{{"bundle_data", AttrDic{{"bundle_data", list}}}}}};
}

void AssetBundleListConfig::Describe(Host::Fields& fields) {
    BaseConfig::Describe(fields);
    fields("_assetbundleConfig", Bundles);
}

} // namespace M3Core
