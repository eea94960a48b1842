#pragma once

#include "framework/backend/login/ILogin.h"

#include <span>

namespace Orvane::Login {

class OrvaneLogin;

using AppRequestDelegate = std::function<void(const std::vector<AppRequest>&, const Base::Error&)>;

/// Sends, reads and deletes the invitations and gifts between players.
class AppRequests {
public:
    explicit AppRequests(OrvaneLogin& login) : m_login(login) {}

    /// Tells the backend, and then each link until one fails.
    void SendAppRequest(const AppRequest& request, Base::ErrorDelegate callback);
    void GetReceivedAppRequests(AppRequestDelegate callback);
    void DeleteAppRequest(std::span<const std::string> ids, Base::ErrorDelegate callback);

private:
    void NotifyRecipients(const AppRequest& request, std::size_t linkIndex, const Base::ErrorDelegate& callback);

    OrvaneLogin& m_login;
};

} // namespace Orvane::Login
