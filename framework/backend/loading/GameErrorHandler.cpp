/*
 * Turns each kind of loading error into a dialog, or a popup for maintenance when a popup stack is
 * at hand, and maps the pressed button to the caller's callback. A text given by the server or the
 * error wins over the built-in one and is shortened to fit; an empty one falls back to the
 * translation. The signature set beforehand is read when a dialog is built, so SetSignature has to
 * precede the Show call it belongs to. The popup stack is found again after each scene load.
 */
#include "framework/backend/loading/GameErrorHandler.h"

#include "framework/backend/loading/ErrorPopups.h"
#include "framework/backend/loading/ErrorTexts.h"
#include "framework/core/base/DebugUtils.h"
#include "framework/core/dependency/Services.h"
#include "framework/ui/alerts/Dialog.h"
#include "framework/ui/controllers/UIStackController.h"
#include "host/scene/World.h"

namespace Orvane::GameLoading {

using namespace ErrorTexts;
using Alert::Dialog;
using Base::Error;

namespace {

constexpr int kSupportButton = 1;

// Calling an empty std::function throws, so callers may leave out a callback they do not need.
void CallIfSet(const auto& callback, const auto&... arguments) {
    if (callback) {
        callback(arguments...);
    }
}

// A missing value, rather than an empty text, tells the dialog that there is no signature.
std::optional<std::string> IfNotEmpty(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional(text);
}

void OpenFaq(const std::shared_ptr<Helpshift::IHelpshift>& support) {
    if (support) {
        support->ShowFAQ();
    }
}

} // namespace

// The scene callback uses this object directly. Members are destroyed in reverse order of
// declaration, so m_sceneLoaded goes before the m_popups and m_findPopups that ReloadPopups
// touches; keep that order in the header.
GameErrorHandler::GameErrorHandler(std::shared_ptr<Alert::IAlertView> alert,
                                   std::shared_ptr<Locale::Localization> locale,
                                   std::shared_ptr<AppEvents::IAppEvents> appEvents, FindPopups findPopups,
                                   std::shared_ptr<Restart::IRestarter> restarter,
                                   std::shared_ptr<Helpshift::IHelpshift> helpshift)
    : m_alert(std::move(alert)), m_locale(std::move(locale)), m_appEvents(std::move(appEvents)),
      m_restarter(std::move(restarter)), m_helpshift(std::move(helpshift)), m_findPopups(std::move(findPopups)),
      m_sceneLoaded(Host::GetWorld().SceneLoaded.Subscribe([this](const auto&, auto) { ReloadPopups(); })),
      m_debug(Base::DebugUtils::IsDebugBuild()) {
    // The subscription reports only later scenes, so the current one is searched here.
    ReloadPopups();
}

void GameErrorHandler::ReloadPopups() {
    // Without a finder the stack stays null, and maintenance is then shown as an ordinary dialog.
    m_popups = m_findPopups ? m_findPopups() : nullptr;
}

void GameErrorHandler::ShowUpgrade(const Login::UpgradeData& data, std::function<void(bool)> finished) {
    const bool forced = data.Type == Login::UpgradeType::Forced;
    Dialog dialog{Translate(forced ? ForceUpgradeTitle : SuggestedUpgradeTitle),
                  GivenOr(data.Message, forced ? ForceUpgradeMessage : SuggestedUpgradeMessage),
                  IfNotEmpty(m_signature),
                  {Translate(UpgradeButton)}};
    // The second button and the dismiss index belong together: a forced upgrade has neither.
    if (!forced) {
        dialog.Buttons.push_back(Translate(UpgradeLaterButton));
        dialog.DismissButton = 1;
    }
    // A forced upgrade reports true whatever was pressed. A suggested one reports true for button
    // 0 and false for "Later".
    ShowDialog(*m_alert, dialog, [forced, finished](int button) { CallIfSet(finished, forced || button == 0); });
}

void GameErrorHandler::ShowSync(const Error& error) {
    ShowDialog(*m_alert,
               {Translate(SyncTitle), Translate(SyncMessage), SignatureWithCode(error), {Translate(SyncButton)}},
               Support::Weakly(this, [this](int) { RestartGame(); }));
}

// The restarter takes precedence, and the app events are asked only when there is none, so a
// restart is never requested twice.
void GameErrorHandler::RestartGame() {
    if (m_restarter) {
        m_restarter->RestartGame();
    } else if (m_appEvents) {
        m_appEvents->RestartGame();
    }
}

void GameErrorHandler::ShowMaintenance(const std::optional<Login::MaintenanceData>& data,
                                       std::function<void()> finished) {
    // Missing data becomes an empty notice, whose empty fields then all take their default texts.
    const Login::MaintenanceData notice = data.value_or(Login::MaintenanceData());
    // Shortened before the paths part, so the dialog and the popup show the same texts.
    const std::string title = GivenOr(notice.Title, MaintenanceModeTitle, kMostTitle);
    const std::string message = GivenOr(notice.Message, MaintenanceModeMessage);
    const std::string button = GivenOr(notice.Button, MaintenanceModeButton, kMostButton);
    if (!m_popups) {
        return ShowDialog(*m_alert, {title, message, IfNotEmpty(m_signature), {button}},
                          [finished](int) { CallIfSet(finished); });
    }
    // Filled and given its callback before Push, so it is never on the stack half set up.
    auto& popup = m_popups->CreateChild<MaintenanceModePopupController>();
    popup.SetTitleText(title);
    popup.SetMessageText(message);
    popup.SetButtonText(button);
    popup.SetSignature(m_signature);
    popup.Dismissed = std::move(finished);
    m_popups->Push(popup);
}

void GameErrorHandler::ShowConnection(const Error& error, std::function<void()> finished) {
    const Dialog dialog{Translate(ConnectionErrorTitle),
                        ErrorMessage(error, ConnectionErrorMessage),
                        SignatureWithCode(error),
                        {Translate(RetryButton)}};
    ShowDialog(*m_alert, dialog, [finished](int) { CallIfSet(finished); });
}

void GameErrorHandler::ShowInvalidSecurityToken(std::function<void()> restart) {
    const Dialog dialog{Translate(InvalidSecurityTokenTitle),
                        Translate(InvalidSecurityTokenMessage),
                        std::nullopt,
                        {Translate(RetryButton), Translate(SupportButton)}};
    ShowDialog(*m_alert, dialog, [restart](int button) {
        // Either button restarts; the support button then opens the FAQ as well.
        CallIfSet(restart);
        if (button == kSupportButton) {
            OpenFaq(Dependency::Services::Resolve<Helpshift::IHelpshift>());
        }
    });
}

void GameErrorHandler::ShowLogin(const Error& error, std::function<void()> finished, bool showSupportButton) {
    Dialog dialog{Translate(ResponseErrorTitle),
                  ErrorMessage(error, ResponseErrorMessage),
                  SignatureWithCode(error),
                  {Translate(RetryButton)}};
    // Appended after Retry, which gives it index 1, the value that the answer compares with
    // kSupportButton.
    if (showSupportButton) {
        dialog.Buttons.push_back(Translate(SupportButton));
    }
    ShowDialog(*m_alert, dialog, [finished, support = m_helpshift](int button) {
        CallIfSet(finished);
        if (button == kSupportButton) {
            OpenFaq(support);
        }
    });
}

// Only the answer is used. Index 0 keeps, 1 changes, and any other value cancels, so an unexpected
// index never alters a link.
void GameErrorHandler::ShowLink(Login::ILink&, Login::LinkConfirmType, const Attributes::Attr&,
                                Login::ConfirmBackLinkDelegate answer) {
    const Dialog dialog{
        Translate(ConfirmLinkTitle),
        Translate(ConfirmLinkMessage),
        IfNotEmpty(m_signature),
        {Translate(ConfirmLinkButtonKeep), Translate(ConfirmLinkButtonChange), Translate(ConfirmLinkButtonCancel)}};
    ShowDialog(*m_alert, dialog, [answer](int button) {
        using enum Login::LinkConfirmDecision;
        CallIfSet(answer, button == 0 ? Keep : button == 1 ? Change : Cancel);
    });
}

std::string GameErrorHandler::Translate(const ErrorText& text) const {
    return m_locale->Get(text.Key, text.Def);
}

std::string GameErrorHandler::GivenOr(const std::string& given, const ErrorText& fallback, std::size_t most) const {
    // Only the given text is cut; a translated fallback is shown whole, whatever its length.
    return given.empty() ? Translate(fallback) : ShownText(given, most);
}

std::string GameErrorHandler::ShownText(std::string_view text, std::size_t most) {
    // Counted in characters, and cut between them, so that no character is split.
    std::size_t end = 0;
    // For "aéb" (four bytes in UTF-8) and a limit of 2, end moves to 1 and then 3; a byte is left
    // over, so the result is "aé…". With a limit of 3 end reaches 4 and the text is returned
    // unchanged. The ellipsis comes on top of the limit.
    for (std::size_t count = 0; end < text.size() && count < most; ++count) {
        do {
            // Advances at least one byte before looking for continuation bytes (binary 10xxxxxx),
            // so the loop ends even if the text starts with one.
            ++end;
        } while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    }
    return end < text.size() ? std::string(text.substr(0, end)) + "\u2026" : std::string(text);
}

std::string GameErrorHandler::ErrorMessage(const Error& error, const ErrorText& fallback) const {
    // Debug shows the error's full description, otherwise its translation. Both are cut to
    // kMostMessage characters.
    return GivenOr(m_debug ? error.ToString() : m_locale->Get(error), fallback);
}

std::string GameErrorHandler::SignatureWithCode(const Error& error) const {
    // Signature "queue-2" with error code 5 gives "queue-2-5". An empty signature still gives
    // "-5", so the code is shown in any case.
    return m_signature + "-" + std::to_string(error.Code());
}

} // namespace Orvane::GameLoading
