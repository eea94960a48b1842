#pragma once

#include "framework/core/attributes/Attr.h"

namespace Orvane::AssetBundlesClient {

/// One entry of a list of bundles.
struct AssetBundleParsedData {
    std::string Name;
    int Version = 0;
    /// The names of all that it needs, directly or not. Never its own, even in a cycle.
    Support::OrderedSet<std::string> Dependencies;
    bool RemoteIsNewest = false;

    [[nodiscard]] std::string ToString() const;
};

/// A list of bundles, by name.
struct AssetBundlesParsedData : Support::OrderedMap<std::string, AssetBundleParsedData> {
    /// Skips an entry whose name is empty or would lead out of the bundles' folder.
    [[nodiscard]] static AssetBundlesParsedData Parse(const Attributes::Attr& list);

    /// Takes the remote entries that are newer than what is here.
    void Merge(const AssetBundlesParsedData& remote);
    [[nodiscard]] std::string ToString() const;
};

} // namespace Orvane::AssetBundlesClient
