#pragma once

#include "framework/core/scheduling/IDownloader.h"

#include <filesystem>
#include <functional>

namespace Orvane::AssetBundlesClient {

/// A bundle is a tar archive of content files. While it is loaded, its unpacked folder lies on top of the content, so
/// its assets and scenes can refer to those of the game and of other bundles by their usual paths.
class ContentBundle : public Utils::IAssetBundle {
public:
    /// What an unpacking gives: the bundle, or null, with the reason when the disk failed.
    using Unpacked = std::function<void(std::shared_ptr<ContentBundle> bundle, const std::string& failure)>;

    /// The bundle that was unpacked under that key before, or null.
    [[nodiscard]] static std::shared_ptr<ContentBundle> FromCache(const std::string& key);
    /// Unpacks an archive into the cache, off the frame's thread by the writer of the game's files, and gives the
    /// bundle on the frame's thread once its folder is in place: null for what is no whole archive, or names a file
    /// outside itself, which is given at once. Without a runtime it is unpacked at once, and throws `IOException`.
    static void Unpack(std::string archive, const std::string& key, Unpacked unpacked);
    /// The same for the archive in a file, which is given at once when it was unpacked before; null when the file is
    /// missing too.
    static void FromFile(const std::filesystem::path& file, Unpacked unpacked);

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
