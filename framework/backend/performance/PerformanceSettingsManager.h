/*
 * Gives typed access to one settings record and declares the manager that holds the records by
 * name and applies them, with the installer that binds it. The getters look their key up in
 * Settings at each call, so a record is no more than its dictionary. The manager works from its
 * constructor, which subscribes to the login, until Dispose, which unsubscribes and drops the
 * records.
 */
#pragma once

#include "framework/core/dependency/Installer.h"
#include "framework/core/storage/IAttrStorage.h"

namespace Orvane::Login {
class ILogin;
}

namespace Orvane::PerformanceSettings {

/// One record of the backend's. A missing key reads as zero.
struct PerformanceSettingsData {
    static constexpr std::string_view kFramerate = "frame_rate";
    static constexpr std::string_view kFixedtimestep = "fixed_timestep";
    static constexpr std::string_view kAssetquality = "asset_quality";
    static constexpr std::string_view kScreenratio = "screen_ratio";
    static constexpr std::string_view kCulling = "culling";
    static constexpr std::string_view kMaxshaderlod = "max_shader_lod";
    static constexpr std::string_view kAntialiasing = "anti_aliasing";
    static constexpr std::string_view kAsyncuploadbuffersize = "async_upload_buffer_size";
    static constexpr std::string_view kAsyncuploadtimeslice = "async_upload_time_slice";
    static constexpr std::string_view kBlendWeights = "blend_weights";
    static constexpr std::string_view kLodBias = "lod_bias";
    static constexpr std::string_view kMasterTextureLimit = "master_texture_limit";
    static constexpr std::string_view kMaxLodLevel = "max_lod_level";
    static constexpr std::string_view kVsync = "vsync";

    // The only data member, which lets the manager build a record from a braced dictionary. Keys
    // without a getter stay in it for the extra applier.
    Attributes::AttrDic Settings;

    [[nodiscard]] int FrameRate() const { return Settings[kFramerate].ToInt(); }
    [[nodiscard]] float FixedTimestep() const { return Settings[kFixedtimestep].ToFloat(); }
    [[nodiscard]] std::string AssetQuality() const { return Settings[kAssetquality].ToValue<std::string>(); }
    // A factor on the screen size: 1 means full size. The 0 of a missing key leads to no scaling
    // at the next start.
    [[nodiscard]] float ScreenRatio() const { return Settings[kScreenratio].ToFloat(); }
    [[nodiscard]] float Culling() const { return Settings[kCulling].ToFloat(); }
    [[nodiscard]] int MaxShaderLod() const { return Settings[kMaxshaderlod].ToInt(); }
    // On or off only; the manager turns it into 1 or 0 for the quality settings.
    [[nodiscard]] bool AntiAliasing() const { return Settings[kAntialiasing].ToBool(); }
    [[nodiscard]] int AsyncUploadBufferSize() const { return Settings[kAsyncuploadbuffersize].ToInt(); }
    [[nodiscard]] int AsyncUploadTimeSlice() const { return Settings[kAsyncuploadtimeslice].ToInt(); }
    [[nodiscard]] int BlendWeights() const { return Settings[kBlendWeights].ToInt(); }
    [[nodiscard]] float LodBias() const { return Settings[kLodBias].ToFloat(); }
    [[nodiscard]] int MasterTextureLimit() const { return Settings[kMasterTextureLimit].ToInt(); }
    [[nodiscard]] int MaxLodLevel() const { return Settings[kMaxLodLevel].ToInt(); }
    [[nodiscard]] int Vsync() const { return Settings[kVsync].ToInt(); }
};

/// Applies the quality settings that each login brings. The screen ratio is stored, and counts from the next start.
class PerformanceSettingsManager : public Support::IDisposable {
public:
    // Key in the storage, not in a record, though the text is the same as that of kScreenratio.
    static constexpr const char* kscreenRatio = "screen_ratio";
    static constexpr std::string_view kPerformancesettings = "performance_settings";
    // Holds a dictionary of records by name, and takes precedence over the single record.
    static constexpr std::string_view kPerformancesettingsMulti = "performance_settings_multi";
    // The record applied when data arrives; the others wait for a call to
    // ApplyPerformanceSettings.
    static constexpr const char* kDefaultSettings = "default";

    /// Applies a game's own keys.
    class IExtraPerformanceSettingsApplier : public virtual Support::Object {
    public:
        virtual void Apply(const Attributes::AttrDic& settings) = 0;
    };

    /// Without a storage it uses the preferences.
    PerformanceSettingsManager(std::shared_ptr<Login::ILogin> login, std::shared_ptr<Attributes::IAttrStorage> storage);

    // May be null. Settings applied before it is set do not reach it until they are applied again.
    std::shared_ptr<IExtraPerformanceSettingsApplier> ExtraApplier;

    /// Keeps a second manager from scaling the screen again.
    [[nodiscard]] static bool& ScreenRatioApplied();

    void InitLoginServices();
    /// A name that the backend did not send changes nothing.
    void ApplyPerformanceSettings(const std::string& name);
    void Dispose() override;

private:
    void OnNewGenericData(const Attributes::Attr& data);
    void ApplyStoredScreenRatio() const;
    void StoreScreenRatio(float ratio) const;

    // Null when none was given, and after Dispose.
    std::shared_ptr<Login::ILogin> m_login;
    std::shared_ptr<Attributes::IAttrStorage> m_storage;
    // Replaced as a whole when login data carries records, so names from earlier data do not
    // linger.
    Support::OrderedMap<std::string, PerformanceSettingsData> m_data;
};

/// Binds the manager and starts it.
class PerformanceSettingsInstaller : public Dependency::Installer, public Dependency::IInitializable {
public:
    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;
};

} // namespace Orvane::PerformanceSettings
