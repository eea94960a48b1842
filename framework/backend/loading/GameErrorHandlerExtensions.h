#pragma once

#include "framework/backend/commands/ICommandQueue.h"
#include "framework/backend/loading/IGameErrorHandler.h"
#include "framework/backend/tracking/IEventTracker.h"

/// Connects senders to the synchronisation dialog, for as long as the result is kept. The handler may be null.
namespace Orvane::GameLoading::GameErrorHandlerExtensions {

inline constexpr std::string_view SignatureFormat = "{0}-{1}";
inline constexpr std::string_view CommandQueueGeneralErrorPrefix = "queue";
inline constexpr std::string_view CommandQueueCommandErrorPrefix = "cmd";
inline constexpr std::string_view EventTrackerGeneralErrorPrefix = "track";

[[nodiscard]] std::string GetSignature(std::string_view prefix, std::string_view value);

/// Any error stops the queue and is shown.
[[nodiscard]] std::vector<Support::Subscription> Setup(std::shared_ptr<IGameErrorHandler> handler,
                                                       ServerSync::ICommandQueue& queue);
/// Only a lost session stops the tracker and is shown.
Support::Subscription Setup(std::shared_ptr<IGameErrorHandler> handler, ServerEvents::IEventTracker& tracker);

} // namespace Orvane::GameLoading::GameErrorHandlerExtensions
