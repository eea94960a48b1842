#pragma once

#include "framework/core/scheduling/IDownloader.h"

#include <filesystem>

namespace Orvane::AssetBundlesClient {

/// A bundle is a tar archive of content files. While it is loaded, its unpacked folder lies on top of the content, so
/// its assets and scenes can refer to those of the game and of other bundles by their usual paths.
class ContentBundle : public Utils::IAssetBundle {
public:
    /// The bundle that was unpacked under that key before, or null.
    [[nodiscard]] static std::shared_ptr<ContentBundle> FromCache(const std::string& key);
    /// Null for what is no whole archive, or names a file outside itself. Throws `IOException`.
    [[nodiscard]] static std::shared_ptr<ContentBundle> Unpack(std::string_view archive, const std::string& key);
    /// Null when the file is missing too.
    [[nodiscard]] static std::shared_ptr<ContentBundle> FromFile(const std::filesystem::path& file);

    /// The bytes that all unpacked bundles take up.
    [[nodiscard]] static std::int64_t CacheSize();

    explicit ContentBundle(std::filesystem::path folder);

    std::shared_ptr<Utils::AssetLoad> LoadAllAssetsAsync() override { return Load(m_paths); }
    /// By its resource path, or by the last step of that.
    std::shared_ptr<Utils::AssetLoad> LoadAssetAsync(const std::string& name) override;
    /// The sub-assets are those in the folder that is named after the asset.
    std::shared_ptr<Utils::AssetLoad> LoadAssetWithSubAssetsAsync(const std::string& name) override;
    void Unload() override;

private:
    [[nodiscard]] std::vector<std::string> Find(const std::string& name) const;
    [[nodiscard]] std::shared_ptr<Utils::AssetLoad> Load(std::vector<std::string> paths) const;

    std::filesystem::path m_folder;
    std::vector<std::string> m_paths;
    bool m_loaded = true;
};

} // namespace Orvane::AssetBundlesClient
