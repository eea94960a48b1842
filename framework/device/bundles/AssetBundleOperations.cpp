#include "framework/device/bundles/AssetBundleOperations.h"

#include "framework/device/bundles/AssetBundleManager.h"
#include "framework/device/bundles/ContentBundle.h"
#include "host/assets/Resources.h"

namespace Orvane::AssetBundlesClient {

void LoadedAssetBundle::OnUnload() {
    AssetBundle->Unload();
    Unloaded.Raise();
}

bool AssetBundleDownloadOperation::Update() {
    if (!m_done && DownloadIsDone()) {
        FinishDownload();
        m_done = true;
    }
    return !m_done;
}

void AssetBundleDownloadFromHostWebRequestOperation::FinishDownload() {
    m_error = m_request->error;
    m_bundle = m_request->bundle;
    if (m_error.empty() && !m_bundle) {
        m_error = AssetBundleName() + " is not a valid asset bundle.";
    }
    m_request.reset();
}

AssetBundleLoadLocalOperation::AssetBundleLoadLocalOperation(std::string name, std::string path)
    : AssetBundleDownloadOperation(std::move(name), std::move(path)), m_load(std::make_shared<Utils::WebDownload>()) {
    const auto done = [load = m_load](std::shared_ptr<ContentBundle> bundle, const std::string& failure) {
        load->bundle = std::move(bundle);
        load->error = failure;
        load->isDone = true;
    };
    try {
        m_file = Host::GetResources().FindFile(GetSourceURL());
        if (m_file) {
            // Unpacked off the frame's thread, unless it was before.
            ContentBundle::FromFile(*m_file, done);
        } else {
            done(nullptr, {});
        }
    } catch (const Support::IOException& exception) {
        done(nullptr, exception.what());
    }
}

void AssetBundleLoadLocalOperation::FinishDownload() {
    m_bundle = m_load->bundle;
    m_error = m_load->error;
    if (!m_bundle && m_error.empty()) {
        m_error = AssetBundleName() +
                  " is not a valid asset bundle. FullPath: " + (m_file ? m_file->string() : GetSourceURL());
    }
}

bool AssetBundleContentOperation::Update() {
    if (!m_ended) {
        const LoadedAssetBundle* bundle = AssetBundleManager::GetLoadedAssetBundle(m_bundleName, m_error);
        m_request = bundle != nullptr ? StartRequest(*bundle->AssetBundle) : nullptr;
        m_ended = bundle != nullptr || !m_error.empty();
    }
    return !m_ended;
}

std::shared_ptr<Host::AsyncOperation> AssetBundleLoadAssetOperation::StartRequest(Utils::IAssetBundle& bundle) {
    m_load = bundle.LoadAssetAsync(m_assetName);
    if (!m_load) {
        m_error = LoadingErrorDescription;
    }
    return m_load;
}

std::shared_ptr<Support::Object> AssetBundleLoadAssetOperation::LoadedAsset() const {
    return m_load && m_load->isDone && !m_load->assets.empty() ? m_load->assets.front() : nullptr;
}

std::shared_ptr<Host::AsyncOperation> AssetBundleLoadLevelOperation::StartRequest(Utils::IAssetBundle&) {
    if (m_mode == LoadSceneBundleMode::OnlyDownload) {
        return nullptr;
    }
    try {
        return Host::GetWorld().LoadSceneAsync(m_levelName, m_mode == LoadSceneBundleMode::Single
                                                                ? Host::LoadSceneMode::Single
                                                                : Host::LoadSceneMode::Additive);
    } catch (const Host::ContentError&) {
        m_error = LoadingErrorDescription;
        return nullptr;
    }
}

} // namespace Orvane::AssetBundlesClient
