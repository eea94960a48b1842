/*
 * Runs a promotion from its configuration to the opened app. Init must come first, as it stores
 * the data that Start needs; Start then decides whether the popup may open by itself and fetches
 * each picture into a disk cache. Every picture that settles lowers a shared counter, and when it
 * reaches zero with all files present, the icon and perhaps the popup are created through the
 * owner's callbacks. The views then ask for textures and report impressions and clicks, and a
 * click can open the promoted app or its store page. Reset returns the manager to the state before
 * Init.
 */
#include "framework/services/crosspromotion/CrossPromotionManager.h"

#include "framework/core/events/IAppEvents.h"
#include "framework/core/scheduling/ICoroutineRunner.h"
#include "framework/core/scheduling/IDownloader.h"
#include "framework/core/storage/FileUtils.h"
#include "framework/core/storage/IAttrStorage.h"
#include "framework/core/utils/CryptographyUtils.h"
#include "framework/core/utils/NativeUtils.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/device/bundles/ContentBundle.h"
#include "host/Console.h"
#include "host/assets/Fields.h"
#include "host/platform/SavedFileWriter.h"
#include "host/render/Sprite.h"
#include "host/scene/SceneObject.h"
#include "support/Algorithms.h"
#include "support/Exceptions.h"
#include "support/Text.h"

namespace Orvane::CrossPromotion {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;
using Attributes::AttrList;
namespace FileUtils = IO::FileUtils;
namespace TimeUtils = Utils::TimeUtils;

constexpr int kGameWillRestartPriority = -25;

/// Only the web is asked for pictures: a file or other URL from the server must not read the device.
bool IsWebUrl(const std::string& url) {
    const std::string lower = Support::ToLower(url);
    return lower.starts_with("http://") || lower.starts_with("https://");
}

} // namespace

void CrossPromotionIconConfiguration::Describe(Host::Fields& fields) {
    Component::Describe(fields);
    fields("textures", Textures);
    fields("frameDelay", FrameDelay);
    fields("startDelay", StartDelay);
}

CrossPromotionManager::CrossPromotionManager(std::shared_ptr<Utils::ICoroutineRunner> runner,
                                             std::shared_ptr<Utils::INativeUtils> nativeUtils,
                                             std::shared_ptr<Utils::IDownloader> downloader,
                                             std::shared_ptr<Attributes::IAttrStorage> storage, std::string cacheFolder)
    : m_cacheFolder(std::move(cacheFolder)), m_runner(std::move(runner)), m_nativeUtils(std::move(nativeUtils)),
      m_downloader(std::move(downloader)), m_storage(std::move(storage)) {
    Reset();
}

CrossPromotionManager::~CrossPromotionManager() {
    StopDownloads();
}

Base::Error CrossPromotionManager::Init(const AttrDic& config) {
    auto parsed = CrossPromotionData::Parse(config);
    if (const auto* error = std::get_if<Base::Error>(&parsed)) {
        return *error;
    }
    // The data and the login time must be set before the event is built, because the event's id,
    // time stamp and banners are read from them.
    m_data = std::get<CrossPromotionData>(std::move(parsed));
    m_loginTime = TimeUtils::Timestamp();
    AttrDic data = GetEventBasicInformation(false, false);
    data.Set("banners", Banners());
    Track("cross.initialized", data);
    // The list is stored so that InstalledApps can work from it without a loaded promotion. An
    // empty list is stored as an empty text, which makes InstalledApps fall back to the default
    // apps.
    m_storage->Save(kAppsChecked, Support::Join(m_data->AppsToCheck, ","));
    return {};
}

void CrossPromotionManager::Start() {
    if (!m_data) {
        return;
    }
    m_startTime = TimeUtils::Timestamp();
    const std::optional<Attr> lastShown = m_storage->Load(kLastAutoShowPopup);
    // A clock that was set back leaves the last opening ahead of now, which would keep the popup away until the clock
    // reached it again.
    if (lastShown && lastShown->ToLong() > m_startTime) {
        m_storage->Save(kLastAutoShowPopup, m_startTime);
    }
    // The local value is still the one read before the correction above, so it is capped at now to
    // keep the elapsed time from going negative. With a last opening at 1000 and a frequency of
    // 3600, a start at 4000 is too early (3000 seconds), and one at 4600 is allowed.
    const bool frequencyAllows = !lastShown || m_startTime - std::min(lastShown->ToLong(), m_startTime) >=
                                                   static_cast<std::int64_t>(m_data->PopupFrequency);
    m_canOpenPopup = m_data->ShowPopup && !m_data->BannerInfo.empty() && frequencyAllows;

    m_assetsReadyCalled = false;
    std::vector<std::string> urls;
    const auto add = [&](const std::string& url) {
        // Banners may share a picture. Each URL is counted and fetched once, so that two routines
        // do not write the same cache file.
        if (!Support::Contains(urls, url)) {
            urls.push_back(url);
        }
    };
    add(m_data->IconImage);
    add(m_data->PopupTitleImage);
    for (const auto& [uid, banner] : m_data->BannerInfo) {
        add(banner.ButtonTextImage);
        add(banner.BgImage);
        add(banner.IconImage);
    }
    // The counter must be set before the loop, because a URL that is refused counts down at once,
    // inside the call. Set afterwards, it would overwrite that step and never reach zero.
    m_remainingAssets = static_cast<int>(urls.size());
    for (const std::string& url : urls) {
        LoadAssetFromCacheOrDownload(url);
    }
}

void CrossPromotionManager::SetAppEvents(std::shared_ptr<AppEvents::IAppEvents> appEvents) {
    // The handler is taken off the old events before they are replaced, or they would go on
    // calling this manager. Passing null only detaches, which is how Dispose uses it.
    if (m_appEvents) {
        m_appEvents->GameWillRestart().Remove(this, &CrossPromotionManager::OnGameWillRestart);
    }
    m_appEvents = std::move(appEvents);
    if (m_appEvents) {
        m_appEvents->GameWillRestart().Add(kGameWillRestartPriority, this, &CrossPromotionManager::OnGameWillRestart);
    }
}

bool CrossPromotionManager::CanShowIcon() const {
    return m_data && m_data->ShowIcon && AssetsReady();
}

std::shared_ptr<const Host::Texture> CrossPromotionManager::GetIconImage() {
    if (!m_data || CrossPromotionData::IsAssetBundle(m_data->IconImage)) {
        return nullptr;
    }
    // Only a texture that was found is kept, so a call made before the picture is on the disk does
    // not spoil later ones.
    if (!m_iconTexture) {
        m_iconTexture = GetTexture2DForImage(m_data->IconImage);
    }
    return m_iconTexture;
}

CrossPromotionIconConfiguration* CrossPromotionManager::GetIconConfiguration() {
    if (m_iconConfigurationSearched || !m_data || !CrossPromotionData::IsAssetBundle(m_data->IconImage)) {
        return m_iconConfiguration.Get();
    }
    // Set before the search begins, so that callers who ask again while the bundle is being
    // unpacked get null and do not start a second search. A failed search is not repeated until
    // Reset.
    m_iconConfigurationSearched = true;
    // A bundle is unpacked off the frame's thread, and its assets arrive at a later frame; the icon is found then,
    // unless the promotion has been reset meanwhile.
    const auto search = std::make_shared<int>();
    // After this call returns, the member is the token's only owner. Resetting or destroying the
    // manager therefore expires it, and the callback leaves `this` alone.
    m_iconSearch = search;
    AssetBundlesClient::ContentBundle::FromFile(
        CachePath(m_data->IconImage),
        [this, search = std::weak_ptr(search)](std::shared_ptr<AssetBundlesClient::ContentBundle> bundle,
                                               const std::string&) {
            if (bundle && !search.expired()) {
                LoadIconConfiguration(std::move(bundle));
            }
        });
    return nullptr;
}

void CrossPromotionManager::LoadIconConfiguration(std::shared_ptr<AssetBundlesClient::ContentBundle> bundle) {
    m_iconLoad = bundle->LoadAllAssetsAsync();
    // The callback holds the bundle, which keeps it alive until its assets have arrived. The first
    // scene object among them is instantiated and the configuration is taken from that instance,
    // so the bundle can be unloaded afterwards.
    m_onIconLoaded = m_iconLoad->Completed.Subscribe([this, bundle] {
        for (const auto& asset : m_iconLoad->assets) {
            if (const auto main = std::dynamic_pointer_cast<Host::SceneObject>(asset)) {
                m_iconConfiguration = Host::Instantiate(*main).GetComponent<CrossPromotionIconConfiguration>();
                break;
            }
        }
        bundle->Unload();
    });
}

std::shared_ptr<const Host::Texture> CrossPromotionManager::GetTexture2DForPopupImage(const std::string& url) {
    if (const auto cached = m_textures.find(url); cached != m_textures.end()) {
        return cached->second;
    }
    auto texture = GetTexture2DForImage(url);
    if (texture) {
        m_textures[url] = texture;
    }
    return texture;
}

void CrossPromotionManager::TryOpenPopup() {
    if (AssetsReady()) {
        // Cleared before the popup is created, because the popup's events report this flag as
        // "automatically".
        m_isAutoOpened = false;
        if (CreatePopup) {
            CreatePopup();
        }
    }
}

std::string CrossPromotionManager::InstalledApps() const {
    const std::optional<Attr> stored = m_storage->Load(kAppsChecked);
    // The stored list is used even when no promotion is loaded. With "a,b,c" stored and b not
    // installed, the result is "a,c".
    const std::string list =
        stored && !stored->ToString().empty() ? stored->ToString() : std::string(kDefaultAppsToCheck);
    std::vector<std::string> installed;
    for (const std::string& app : Support::Split(list, ',')) {
        if (m_nativeUtils && m_nativeUtils->IsInstalled(app)) {
            installed.push_back(app);
        }
    }
    return Support::Join(installed, ",");
}

void CrossPromotionManager::SendIconImpressedEvent() {
    Track("cross.icon_impressed", GetEventBasicInformation(false, true));
}

void CrossPromotionManager::SendIconClickedEvent() {
    Track("cross.icon_clicked", GetEventBasicInformation(false, true));
}

void CrossPromotionManager::SendPopupImpressedEvent() {
    AttrDic data = GetEventBasicInformation(true, false);
    data.Set("banners", Banners());
    Track("cross.popup_impressed", data);
}

void CrossPromotionManager::SendPopupClosedEvent(std::int64_t secondsDisplayed) {
    AttrDic data = GetEventBasicInformation(true, false);
    data.Set("time_displayed", secondsDisplayed);
    data.Set("banners", Banners());
    Track("cross.popup_closed", data);
}

void CrossPromotionManager::SendBannerImpressedEvent(int bannerUid, int position) {
    Track("cross.banner_impressed", BannerInformation(bannerUid, position));
}

void CrossPromotionManager::SendBannerClickedEvent(int bannerUid, int position, bool urgent, bool currentGame,
                                                   std::function<void()> endCallback) {
    AttrDic data = BannerInformation(bannerUid, position);
    data.Set("urgent", urgent);
    // A click that is not urgent is finished within this call: report, end callback, then the app,
    // unless the banner promotes the running game. The banner is looked up after the callback, so
    // a callback that resets the manager leaves nothing to open.
    if (!urgent) {
        Track("cross.banner_clicked", data);
        if (endCallback) {
            endCallback();
        }
        if (!currentGame) {
            OpenPromotedApp(bannerUid);
        }
        return;
    }
    StopClickTimeout();
    // Delivery and time-out race for this shared flag. Whichever comes first sets it and finishes
    // the click; the other sees it set and returns, so the end callback runs once and the app
    // opens once.
    const auto settled = std::make_shared<bool>(false);
    m_clickTimeout = m_runner->StartCoroutine(ClickTimeout(bannerUid, position, endCallback, settled));
    // The error is ignored on purpose of the flow: a failed delivery finishes the click just like
    // a successful one, so the player still gets to the app.
    const auto delivered = Support::Weakly(this, [this, bannerUid, endCallback, settled](const Base::Error&) {
        if (std::exchange(*settled, true)) {
            return;
        }
        StopClickTimeout();
        if (endCallback) {
            endCallback();
        }
        OpenPromotedApp(bannerUid);
    });
    // Without a tracking function nothing calls `delivered`, and the time-out alone finishes the
    // click.
    if (TrackUrgentSystemEvent) {
        TrackUrgentSystemEvent("cross.banner_clicked", data, delivered);
    }
}

Support::Coroutine CrossPromotionManager::ClickTimeout(int bannerUid, int position, std::function<void()> endCallback,
                                                       std::shared_ptr<bool> settled) {
    // With a track time-out of 3 and no answer, the click is reported a second time after 3 real
    // seconds, now with "urgent" false, and the app opens without further waiting.
    co_yield Support::WaitForRealSeconds{static_cast<float>(m_data ? m_data->TrackTimeout : 0)};
    if (std::exchange(*settled, true)) {
        co_return;
    }
    // The handle is dropped first, since the end callback may reset the manager, which would
    // otherwise stop the very routine that is running it.
    m_clickTimeout = {};
    SendBannerClickedEvent(bannerUid, position, false, false, std::move(endCallback));
}

// Clears what belongs to one promotion, including the recorded failure, so that the next one can
// report its own. The callbacks, the app events, the stored values and the cached files are kept.
void CrossPromotionManager::Reset() {
    m_textures.clear();
    m_iconTexture.reset();
    StopDownloads();
    m_data.reset();
    m_loginTime = m_startTime = 0;
    m_canOpenPopup = m_isAutoOpened = m_assetsReadyCalled = false;
    m_failedAssets.clear();
    m_iconConfiguration = nullptr;
    m_iconConfigurationSearched = false;
    m_onIconLoaded.Reset();
    m_iconLoad.reset();
    m_iconSearch.reset();
    // A click that is still waiting for its event would open an app of a promotion that is gone.
    StopClickTimeout();
    // Minus one means that no download has been started. Zero would mean that every picture has
    // settled, which AssetsReady takes as its first condition.
    m_remainingAssets = -1;
}

void CrossPromotionManager::Dispose() {
    Reset();
    SetAppEvents(nullptr);
}

std::string CrossPromotionManager::CachePath(const std::string& url) const {
    // The hash gives every URL a file name of the same length and free of the URL's own text. The
    // same URL leads to the same file in a later session, so its picture is found again.
    return m_cacheFolder + "/xpromo_" + Utils::CryptographyUtils::GetHashSha256(url);
}

bool CrossPromotionManager::AssetsReady() const {
    // Failures lower the counter too, so zero says only that every picture has settled. The file
    // checks below tell whether they all succeeded, and a file that is deleted later makes the
    // answer false again.
    if (m_remainingAssets != 0 || !m_data) {
        return false;
    }
    const auto cached = [&](const std::string& url) { return FileUtils::ExistsFile(CachePath(url)); };
    if (!cached(m_data->IconImage) || !cached(m_data->PopupTitleImage)) {
        return false;
    }
    return std::ranges::all_of(m_data->BannerInfo, [&](const auto& entry) {
        const CrossPromotionBannerData& banner = entry.second;
        return cached(banner.ButtonTextImage) && cached(banner.BgImage) && cached(banner.IconImage);
    });
}

void CrossPromotionManager::LoadAssetFromCacheOrDownload(const std::string& url) {
    if (url.empty() || !IsWebUrl(url)) {
        // A refused URL still has to count down, or the counter would stay above zero. As no file
        // exists for it, the promotion does not become ready.
        OnAssetDownloaded(url, false);
        return;
    }
    m_downloadRoutines.push_back(m_runner->StartCoroutine(DownloadAsset(url)));
}

// The URL is taken by value because the routine outlives the caller's list, and a reference would
// dangle after the first wait.
Support::Coroutine CrossPromotionManager::DownloadAsset(std::string url) {
    // A file in the cache is taken as it is, without asking the server whether the picture behind
    // the URL has changed.
    if (FileUtils::ExistsFile(CachePath(url))) {
        OnAssetDownloaded(url, true);
        co_return;
    }
    const std::shared_ptr<Utils::WebDownload> download = m_downloader->Download(url);
    m_downloads.push_back(download);
    co_yield Host::WaitFor(download);
    std::erase(m_downloads, download);
    // An empty answer counts as a failure even without an error. Written to the cache, it would
    // pass for a finished picture, since only the file's existence is checked.
    if (!download->error.empty() || download->bytes.empty()) {
        OnAssetDownloaded(url, false);
        co_return;
    }
    // Kept off the frame's thread, and ready once the picture is on the disk, where it is read by its path.
    const auto written = std::make_shared<std::optional<bool>>();
    try {
        FileUtils::HandOnWrite(CachePath(url), std::move(download->bytes), [written](const Host::SaveOutcome& outcome) {
            if (!outcome.Saved() && !outcome.told) {
                Host::LogWarning(outcome.failure);
            }
            *written = outcome.Saved();
        });
    } catch (const Support::IOException& refused) {
        // Such as a cache file that may not be written: the picture failed as one that the disk refuses.
        Host::LogWarning(refused.what());
        *written = false;
    }
    // The result is empty while the write is pending, then true or false. The catch above must set
    // it as well, or this wait would not end. The write's callback holds only the shared result,
    // not the manager, so it may still arrive after this routine was stopped.
    co_yield Support::WaitUntil{[written] { return written->has_value(); }};
    OnAssetDownloaded(url, **written);
}

void CrossPromotionManager::OnAssetDownloaded(const std::string& url, bool success) {
    --m_remainingAssets;
    if (!success) {
        // Only the first failure of a promotion is reported, so the list holds at most one URL.
        // With three pictures and one failure the counter still runs 3, 2, 1, 0, but the missing
        // file keeps the icon and the popup away.
        if (m_failedAssets.empty()) {
            m_failedAssets.push_back(url);
            Track("cross.failed", AttrDic{{"error", kCrossFailByAssetFailedErrorCode},
                                          {"assets", AttrList(std::vector<Attr>{AttrDic{{"src", url}}})}});
        }
        return;
    }
    if (AssetsReady()) {
        OnAssetsReady();
    }
}

void CrossPromotionManager::OnAssetsReady() {
    // Lets the rest run once per Start, which clears the flag again.
    if (std::exchange(m_assetsReadyCalled, true)) {
        return;
    }
    // This can run inside the last download's own routine, which may then be among those stopped.
    // That routine has nothing left to do after this call.
    StopDownloads();
    if (m_data->ShowIcon && CreateIcon) {
        CreateIcon();
    }
    if (!m_canOpenPopup) {
        return;
    }
    const std::int64_t now = TimeUtils::Timestamp();
    // The popup is dropped if the pictures took too long, so that it does not interrupt a player
    // who is already busy. With a start at 100 and a time-out of 10, pictures ready at 109 open
    // it, and at 110 the failure is reported. A time-out of 0 rules out the automatic opening even
    // within the same second.
    if (now - m_startTime >= static_cast<std::int64_t>(m_data->PopupTimeout)) {
        Track("cross.failed", AttrDic{{"error", kCrossFailByPopupTimeOutErrorCode}});
        return;
    }
    // Only an automatic opening is recorded here; one through TryOpenPopup does not delay the
    // next. The time and the flag are set before the popup is created, so its first events already
    // see them.
    m_storage->Save(kLastAutoShowPopup, now);
    m_isAutoOpened = true;
    if (CreatePopup) {
        CreatePopup();
    }
}

void CrossPromotionManager::StopDownloads() {
    // The list is emptied before the routines are stopped, so a second call finds nothing to stop.
    for (const Support::Coroutine& routine : std::exchange(m_downloadRoutines, {})) {
        if (m_runner) {
            m_runner->StopCoroutine(routine);
        }
    }
    m_downloads.clear();
}

void CrossPromotionManager::StopClickTimeout() {
    if (const Support::Coroutine routine = std::exchange(m_clickTimeout, {}); routine && m_runner) {
        m_runner->StopCoroutine(routine);
    }
}

void CrossPromotionManager::OpenPromotedApp(int bannerUid) {
    // An unknown uid, or a promotion that has been reset since the click, opens nothing.
    const CrossPromotionBannerData* banner = m_data ? m_data->BannerInfo.Find(bannerUid) : nullptr;
    if (banner == nullptr || !m_nativeUtils) {
        return;
    }
    if (m_nativeUtils->IsInstalled(banner->AppId)) {
        m_nativeUtils->OpenApp(banner->AppId);
    } else {
        m_nativeUtils->OpenStore(banner->StoreId);
    }
}

AttrDic CrossPromotionManager::GetEventBasicInformation(bool automatically, bool icon) const {
    AttrDic data{{"xpromoid", m_data ? m_data->Id : std::string()}, {"init_ts", m_loginTime}};
    // The two parameters choose which fields are added, not their values: `automatically` adds the
    // state of the last opening, and `icon` adds the icon's id under "id".
    if (automatically) {
        data.Set("automatically", m_isAutoOpened);
    }
    if (icon) {
        data.Set("id", m_data ? m_data->IconId : 0);
    }
    return data;
}

AttrList CrossPromotionManager::Banners() const {
    std::vector<Attr> banners;
    if (m_data) {
        for (const auto& [uid, banner] : m_data->BannerInfo) {
            // The position is the list's size before the entry is added, so banners count from 0
            // in configuration order. Whether a game is installed is asked anew for each event.
            banners.push_back(AttrDic{{"id", uid},
                                      {"xpromo_game", banner.Game},
                                      {"installed", m_nativeUtils && m_nativeUtils->IsInstalled(banner.AppId)},
                                      {"position", static_cast<int>(banners.size())}});
        }
    }
    return AttrList(banners);
}

AttrDic CrossPromotionManager::BannerInformation(int bannerUid, int position) const {
    AttrDic data = GetEventBasicInformation(true, false);
    const CrossPromotionBannerData* banner = m_data ? m_data->BannerInfo.Find(bannerUid) : nullptr;
    // This "id" is the banner's uid; the icon's id, which uses the same key, was left out above.
    // An unknown uid is still reported, with an empty game and as not installed.
    data.Set("id", bannerUid);
    data.Set("position", position);
    data.Set("xpromo_game", banner ? banner->Game : std::string());
    data.Set("installed", banner && m_nativeUtils && m_nativeUtils->IsInstalled(banner->AppId));
    return data;
}

void CrossPromotionManager::Track(const std::string& name, const AttrDic& data) const {
    // Events are dropped while no tracking function is set. The null callback means that nobody
    // waits for the delivery.
    if (TrackSystemEvent) {
        TrackSystemEvent(name, data, nullptr);
    }
}

std::shared_ptr<const Host::Texture> CrossPromotionManager::GetTexture2DForImage(const std::string& url) const {
    const std::string path = CachePath(url);
    if (url.empty() || !FileUtils::ExistsFile(path)) {
        return nullptr;
    }
    const IO::Bytes bytes = FileUtils::ReadAllBytes(path);
    // An empty file gives null here and is not handed to the decoder.
    return bytes.empty() ? nullptr : Host::Texture::FromEncoded(std::string(bytes.begin(), bytes.end()));
}

} // namespace Orvane::CrossPromotion
