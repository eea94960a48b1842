/*
 * Hands out the settings assets as shared instances, loaded by folder and file name into a
 * per-runtime holder, and names their stored fields.
 */
#include "framework/core/base/SettingsAssets.h"

#include "host/PerRuntime.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"

namespace Orvane::Base {
namespace {

template <class T>
T& GetInstance() {
    struct Kept {
        std::shared_ptr<T> asset = Host::GetResources().Load<T>(std::string(T::FolderName).append(T::FileName));
    };
    std::shared_ptr<T>& asset = Host::PerRuntime<Kept>().asset;
    // `asset` refers into the holder, so the substitute stays there and later calls see what was
    // set on it.
    if (!asset) {
        asset = std::make_shared<T>();
    }
    return *asset;
}

} // namespace

EnvironmentSettings& EnvironmentSettings::Instance() {
    return GetInstance<EnvironmentSettings>();
}

void EnvironmentSettings::Describe(Host::Fields& fields) {
    fields("environmentUrl", m_environmentUrl);
}

ScenesData& ScenesData::Instance() {
    return GetInstance<ScenesData>();
}

void ScenesData::Describe(Host::Fields& fields) {
    fields("scenesNames", m_scenesNames);
}

} // namespace Orvane::Base
