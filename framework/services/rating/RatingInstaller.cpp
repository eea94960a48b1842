/*
 * Wires the rater and its dialog into the container and carries the settings that tune them.
 * InstallBindings only registers how to build the objects; the rater is built when Initialize
 * resolves it, or earlier if something else asks first. Building runs in two steps: the
 * constructor takes the device, storage and event services, then the setup step attaches the
 * dialog, copies the limits and starts the day window.
 */
#include "framework/services/rating/RatingInstaller.h"

#include "framework/core/dependency/Binding.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/core/storage/IAttrStorage.h"
#include "framework/core/storage/StorageInstaller.h"
#include "framework/core/utils/NativeUtils.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "framework/services/rating/DefaultAppRaterGUI.h"
#include "framework/ui/alerts/IAlertView.h"
#include "host/assets/Fields.h"

namespace Orvane::Rating {

using Dependency::IResolutionContainer;

void RatingInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("usesUntilPrompt", UsesUntilPrompt);
    fields("eventsUntilPrompt", EventsUntilPrompt);
    fields("daysUntilPrompt", DaysUntilPrompt);
    fields("daysBeforeReminding", DaysBeforeReminding);
    fields("userLevelUntilPrompt", UserLevelUntilPrompt);
    fields("maxPromptsPerDay", MaxPromptsPerDay);
    fields("promptAfterBackground", PromptAfterBackground);
    fields("nativeRateDialog", NativeRateDialog);
}

void RatingInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

// The factories capture this and read Settings when they run, not when they are bound. The
// installer must therefore outlive them, and a setting changed before the first resolve still
// takes effect.
void RatingInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<AppRater>()
        .ToMethod(
            [this](IResolutionContainer& resolver) {
                // With PromptAfterBackground off the rater gets no app events, so returns from the
                // background do not count as uses.
                return std::make_shared<AppRater>(
                    resolver.Resolve<Hardware::IDeviceInfo>(),
                    resolver.Resolve<Attributes::IAttrStorage>(Base::StorageInstaller::VolatileTag),
                    Settings.PromptAfterBackground ? resolver.Resolve<AppEvents::IAppEvents>() : nullptr);
            },
            [this](IResolutionContainer& resolver, AppRater& rater) {
                rater.SetGUI(resolver.Resolve<IAppRaterGUI>());
                rater.UsesUntilPrompt = Settings.UsesUntilPrompt;
                rater.EventsUntilPrompt = Settings.EventsUntilPrompt;
                rater.DaysUntilPrompt = Settings.DaysUntilPrompt;
                rater.DaysBeforeReminding = Settings.DaysBeforeReminding;
                rater.UserLevelUntilPrompt = Settings.UserLevelUntilPrompt;
                rater.MaxPromptsPerDay = Settings.MaxPromptsPerDay;
                rater.Init();
            })
        .As<IAppRater, Support::IDisposable>();
    container.BindDefault<IAppRaterGUI>().ToMethod([this](IResolutionContainer& resolver) {
        return std::make_shared<DefaultAppRaterGUI>(resolver.Resolve<Alert::IAlertView>(),
                                                    resolver.Resolve<Utils::INativeUtils>(), Settings.NativeRateDialog);
    });
}

// The result is dropped on purpose: resolving is what creates the rater, and until it exists it
// cannot count returns from the background.
void RatingInstaller::Initialize(IResolutionContainer& container) {
    (void)container.Resolve<IAppRater>();
}

} // namespace Orvane::Rating
