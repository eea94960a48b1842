#pragma once

#include "framework/core/scheduling/IDownloader.h"

#include <filesystem>
#include <optional>

namespace Orvane::AssetBundlesClient {

/// A bundle in memory, and how many asked for it.
struct LoadedAssetBundle {
    std::shared_ptr<Utils::IAssetBundle> AssetBundle;
    int ReferencedCount = 1;
    Support::Event<> Unloaded;

    /// What was loaded from it stays.
    void OnUnload();
};

/// Work that the manager advances once a frame.
class AssetBundleLoadOperation {
public:
    virtual ~AssetBundleLoadOperation() = default;

    /// Empty on success.
    [[nodiscard]] const std::string& Error() const { return m_error; }
    /// True while it needs further updates.
    virtual bool Update() = 0;
    [[nodiscard]] virtual bool IsDone() const = 0;

protected:
    std::string m_error;
};

/// Gets a bundle itself.
class AssetBundleDownloadOperation : public AssetBundleLoadOperation {
public:
    [[nodiscard]] const std::string& AssetBundleName() const { return m_name; }
    [[nodiscard]] const std::string& GetSourceURL() const { return m_source; }
    [[nodiscard]] const std::shared_ptr<Utils::IAssetBundle>& AssetBundleLoaded() const { return m_bundle; }

    bool Update() override;
    bool IsDone() const override { return m_done; }

protected:
    AssetBundleDownloadOperation(std::string name, std::string source)
        : m_name(std::move(name)), m_source(std::move(source)) {}

    [[nodiscard]] virtual bool DownloadIsDone() const = 0;
    virtual void FinishDownload() = 0;

    std::shared_ptr<Utils::IAssetBundle> m_bundle;

private:
    std::string m_name, m_source;
    bool m_done = false;
};

class AssetBundleDownloadFromHostWebRequestOperation : public AssetBundleDownloadOperation {
public:
    AssetBundleDownloadFromHostWebRequestOperation(std::string name, const std::string& url, int version,
                                                   Utils::IDownloader& downloader)
        : AssetBundleDownloadOperation(std::move(name), url),
          m_request(downloader.LoadFromCacheOrDownload(url, version)) {}

private:
    bool DownloadIsDone() const override { return m_request->isDone; }
    void FinishDownload() override;

    std::shared_ptr<Utils::WebDownload> m_request;
};

/// Loads a packaged bundle, by its path in the content.
class AssetBundleLoadLocalOperation : public AssetBundleDownloadOperation {
public:
    AssetBundleLoadLocalOperation(std::string name, std::string path);

private:
    bool DownloadIsDone() const override { return m_load->isDone; }
    void FinishDownload() override;

    std::optional<std::filesystem::path> m_file;
    /// Done once the bundle is unpacked.
    std::shared_ptr<Utils::WebDownload> m_load;
};

/// Waits for a bundle and its dependencies, and then takes something out of it.
class AssetBundleContentOperation : public AssetBundleLoadOperation {
public:
    bool Update() override;
    bool IsDone() const override { return m_request ? m_request->isDone : m_ended; }

protected:
    explicit AssetBundleContentOperation(std::string bundleName) : m_bundleName(std::move(bundleName)) {}

    /// Null when there is nothing to wait for.
    virtual std::shared_ptr<Host::AsyncOperation> StartRequest(Utils::IAssetBundle& bundle) = 0;

private:
    std::string m_bundleName;
    std::shared_ptr<Host::AsyncOperation> m_request;
    bool m_ended = false;
};

class AssetBundleLoadAssetOperation : public AssetBundleContentOperation {
public:
    static constexpr const char* LoadingErrorDescription = "LoadAssetAsync failed.";
    static constexpr const char* GetAssetTypeErrorDescription = "Asset from request is not from the expected type.";
    static constexpr const char* GetAssetRequestrDescription = "Can not retrieve asset from AssetBundleRequest.";

    AssetBundleLoadAssetOperation(std::string bundleName, std::string assetName)
        : AssetBundleContentOperation(std::move(bundleName)), m_assetName(std::move(assetName)) {}

    /// Null, with `Error` set, when there is no such T.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> GetAsset() {
        const std::shared_ptr<Support::Object> loaded = LoadedAsset();
        auto asset = std::dynamic_pointer_cast<T>(loaded);
        if (!asset && m_error.empty()) {
            m_error = loaded ? GetAssetTypeErrorDescription : GetAssetRequestrDescription;
        }
        return asset;
    }

private:
    std::shared_ptr<Host::AsyncOperation> StartRequest(Utils::IAssetBundle& bundle) override;
    [[nodiscard]] std::shared_ptr<Support::Object> LoadedAsset() const;

    std::string m_assetName;
    std::shared_ptr<Utils::AssetLoad> m_load;
};

class AssetBundleLoadLevelOperation : public AssetBundleContentOperation {
public:
    enum class LoadSceneBundleMode { OnlyDownload, Single, Additive };

    static constexpr const char* LoadingErrorDescription = "LoadSceneAsync loading failed.";

    AssetBundleLoadLevelOperation(std::string bundleName, std::string levelName, LoadSceneBundleMode mode)
        : AssetBundleContentOperation(std::move(bundleName)), m_levelName(std::move(levelName)), m_mode(mode) {}

private:
    std::shared_ptr<Host::AsyncOperation> StartRequest(Utils::IAssetBundle& bundle) override;

    std::string m_levelName;
    LoadSceneBundleMode m_mode;
};

} // namespace Orvane::AssetBundlesClient
