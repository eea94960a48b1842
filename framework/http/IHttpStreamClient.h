#pragma once

#include "framework/http/IHttpClient.h"

namespace Orvane::Network {

using HttpStreamClosedDelegate = HttpResponseDelegate;

/// A request that stays open.
class IHttpStream : public IHttpConnection {
public:
    /// Until it has finished or been cancelled.
    [[nodiscard]] virtual bool Active() const = 0;
    /// Raised at most once a frame with what has arrived. What no listener took is the body of the final response.
    [[nodiscard]] virtual Support::Event<const IO::Bytes&>& DataReceived() = 0;
    /// Continues the body of a POST or a PUT. No bytes end it.
    virtual void SendData(std::span<const std::uint8_t> data) = 0;
};

/// Opens streams, which all run side by side and have no default time-out.
class IHttpStreamClient : public virtual Support::IDisposable {
public:
    /// A request without a URL is answered at once with status 400, and has no stream.
    virtual std::shared_ptr<IHttpStream> Connect(HttpRequest request, HttpStreamClosedDelegate callback) = 0;
    virtual void SetConfig(const std::string& name) = 0;
    [[nodiscard]] virtual Support::Event<HttpRequest&>& RequestSetup() = 0;
};

} // namespace Orvane::Network
