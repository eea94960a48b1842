#pragma once

#include "framework/core/base/Error.h"
#include "support/Event.h"

#include <vector>

namespace Host {
class Texture;
}

namespace Orvane::Social {

struct FacebookUser {
    std::string UserId;
    std::string Name;
    /// Only the user who is logged in has one.
    std::string AccessToken;
    std::string PhotoUrl;
    bool UsesApp = false;
};

namespace FacebookErrors {
inline constexpr int LoginNeedsUI = 100;
inline constexpr int DialogCancelled = 101;
} // namespace FacebookErrors

/// An invitation or a gift that goes through Facebook's request dialog.
struct FacebookAppRequest {
    std::vector<std::string> To;
    std::string Message;
    std::string Title;
    /// Sent without asking the player to confirm.
    bool FrictionLess = false;
};

using FacebookPhotoDelegate = std::function<void(std::shared_ptr<Host::Texture>, const Base::Error&)>;
using FacebookAppRequestDelegate = std::function<void(const FacebookAppRequest&, const Base::Error&)>;

/// The player's Facebook account. Any callback may be empty.
class IFacebook : public virtual Support::Object {
public:
    /// Raised when a login ends, and when a logout leaves the account disconnected.
    [[nodiscard]] Support::Event<>& StateChangeEvent() { return m_stateChange; }
    [[nodiscard]] virtual bool IsConnected() const = 0;
    [[nodiscard]] virtual bool IsConnecting() const = 0;
    /// Null while nobody is logged in.
    [[nodiscard]] virtual const FacebookUser* User() const = 0;
    [[nodiscard]] virtual const std::vector<FacebookUser>& Friends() const = 0;

    /// Without UI, only a stored session is used.
    virtual void Login(Base::ErrorDelegate callback, bool withUi) = 0;
    virtual void Logout(Base::ErrorDelegate callback) = 0;
    virtual void SendAppRequest(FacebookAppRequest request, FacebookAppRequestDelegate callback) = 0;
    virtual void LoadPhoto(const std::string& userId, FacebookPhotoDelegate callback) = 0;

private:
    Support::Event<> m_stateChange;
};

} // namespace Orvane::Social
