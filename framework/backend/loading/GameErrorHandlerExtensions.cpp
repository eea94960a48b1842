/*
 * Subscribes to the errors of the command queue and the event tracker, stops the sender, and shows
 * the synchronisation dialog with a signature that names the source. The signature is set just
 * before the dialog, because the handler reads it while building it.
 */
#include "framework/backend/loading/GameErrorHandlerExtensions.h"

#include "framework/backend/commands/Command.h"

#include <fmt/format.h>

namespace Orvane::GameLoading::GameErrorHandlerExtensions {

using Base::Error;

namespace {

void ShowSync(IGameErrorHandler* handler, std::string_view prefix, std::string_view value, const Error& error) {
    // Without a handler nothing is shown, but the callers have already stopped their sender.
    if (handler != nullptr) {
        handler->SetSignature(GetSignature(prefix, value));
        handler->ShowSync(error);
    }
}

std::string NumberOf(auto type) {
    return std::to_string(static_cast<int>(type));
}

} // namespace

std::string GetSignature(std::string_view prefix, std::string_view value) {
    // Prefix "queue" and value "2" give "queue-2".
    return fmt::format(SignatureFormat, prefix, value);
}

// The lambdas share ownership of the handler but hold the queue by reference, so the queue must
// outlive the returned subscriptions.
std::vector<Support::Subscription> Setup(std::shared_ptr<IGameErrorHandler> handler, ServerSync::ICommandQueue& queue) {
    std::vector<Support::Subscription> subscriptions;
    subscriptions.push_back(
        queue.GeneralError.Subscribe([handler, &queue](ServerSync::CommandQueueErrorType type, const Error& error) {
            queue.Stop();
            ShowSync(handler.get(), CommandQueueGeneralErrorPrefix, NumberOf(type), error);
        }));
    subscriptions.push_back(queue.CommandError.Subscribe(
        [handler, &queue](const ServerSync::Command& command, const Error& error, const Attributes::Attr&) {
            queue.Stop();
            ShowSync(handler.get(), CommandQueueCommandErrorPrefix, command.Id(), error);
        }));
    return subscriptions;
}

Support::Subscription Setup(std::shared_ptr<IGameErrorHandler> handler, ServerEvents::IEventTracker& tracker) {
    using ServerEvents::EventTrackerErrorType;
    return tracker.GeneralError.Subscribe([handler, &tracker](EventTrackerErrorType type, const Error& error) {
        // Other tracker errors are ignored here, and the tracker keeps running.
        if (type == EventTrackerErrorType::SessionLost) {
            tracker.Stop();
            ShowSync(handler.get(), EventTrackerGeneralErrorPrefix, NumberOf(type), error);
        }
    });
}

} // namespace Orvane::GameLoading::GameErrorHandlerExtensions
