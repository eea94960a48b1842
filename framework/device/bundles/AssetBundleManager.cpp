#include "framework/device/bundles/AssetBundleManager.h"

#include "framework/core/attributes/Json.h"
#include "framework/core/storage/FileUtils.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/device/bundles/AssetBundleParsedData.h"
#include "framework/device/bundles/HttpDownloader.h"
#include "framework/http/IHttpClient.h"
#include "host/PerRuntime.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "support/Text.h"

#include <fmt/format.h>

#include <map>

namespace Orvane::AssetBundlesClient {
namespace {

struct SharedState {
    AssetBundlesParsedData bundles;
    std::map<std::string, LoadedAssetBundle> loaded;
    /// With the number of requests that wait for each.
    std::map<std::string, int> downloading;
    std::map<std::string, std::string> errors;
    std::vector<std::shared_ptr<AssetBundleLoadOperation>> inProgress;
};

SharedState& State() {
    return Host::PerRuntime<SharedState>();
}

void ProcessFinished(const AssetBundleDownloadOperation& download) {
    const std::string& name = download.AssetBundleName();
    const int references = State().downloading.extract(name).mapped();
    if (download.Error().empty()) {
        State().loaded[name] = {download.AssetBundleLoaded(), references, {}};
    } else {
        State().errors[name] =
            fmt::format("Failed downloading bundle {} from {}: {}", name, download.GetSourceURL(), download.Error());
    }
}

bool IsLoaded(const std::string& name, std::string& error) {
    if (const auto failure = State().errors.find(name); failure != State().errors.end()) {
        error = failure->second;
    }
    return State().loaded.contains(name);
}

} // namespace

void AssetBundleManager::SettingsData::Describe(Host::Fields& fields) {
    fields("server", Server);
    fields("game", Game);
    fields("transformNamesToLowercase", TransformNamesToLowercase);
}

void AssetBundleManager::SetScheduler(std::shared_ptr<Utils::IUpdateScheduler> scheduler) {
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
    m_scheduler = std::move(scheduler);
    if (m_scheduler) {
        m_scheduler->Add(this);
    }
}

void AssetBundleManager::Setup() {
    if (const auto file = Host::GetResources().FindFile("local_bundle_data.json")) {
        const auto document = Attributes::JsonAttrParser().ParseString(IO::FileUtils::ReadAllText(file->string()));
        for (const auto& [name, bundle] :
             AssetBundlesParsedData::Parse(document.value_or(Attributes::Attr())["local_bundle_data"])) {
            State().bundles.TryAdd(name, bundle);
        }
    }
}

void AssetBundleManager::Init(const Attributes::Attr& data) {
    State().bundles.Merge(AssetBundlesParsedData::Parse(data[ConfigKey][BundleDataKey][BundleDataKey]));
}

void AssetBundleManager::Dispose() {
    if (Host::HasRuntime()) {
        State() = {};
    }
    SetScheduler(nullptr);
}

void AssetBundleManager::Update() {
    auto& operations = State().inProgress;
    for (std::size_t i = 0; i < operations.size();) {
        const auto operation = operations[i];
        if (operation->Update()) {
            ++i;
            continue;
        }
        std::erase(operations, operation);
        if (const auto* download = dynamic_cast<const AssetBundleDownloadOperation*>(operation.get())) {
            ProcessFinished(*download);
        }
    }
}

Support::Coroutine
AssetBundleManager::LoadAssetAsyncRequest(std::string bundleName, std::string assetName,
                                          std::function<void(AssetBundleLoadAssetOperation&)> callback) {
    if (Data.TransformNamesToLowercase) {
        bundleName = Support::ToLower(bundleName);
        assetName = Support::ToLower(assetName);
    }
    co_yield WaitForReady();
    const auto operation = std::make_shared<AssetBundleLoadAssetOperation>(bundleName, assetName);
    co_yield Begin(bundleName, operation);
    if (callback) {
        callback(*operation);
    }
}

Support::Coroutine
AssetBundleManager::LoadLevelAsyncRequest(std::string bundleName, std::string levelName, LoadSceneBundleMode mode,
                                          std::function<void(AssetBundleLoadLevelOperation&)> callback) {
    co_yield WaitForReady();
    const auto operation = std::make_shared<AssetBundleLoadLevelOperation>(bundleName, levelName, mode);
    co_yield Begin(bundleName, operation);
    if (callback) {
        callback(*operation);
    }
}

Support::Coroutine AssetBundleManager::WaitForReady() {
    while (!m_downloader->IsBundleCacheReady()) {
        co_yield {};
    }
    if (State().downloading.size() > MaxConcurrentDownloads) {
        co_yield {};
    }
}

Support::WaitUntil AssetBundleManager::Begin(const std::string& bundleName,
                                             std::shared_ptr<AssetBundleLoadOperation> operation) {
    LoadAssetBundle(bundleName);
    State().inProgress.push_back(operation);
    return {[operation] { return operation->IsDone(); }};
}

void AssetBundleManager::LoadAssetBundle(const std::string& name) {
    if (const AssetBundleParsedData* bundle = State().bundles.Find(name)) {
        const bool wasThere = AcquireBundle(name);
        for (const std::string& dependency : bundle->Dependencies) {
            // One that has failed or was unloaded is needed again even though its user is there.
            if (!wasThere || !(State().loaded.contains(dependency) || State().downloading.contains(dependency))) {
                AcquireBundle(dependency);
            }
        }
    }
}

/// Takes a reference. False when the bundle had to be started for that.
bool AssetBundleManager::AcquireBundle(const std::string& name) {
    SharedState& state = State();
    if (const auto loaded = state.loaded.find(name); loaded != state.loaded.end()) {
        ++loaded->second.ReferencedCount;
        return true;
    }
    if (state.downloading[name]++ > 0) {
        return true;
    }
    state.errors.erase(name);
    if (const AssetBundleParsedData& bundle = state.bundles.At(name); bundle.RemoteIsNewest) {
        state.inProgress.push_back(std::make_shared<AssetBundleDownloadFromHostWebRequestOperation>(
            name, RemoteUrl(name, bundle.Version), bundle.Version, *m_downloader));
    } else {
        state.inProgress.push_back(
            std::make_shared<AssetBundleLoadLocalOperation>(name, Utility::GetPlatformName() + "/" + name));
    }
    return false;
}

std::string AssetBundleManager::RemoteUrl(const std::string& name, int version) const {
    std::string url = fmt::format("{}/{}/{}/{}", Data.Server, Data.Game, Utility::GetPlatformName(), version);
    for (const std::string& step : Support::Split(name, '/')) {
        url += "/" + Utils::StringUtils::EscapeDataString(step);
    }
    return url;
}

LoadedAssetBundle* AssetBundleManager::GetLoadedAssetBundle(const std::string& name, std::string& error) {
    error.clear();
    const AssetBundleParsedData* bundle = State().bundles.Find(name);
    if (bundle == nullptr) {
        error = "Failed parsing bundle " + name;
        return nullptr;
    }
    const auto isLoaded = [&](const std::string& needed) { return IsLoaded(needed, error); };
    return isLoaded(name) && std::ranges::all_of(bundle->Dependencies, isLoaded) ? &State().loaded.at(name) : nullptr;
}

void AssetBundleManager::UnloadAssetBundle(const std::string& name) {
    std::string error;
    if (LoadedAssetBundle* bundle = GetLoadedAssetBundle(name, error);
        bundle != nullptr && --bundle->ReferencedCount == 0) {
        State().loaded.extract(name).mapped().OnUnload();
    }
}

bool AssetBundleManager::IsAssetBundleDownloaded(const std::string& name) const {
    return State().loaded.contains(name);
}

std::size_t AssetBundleManager::NumberOfInProgressOperations() const {
    return State().inProgress.size();
}

void AssetBundleManagerInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void AssetBundleManagerInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    using Dependency::IResolutionContainer;
    const auto create = [](IResolutionContainer& services) {
        return std::make_shared<AssetBundleManager>(services.Resolve<Utils::IDownloader>());
    };
    const auto setup = [this](IResolutionContainer& services, AssetBundleManager& manager) {
        manager.Data = Settings;
        manager.SetScheduler(services.Resolve<Utils::IUpdateScheduler>());
        manager.Setup();
    };
    container.Bind<AssetBundleManager>().ToMethod(create, setup).As<Support::IDisposable>();
    container.BindDefault<Utils::IDownloader>().ToSingle<HttpDownloader, Network::IHttpClient>();
}

} // namespace Orvane::AssetBundlesClient
