#pragma once

#include "framework/backend/login/GenericData.h"
#include "framework/backend/login/User.h"
#include "support/Object.h"

namespace Orvane::Network {
class HttpRequest;
}

namespace Orvane::Login {

/// Who the player is, and how to address the backend. Texts that are not known are empty.
class ILoginData : public virtual Support::Object {
public:
    /// Blank until the first login, and null after one that ran offline.
    [[nodiscard]] virtual std::shared_ptr<LocalUser> GetUser() const = 0;
    [[nodiscard]] virtual const UserList& Friends() const = 0;
    /// The first reading on a new installation makes the id and stores it. So it is with the security token.
    [[nodiscard]] virtual std::uint64_t UserId() = 0;
    [[nodiscard]] virtual std::string SessionId() const = 0;
    [[nodiscard]] virtual std::string SecurityToken() = 0;
    /// Given by customer support's launch link.
    [[nodiscard]] virtual std::string PrivilegeToken() const = 0;
    /// Null until a reply has brought the server's settings, and so offline.
    [[nodiscard]] virtual std::shared_ptr<const GenericData> Data() const = 0;
    /// Ends in "/".
    [[nodiscard]] virtual std::string BaseUrl() const = 0;

    /// Makes the request a POST to the path below the player's address, with the session id and default time-outs.
    virtual void SetupHttpRequest(Network::HttpRequest& request, std::string_view path) = 0;
};

} // namespace Orvane::Login
