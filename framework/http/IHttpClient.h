#pragma once

#include "framework/http/HttpRequest.h"
#include "framework/http/HttpResponse.h"
#include "support/Event.h"

#include <functional>
#include <memory>

namespace Orvane::Network {

using HttpResponseDelegate = std::function<void(const HttpResponse&)>;

/// A request under way. Letting go of the handle does not stop it.
class IHttpConnection : public virtual Support::Object {
public:
    /// Stops the request. A callback that is still attached hears of it, possibly before this returns.
    virtual void Cancel() = 0;
    /// Detaches the callback.
    virtual void Release() = 0;
};

/// Sends requests. Disposing it cancels those that are still queued.
class IHttpClient : public virtual Support::IDisposable {
public:
    /// The callback, which may be empty, is called once on the main thread: as a rule in a later frame, but possibly
    /// before this returns. A request without a URL is answered at once with status 400, and has no connection.
    virtual std::shared_ptr<IHttpConnection> Send(HttpRequest request, HttpResponseDelegate callback) = 0;
    /// Hands the name of a configuration to the transport.
    virtual void SetConfig(const std::string& name) = 0;
    /// Raised with each request before it leaves.
    [[nodiscard]] virtual Support::Event<HttpRequest&>& RequestSetup() = 0;
    /// Moves the requests under way on without a frame, and may wait a moment for the network: for an ending, which
    /// runs no more frames, to hear an answer that it waits for. A callback may be called before it returns. False when
    /// the client has nothing under way, or cannot move it on so.
    virtual bool Advance() { return false; }
};

} // namespace Orvane::Network
