#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/dependency/Installer.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "framework/device/bundles/AssetBundleOperations.h"
#include "host/platform/Platform.h"

namespace Orvane::AssetBundlesClient {

namespace Utility {
/// The folder that holds a platform's bundles, on the server and in the content.
[[nodiscard]] inline std::string GetPlatformForAssetBundles(Host::PlatformKind platform) {
    return platform == Host::PlatformKind::Android ? "android_etc" : "ios";
}
[[nodiscard]] inline std::string GetPlatformName() {
    return GetPlatformForAssetBundles(Host::GetPlatform().kind);
}
} // namespace Utility

/// Loads assets and scenes out of bundles, each from the content or from the server, whichever has the newer version.
/// All managers share their bundles.
class AssetBundleManager : public Utils::IUpdateable, public Support::IDisposable {
public:
    using LoadSceneBundleMode = AssetBundleLoadLevelOperation::LoadSceneBundleMode;

    static constexpr std::string_view ConfigKey = "config";
    static constexpr std::string_view BundleDataKey = "bundle_data";
    static constexpr const char* DefaultGame = "basegame";
    static constexpr std::size_t DefaultMaxConcurrentDownloads = 2;

    struct SettingsData {
        std::string Server;
        std::string Game = DefaultGame;
        bool TransformNamesToLowercase = false;

        void Describe(Host::Fields& fields);
    };

    explicit AssetBundleManager(std::shared_ptr<Utils::IDownloader> downloader) : m_downloader(std::move(downloader)) {}

    SettingsData Data;
    /// Beyond this many, a new request is put off by one frame.
    std::size_t MaxConcurrentDownloads = DefaultMaxConcurrentDownloads;

    void SetScheduler(std::shared_ptr<Utils::IUpdateScheduler> scheduler);
    /// Reads the packaged list, if there is one.
    void Setup();
    /// Reads the server's list out of the game data.
    void Init(const Attributes::Attr& data);
    void Update() override;
    void Dispose() override;

    /// Routines that call back once the operation is done, successfully or not.
    [[nodiscard]] Support::Coroutine
    LoadAssetAsyncRequest(std::string bundleName, std::string assetName,
                          std::function<void(AssetBundleLoadAssetOperation&)> callback);
    [[nodiscard]] Support::Coroutine
    LoadLevelAsyncRequest(std::string bundleName, std::string levelName, LoadSceneBundleMode mode,
                          std::function<void(AssetBundleLoadLevelOperation&)> callback);
    /// Gives up one request's reference. Dependencies stay loaded.
    void UnloadAssetBundle(const std::string& name);

    [[nodiscard]] bool IsAssetBundleDownloaded(const std::string& name) const;
    [[nodiscard]] std::size_t NumberOfInProgressOperations() const;
    /// Null until it and all that it needs are loaded; `error` is then empty unless waiting is in vain.
    [[nodiscard]] static LoadedAssetBundle* GetLoadedAssetBundle(const std::string& name, std::string& error);

private:
    Support::Coroutine WaitForReady();
    Support::WaitUntil Begin(const std::string& bundleName, std::shared_ptr<AssetBundleLoadOperation> operation);
    void LoadAssetBundle(const std::string& name);
    bool AcquireBundle(const std::string& name);
    [[nodiscard]] std::string RemoteUrl(const std::string& name, int version) const;

    std::shared_ptr<Utils::IDownloader> m_downloader;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
};

/// Binds the `AssetBundleManager`, and an `IDownloader` over the bound HTTP client.
class AssetBundleManagerInstaller : public Dependency::ServiceInstaller {
public:
    AssetBundleManager::SettingsData Settings;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::AssetBundlesClient
