/*
 * Binds the mailbox to its working or its empty form, as the settings say, and exposes either one
 * as a disposable.
 */
#include "framework/backend/commands/MessageCenterInstaller.h"

#include "framework/backend/commands/MessageCenter.h"
#include "host/assets/Fields.h"

namespace Orvane::ServerMessaging {

void MessageCenterInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("useEmpty", UseEmpty);
}

void MessageCenterInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    auto& binding = container.Bind<IMessageCenter>();
    if (Settings.UseEmpty) {
        binding.ToSingle<EmptyMessageCenter>();
    } else {
        // The types after the first follow the order of the MessageCenter constructor's
        // parameters.
        binding
            .ToSingle<MessageCenter, ServerSync::ICommandQueue, ServerSync::CommandReceiver, AppEvents::IAppEvents>();
    }
    binding.As<Support::IDisposable>();
}

} // namespace Orvane::ServerMessaging
