#pragma once

#include "framework/device/locale/Localization.h"
#include "framework/ui/alerts/IAlertView.h"
#include "framework/ui/controllers/UIViewController.h"
#include "framework/ui/widgets/QZText.h"
#include "host/ui/Controls.h"
#include "host/ui/Graphic.h"

namespace Orvane::GameLoading {

/// The maintenance notice, for a scene that has a popup stack. An empty text hides its control.
class MaintenanceModePopupController : public GUIControl::UIViewController {
public:
    Host::Ref<Host::Text> TitleLabel, MessageLabel, SignatureLabel, ButtonLabel;
    Host::Ref<Host::Button> Button;
    std::function<void()> Dismissed;

    void SetTitleText(const std::string& text);
    void SetMessageText(const std::string& text);
    void SetSignature(const std::string& text);
    void SetButtonText(const std::string& text);
    void OnButtonClicked();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;
};

/// Lets a player whose identity was refused contact support, or start from scratch.
class InvalidSecurityTokenPopupController : public GUIControl::UIViewController {
public:
    Host::Ref<Host::Text> TitleLabel, MessageLabel, SignatureLabel;
    Host::Ref<Host::Button> ContactButton, RestartButton;
    /// Stored with the template, for a game that offers contact by mail.
    std::string ContactEmail, Subject, DefaultBody;

    /// Both must be set before the popup is shown.
    std::shared_ptr<Locale::Localization> Localization;
    std::shared_ptr<Alert::IAlertView> AlertView;
    std::function<void()> Restart;

    /// Nothing hides the label.
    void SetSignature(const std::optional<std::string>& text);
    void OnContactButtonPressed();
    /// Asks first.
    void OnRestartButtonPressed();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

protected:
    void OnLoad() override;
};

/// A message with one button.
class GameLoadingErrorPopupController : public GUIControl::UIViewController {
public:
    std::string Text;
    Host::Ref<GUIControl::QZText> Message;
    Support::Event<> Dismissed;

    void OnButtonClicked();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

protected:
    void OnLoad() override;
};

} // namespace Orvane::GameLoading
