#pragma once

#include "framework/backend/login/ILogin.h"
#include "framework/services/crosspromotion/CrossPromotionData.h"
#include "host/assets/Stored.h"
#include "host/scene/Component.h"
#include "support/Coroutine.h"
#include "support/Event.h"

#include <map>
#include <set>

namespace Host {
class Sprite;
class Texture;
} // namespace Host

namespace Orvane::AppEvents {
class IAppEvents;
}

namespace Orvane::AssetBundlesClient {
class ContentBundle;
}

namespace Orvane::Attributes {
class IAttrStorage;
}

namespace Orvane::Utils {
class ICoroutineRunner;
class IDownloader;
class INativeUtils;
struct AssetLoad;
struct WebDownload;
} // namespace Orvane::Utils

namespace Orvane::CrossPromotion {

/// The frames of an animated icon, on the main object of the icon's bundle.
class CrossPromotionIconConfiguration : public Host::Component {
public:
    std::vector<Host::AssetPtr<Host::Sprite>> Textures;
    /// In seconds.
    float FrameDelay = 0.0333f;
    float StartDelay = 0;

    void Describe(Host::Fields& fields) override;
};

/// Shows the player other games: it keeps the promotion, caches its pictures, opens the popup by itself now and then,
/// opens the promoted apps and reports what the player saw and pressed.
class CrossPromotionManager : public Support::IDisposable {
public:
    static constexpr int kCrossFailByAssetFailedErrorCode = 1;
    static constexpr int kCrossFailByPopupTimeOutErrorCode = 2;
    static constexpr const char* kAssetBundleExtension = ".assetBundle";
    static constexpr const char* kAppsChecked = "xpromo_check_apps";
    static constexpr const char* kLastAutoShowPopup = "xpromo_last_auto_show_popup";
    /// Other apps of the publisher to look for, while the promotion names none.
    static constexpr const char* kDefaultAppsToCheck =
        "games.orchardtales.meadow,games.orchardtales.harbour,games.orchardtales.garden,games.orchardtales.castle";

    /// The storage holds the time of the last automatic opening; the downloader fetches the pictures into
    /// `cacheFolder`.
    CrossPromotionManager(std::shared_ptr<Utils::ICoroutineRunner> runner,
                          std::shared_ptr<Utils::INativeUtils> nativeUtils,
                          std::shared_ptr<Utils::IDownloader> downloader,
                          std::shared_ptr<Attributes::IAttrStorage> storage, std::string cacheFolder);
    ~CrossPromotionManager() override;

    using CreateIconDelegate = std::function<void()>;
    using CreatePopupDelegate = std::function<void()>;

    Login::TrackEventDelegate TrackSystemEvent, TrackUrgentSystemEvent;
    CreateIconDelegate CreateIcon;
    CreatePopupDelegate CreatePopup;

    /// A malformed configuration, or one that the views could not lay out, is refused, and the manager stays without
    /// data.
    Base::Error Init(const Attributes::AttrDic& config);
    /// Decides on the automatic opening and downloads the pictures.
    void Start();

    [[nodiscard]] const std::optional<CrossPromotionData>& Data() const { return m_data; }
    void SetData(std::optional<CrossPromotionData> data) { m_data = std::move(data); }
    [[nodiscard]] const std::shared_ptr<AppEvents::IAppEvents>& AppEvents() const { return m_appEvents; }
    void SetAppEvents(std::shared_ptr<AppEvents::IAppEvents> appEvents);
    [[nodiscard]] bool IsAutoOpened() const { return m_isAutoOpened; }

    [[nodiscard]] bool CanShowIcon() const;
    /// Null for an icon that is a bundle, or missing.
    [[nodiscard]] std::shared_ptr<const Host::Texture> GetIconImage();
    /// Of an icon that is a bundle; kept once found.
    [[nodiscard]] CrossPromotionIconConfiguration* GetIconConfiguration();
    [[nodiscard]] std::shared_ptr<const Host::Texture> GetTexture2DForPopupImage(const std::string& url);
    void TryOpenPopup();
    /// Those of the apps to look for that are installed, joined by commas.
    [[nodiscard]] std::string InstalledApps() const;

    void SendIconImpressedEvent();
    void SendIconClickedEvent();
    void SendPopupImpressedEvent();
    void SendPopupClosedEvent(std::int64_t secondsDisplayed);
    void SendBannerImpressedEvent(int bannerUid, int position);
    /// An urgent click waits at most the promotion's track time-out for its event before the app opens.
    void SendBannerClickedEvent(int bannerUid, int position, bool urgent, bool currentGame,
                                std::function<void()> endCallback);
    void DisposePopupTextures() { m_textures.clear(); }

    /// Forgets the promotion; `Init` must come again.
    void Reset();
    void Dispose() override;

    /// Where the picture of a URL is cached.
    [[nodiscard]] std::string CachePath(const std::string& url) const;
    [[nodiscard]] bool AssetsReady() const;
    [[nodiscard]] int RemainingAssets() const { return m_remainingAssets; }

private:
    void LoadAssetFromCacheOrDownload(const std::string& url);
    Support::Coroutine DownloadAsset(std::string url);
    void OnAssetDownloaded(const std::string& url, bool success);
    void LoadIconConfiguration(std::shared_ptr<AssetBundlesClient::ContentBundle> bundle);
    void OnAssetsReady();
    void StopDownloads();
    void StopClickTimeout();
    Support::Coroutine ClickTimeout(int bannerUid, int position, std::function<void()> endCallback,
                                    std::shared_ptr<bool> settled);
    void OpenPromotedApp(int bannerUid);
    void OnGameWillRestart() { Reset(); }

    [[nodiscard]] Attributes::AttrDic GetEventBasicInformation(bool automatically, bool icon) const;
    [[nodiscard]] Attributes::AttrList Banners() const;
    [[nodiscard]] Attributes::AttrDic BannerInformation(int bannerUid, int position) const;
    void Track(const std::string& name, const Attributes::AttrDic& data) const;
    [[nodiscard]] std::shared_ptr<const Host::Texture> GetTexture2DForImage(const std::string& url) const;

    std::string m_cacheFolder;
    std::int64_t m_loginTime = 0, m_startTime = 0;
    bool m_canOpenPopup = false, m_isAutoOpened = false, m_assetsReadyCalled = false;
    std::vector<std::string> m_failedAssets;
    std::shared_ptr<Utils::ICoroutineRunner> m_runner;
    std::shared_ptr<Utils::INativeUtils> m_nativeUtils;
    std::shared_ptr<Utils::IDownloader> m_downloader;
    std::shared_ptr<Attributes::IAttrStorage> m_storage;
    std::shared_ptr<AppEvents::IAppEvents> m_appEvents;
    Host::Ref<CrossPromotionIconConfiguration> m_iconConfiguration;
    bool m_iconConfigurationSearched = false;
    /// Held while the icon's bundle is unpacked for this promotion.
    std::shared_ptr<int> m_iconSearch;
    std::shared_ptr<Utils::AssetLoad> m_iconLoad;
    Support::Subscription m_onIconLoaded;
    Support::Coroutine m_clickTimeout;
    int m_remainingAssets = -1;
    std::vector<std::shared_ptr<Utils::WebDownload>> m_downloads;
    std::vector<Support::Coroutine> m_downloadRoutines;
    std::map<std::string, std::shared_ptr<const Host::Texture>> m_textures;
    std::shared_ptr<const Host::Texture> m_iconTexture;
    std::optional<CrossPromotionData> m_data;
};

} // namespace Orvane::CrossPromotion
