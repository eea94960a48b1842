#pragma once

#include "framework/backend/loading/IGameErrorHandler.h"
#include "framework/backend/loading/IHelpshift.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/core/events/Restarter.h"
#include "framework/device/locale/Localization.h"
#include "framework/ui/alerts/IAlertView.h"

namespace Orvane::GUIControl {
class UIStackController;
}

namespace Orvane::GameLoading {

struct ErrorText;

/// Builds the standard dialogs from an alert view, and carries out their answers.
class GameErrorHandler : public IGameErrorHandler, public virtual Support::IDisposable {
public:
    using FindPopups = std::function<GUIControl::UIStackController*()>;

    /// All but the first two may be null. The popup stack is looked for now and after each scene load.
    GameErrorHandler(std::shared_ptr<Alert::IAlertView> alert, std::shared_ptr<Locale::Localization> locale,
                     std::shared_ptr<AppEvents::IAppEvents> appEvents, FindPopups findPopups = {},
                     std::shared_ptr<Restart::IRestarter> restarter = {},
                     std::shared_ptr<Helpshift::IHelpshift> helpshift = {});

    [[nodiscard]] const std::string& Signature() const { return m_signature; }
    void SetSignature(std::string signature) override { m_signature = std::move(signature); }
    bool Debug() const override { return m_debug; }
    void SetDebug(bool debug) override { m_debug = debug; }

    void ShowUpgrade(const Login::UpgradeData& data, std::function<void(bool)> finished) override;
    void ShowSync(const Base::Error& error) override;
    void ShowMaintenance(const std::optional<Login::MaintenanceData>& data, std::function<void()> finished) override;
    void ShowConnection(const Base::Error& error, std::function<void()> finished) override;
    void ShowInvalidSecurityToken(std::function<void()> restart) override;
    void ShowLogin(const Base::Error& error, std::function<void()> finished, bool showSupportButton) override;
    void ShowLink(Login::ILink& link, Login::LinkConfirmType type, const Attributes::Attr& data,
                  Login::ConfirmBackLinkDelegate answer) override;

    void Dispose() override { m_sceneLoaded.Reset(); }

private:
    void ReloadPopups();
    void RestartGame();
    [[nodiscard]] std::string Translate(const ErrorText& text) const;
    /// What a dialog shows of a text from the server: as much as its place holds, since a reply may hold a text of
    /// any length, and each dialog lays out what it is given whole.
    static constexpr std::size_t kMostTitle = 60, kMostMessage = 400, kMostButton = 24;
    [[nodiscard]] std::string GivenOr(const std::string& given, const ErrorText& fallback,
                                      std::size_t most = kMostMessage) const;
    [[nodiscard]] static std::string ShownText(std::string_view text, std::size_t most);
    [[nodiscard]] std::string ErrorMessage(const Base::Error& error, const ErrorText& fallback) const;
    [[nodiscard]] std::string SignatureWithCode(const Base::Error& error) const;

    std::shared_ptr<Alert::IAlertView> m_alert;
    std::shared_ptr<Locale::Localization> m_locale;
    std::shared_ptr<AppEvents::IAppEvents> m_appEvents;
    std::shared_ptr<Restart::IRestarter> m_restarter;
    std::shared_ptr<Helpshift::IHelpshift> m_helpshift;
    FindPopups m_findPopups;
    Support::Ref<GUIControl::UIStackController> m_popups;
    Support::Subscription m_sceneLoaded;
    bool m_debug;
    std::string m_signature;
};

} // namespace Orvane::GameLoading
