#include "framework/device/bundles/AssetBundleParsedData.h"

#include "support/Files.h"

namespace Orvane::AssetBundlesClient {
namespace {

using DirectDependencies = Support::OrderedMap<std::string, std::vector<std::string>>;

void CollectDependencies(AssetBundleParsedData& bundle, const DirectDependencies& direct,
                         const AssetBundlesParsedData& known) {
    std::vector<std::string> reached{bundle.Name};
    for (std::size_t i = 0; i < reached.size(); ++i) {
        const std::vector<std::string>* names = direct.Find(reached[i]);
        for (const std::string& name : names != nullptr ? *names : std::vector<std::string>()) {
            if (name != bundle.Name && known.Contains(name) && bundle.Dependencies.Add(name)) {
                reached.push_back(name);
            }
        }
    }
}

} // namespace

std::string AssetBundleParsedData::ToString() const {
    std::string text =
        "AssetBundleData: \n- name: " + Name + "\n- version: " + std::to_string(Version) + "\n- dependencies: \n";
    for (const std::string& dependency : Dependencies) {
        text += "\t" + dependency + "\n";
    }
    return text;
}

AssetBundlesParsedData AssetBundlesParsedData::Parse(const Attributes::Attr& list) {
    AssetBundlesParsedData bundles;
    DirectDependencies direct;
    for (const Attributes::Attr& entry : list.IsList() ? list.AsList() : Attributes::AttrList()) {
        const std::string name = entry["name"].ToValue<std::string>();
        if (name.empty() || !Support::StaysInsideFolder(name)) {
            continue;
        }
        if (const Attributes::AttrList dependencies = entry["dependencies"].AsList(); dependencies.Count() > 0) {
            direct.Add(name, dependencies.ToList<std::string>());
        }
        bundles.TryAdd(name, {name, entry["version"].ToInt(), {}});
    }
    for (auto& [name, bundle] : bundles) {
        CollectDependencies(bundle, direct, bundles);
    }
    return bundles;
}

void AssetBundlesParsedData::Merge(const AssetBundlesParsedData& remote) {
    for (const auto& [name, bundle] : remote) {
        const AssetBundleParsedData* present = Find(name);
        if (bundle.Version > 0 && (present == nullptr || bundle.Version > present->Version)) {
            Set(name, bundle).RemoteIsNewest = true;
        }
    }
    for (auto& [name, bundle] : *this) {
        for (const std::string& dependency : std::exchange(bundle.Dependencies, {})) {
            if (Contains(dependency)) {
                bundle.Dependencies.Add(dependency);
            }
        }
    }
}

std::string AssetBundlesParsedData::ToString() const {
    std::string text;
    for (const auto& [name, bundle] : *this) {
        text += bundle.ToString() + "\n";
    }
    return text;
}

} // namespace Orvane::AssetBundlesClient
