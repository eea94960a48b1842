#include "framework/device/Types.h"

#include "framework/device/HttpClientInstaller.h"
#include "framework/device/bundles/AssetBundleManager.h"
#include "framework/device/hardware/HardwareInstaller.h"
#include "framework/device/locale/LocaleInstaller.h"
#include "framework/device/scenes/IntroScreenController.h"
#include "framework/device/scenes/MetasceneManager.h"
#include "host/assets/TypeRegistry.h"

namespace Orvane {

void RegisterDeviceTypes(Host::TypeRegistry& types) {
    types.Add<AssetBundlesClient::AssetBundleManagerInstaller, Hardware::HardwareInstaller, Locale::LocaleInstaller>();
    types.Add<IntroAnimation::IntroScreenController, IntroAnimation::IntroScreenData>();
    types.Add<ScenesManagement::MetaSceneAsset, ScenesManagement::MetasceneManager>();
    types.Add<Network::HttpClientInstaller>();
}

} // namespace Orvane
