#pragma once

#include "framework/backend/login/ILogin.h"

namespace Orvane::GameLoading {

/// The standard dialogs for whatever cuts the game off from its backend. Any callback may be empty.
class IGameErrorHandler : public virtual Support::Object {
public:
    /// Names the source of the failure in the next dialogs.
    virtual void SetSignature(std::string signature) = 0;
    /// Shows raw error texts, and the loading operations' own messages.
    [[nodiscard]] virtual bool Debug() const = 0;
    virtual void SetDebug(bool debug) = 0;

    /// The callback is told whether to open the upgrade page.
    virtual void ShowUpgrade(const Login::UpgradeData& data, std::function<void(bool)> finished) = 0;
    /// Its answer restarts the game.
    virtual void ShowSync(const Base::Error& error) = 0;
    virtual void ShowMaintenance(const std::optional<Login::MaintenanceData>& data, std::function<void()> finished) = 0;
    virtual void ShowConnection(const Base::Error& error, std::function<void()> finished) = 0;
    virtual void ShowInvalidSecurityToken(std::function<void()> restart) = 0;
    virtual void ShowLogin(const Base::Error& error, std::function<void()> finished, bool showSupportButton) = 0;
    virtual void ShowLink(Login::ILink& link, Login::LinkConfirmType type, const Attributes::Attr& data,
                          Login::ConfirmBackLinkDelegate answer) = 0;
};

} // namespace Orvane::GameLoading
