/*
 * Takes the quality records that come with login data, applies the default one to the clock and
 * the quality settings, and keeps the screen ratio for the next start. Data flows from the login
 * event through OnNewGenericData into m_data, and from there to ApplyPerformanceSettings. The
 * ratio takes a longer way: it is stored, and the constructor of a later manager reads it and sets
 * the resolution.
 */
#include "framework/backend/performance/PerformanceSettingsManager.h"

#include "framework/backend/login/ILogin.h"
#include "framework/core/storage/AttrStorages.h"
#include "host/Clock.h"
#include "host/render/QualitySettings.h"
#include "host/render/Screen.h"
#include "support/Numbers.h"

namespace Orvane::PerformanceSettings {
namespace {

struct ProcessState {
    bool screenRatioApplied = false;
};

void ApplyQuality(const PerformanceSettingsData& data, Host::QualitySettings& quality) {
    quality.fixedTimeStep = data.FixedTimestep();
    quality.maxShaderLod = data.MaxShaderLod();
    quality.antiAliasing = data.AntiAliasing() ? 1 : 0;
    quality.asyncUploadBufferSize = data.AsyncUploadBufferSize();
    quality.asyncUploadTimeSlice = data.AsyncUploadTimeSlice();
    quality.blendWeights = data.BlendWeights();
    quality.lodBias = data.LodBias();
    quality.masterTextureLimit = data.MasterTextureLimit();
    quality.maxLodLevel = data.MaxLodLevel();
    quality.vSyncCount = data.Vsync();
}

} // namespace

PerformanceSettingsManager::PerformanceSettingsManager(std::shared_ptr<Login::ILogin> login,
                                                       std::shared_ptr<Attributes::IAttrStorage> storage)
    : m_login(std::move(login)),
      m_storage(storage ? std::move(storage) : std::make_shared<Attributes::DevicePrefsAttrStorage>()) {
    InitLoginServices();
    ApplyStoredScreenRatio();
}

bool& PerformanceSettingsManager::ScreenRatioApplied() {
    return Host::PerRuntime<ProcessState>().screenRatioApplied;
}

void PerformanceSettingsManager::InitLoginServices() {
    if (m_login) {
        // Removed first, so that a repeated call leaves one subscription and not two.
        m_login->NewGenericDataEvent().Remove(this, &PerformanceSettingsManager::OnNewGenericData);
        m_login->NewGenericDataEvent().Add(this, &PerformanceSettingsManager::OnNewGenericData);
    }
}

void PerformanceSettingsManager::Dispose() {
    m_data.Clear();
    // Emptying m_login makes a second Dispose, or a later InitLoginServices, leave the event
    // alone.
    if (const auto login = std::exchange(m_login, nullptr)) {
        login->NewGenericDataEvent().Remove(this, &PerformanceSettingsManager::OnNewGenericData);
    }
}

void PerformanceSettingsManager::ApplyStoredScreenRatio() const {
    const auto stored = m_storage->Load(kscreenRatio);
    // The left side is tested first, so the flag is set only when a ratio is stored.
    if (!stored || std::exchange(ScreenRatioApplied(), true)) {
        return;
    }
    const Host::Vector2 size = Host::GetScreen().Size() * stored->ToFloat();
    // On a 1920 by 1080 screen, 0.5 gives 960 by 540. A stored 0, as a record without the key
    // leaves behind, fails the test, and the resolution stays as it is.
    if (size.x >= 1 && size.y >= 1) {
        Host::GetQualitySettings().fullScreenResolution = {Support::Truncate(size.x), Support::Truncate(size.y)};
    }
}

// A ratio of 1 needs no entry, so an old one is removed; otherwise the next start would still
// scale by it.
void PerformanceSettingsManager::StoreScreenRatio(float ratio) const {
    if (ratio != 1) {
        m_storage->Save(kscreenRatio, ratio);
    } else if (m_storage->Has(kscreenRatio)) {
        m_storage->Remove(kscreenRatio);
    }
}

// The multi form wins when both keys are there. A lone single record is wrapped as the default
// one, so that both forms share the loop below. Data with neither key leaves the current settings
// in place.
void PerformanceSettingsManager::OnNewGenericData(const Attributes::Attr& data) {
    std::optional<Attributes::Attr> records = data.AsDic().TryGet(kPerformancesettingsMulti);
    if (const auto single = data.AsDic().TryGet(kPerformancesettings); single && !records) {
        records = Attributes::AttrDic{{kDefaultSettings, *single}};
    }
    if (records) {
        m_data.Clear();
        for (const auto& [name, record] : records->AsDic()) {
            m_data.Set(name, {record.AsDic().Clone()});
        }
        ApplyPerformanceSettings(kDefaultSettings);
    }
}

void PerformanceSettingsManager::ApplyPerformanceSettings(const std::string& name) {
    if (const PerformanceSettingsData* data = m_data.Find(name)) {
        Host::GetClock().SetTargetFrameRate(data->FrameRate());
        StoreScreenRatio(data->ScreenRatio());
        ApplyQuality(*data, Host::GetQualitySettings());
        // Runs last and gets the whole record, so a game can read keys that are not applied here
        // and override the settings above.
        if (ExtraApplier) {
            ExtraApplier->Apply(data->Settings);
        }
    }
}

void PerformanceSettingsInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<PerformanceSettingsManager>().ToMethod([](Dependency::IResolutionContainer& services) {
        return std::make_shared<PerformanceSettingsManager>(services.Resolve<Login::ILogin>(),
                                                            services.Resolve<Attributes::IAttrStorage>("persistent"));
    });
}

// Sets the applier as a field, since the manager's constructor does not take one.
void PerformanceSettingsInstaller::Initialize(Dependency::IResolutionContainer& container) {
    container.Resolve<PerformanceSettingsManager>()->ExtraApplier =
        container.Resolve<PerformanceSettingsManager::IExtraPerformanceSettingsApplier>();
}

} // namespace Orvane::PerformanceSettings
