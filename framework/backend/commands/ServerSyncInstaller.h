/*
 * Declares the installer of the command queue and its settings, whose defaults are the queue's own
 * constants.
 */
#pragma once

#include "framework/backend/commands/CommandQueue.h"
#include "framework/core/dependency/Installer.h"

namespace Orvane::ServerSync {

/// Binds `ICommandQueue` and `CommandReceiver`, and has the queue's errors shown.
class ServerSyncInstaller : public Dependency::SubInstaller {
public:
    struct SettingsData {
        // When true, the other settings have no effect, because SetupQueue is attached only to the
        // real queue.
        bool UseEmpty = false;
        bool IgnoreResponses = CommandQueue::DefaultIgnoreResponses;
        int SendInterval = CommandQueue::DefaultSendInterval;
        int MaxOutOfSyncInterval = CommandQueue::DefaultMaxOutOfSyncInterval;
        float Timeout = CommandQueue::DefaultTimeout;
        float BackoffMultiplier = CommandQueue::DefaultBackoffMultiplier;
        bool PingEnabled = CommandQueue::DefaultPingEnabled;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;

private:
    void SetupQueue(Dependency::IResolutionContainer& container, CommandQueue& queue);

    // Filled by SetupQueue, and empty with the empty queue. Another run of SetupQueue would
    // replace the subscriptions held here.
    std::vector<Support::Subscription> m_errorDialogs;
};

} // namespace Orvane::ServerSync
