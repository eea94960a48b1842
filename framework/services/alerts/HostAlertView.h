#pragma once

#include "framework/services/alerts/BaseAlertView.h"
#include "framework/ui/controllers/UIViewController.h"
#include "host/ui/Controls.h"
#include "host/ui/Graphic.h"

namespace Orvane::Alert {

/// The screen behind a `HostAlertView`.
class BaseHostAlertViewController : public GUIControl::UIViewController {
public:
    Support::Event<int> Result;

    /// Throws when it has no buttons, or cannot make them.
    virtual void Fill(const AlertData& data) = 0;
    [[nodiscard]] virtual std::string InputText() const = 0;
    /// Only an answer closes a dialog.
    bool OnBeforeClose() override { return false; }
    /// What the back key does while the dialog is on top: gives the answer of the dismiss button, or nothing without
    /// one.
    void Dismiss();

    /// The answer that puts the question off, when the dialog has one.
    std::optional<int> DismissButton;

    /// The view's handler, which keeps the view alive for as long as the dialog.
    Support::Subscription Listener;
    void OnDestroy() override;

    /// Whether a dialog is up, or went away in this frame. What reads the pointer by itself, rather than through the
    /// UI, takes no touch then.
    [[nodiscard]] static bool AnyShown();
    void OnEnable() override;
    void OnDisable() override;
};

/// One button of a dialog.
class HostAlertViewButton : public Host::Component {
public:
    Host::Ref<Host::Text> Label;
    int Position = 0;
    Support::Event<int> Clicked;

    void Describe(Host::Fields& fields) override;
    void Start() override { m_button->Clicked.Add(this, &HostAlertViewButton::OnClicked); }

private:
    void OnClicked() { Clicked.Raise(Position); }

    Host::Ref<Host::Button> m_button;
};

/// A dialog of labels and a row of buttons. A label without a text is hidden. The button that puts the question off,
/// when there is one, is made from a template of its own when one is set, so that it is told from the others.
class HostAlertViewController : public BaseHostAlertViewController {
public:
    void Fill(const AlertData& data) override;
    std::string InputText() const override { return m_inputLabel ? m_inputLabel->GetText() : ""; }

    void Describe(Host::Fields& fields) override;

private:
    void CreateButtons(const std::vector<std::string>& captions, std::optional<int> dismissButton);
    void OnButtonClicked(int position) { Result.Raise(position); }

    Host::Ref<Host::Text> m_titleLabel, m_messageLabel, m_signatureLabel;
    Host::Ref<Host::InputField> m_inputLabel;
    Host::Ref<Host::SceneObject> m_buttons, m_buttonTemplate, m_dismissButtonTemplate;
};

/// A dialog that the framework draws itself, from a template.
class HostAlertView : public BaseAlertView {
public:
    static constexpr std::string_view DefaultTemplate = "AlertView";

    /// What all of these dialogs do in place of showing and hiding themselves.
    struct Hooks {
        using Hook = std::function<void(BaseHostAlertViewController&)>;
        Hook SetupDelegate, ShowDelegate, HideDelegate;
    };
    [[nodiscard]] static Hooks& GetHooks();

    explicit HostAlertView(const Host::SceneObject* dialogTemplate = nullptr);

    /// When the dialog cannot be made, filled or shown, throws and leaves no dialog behind, nor the callback: a dialog
    /// that was up already is gone as well.
    void Show(ResultDelegate callback) override;
    std::shared_ptr<IAlertView> Clone() const override { return std::make_shared<HostAlertView>(m_template.Get()); }
    void Dispose() override;

private:
    void CreateDialog();
    /// Destroys the dialog at once, first taking it off wherever the show hook has put it if it was `offered` to it.
    void DiscardDialog(bool offered);
    void HideDialog();

    Host::Ref<const Host::SceneObject> m_template;
    Host::Ref<BaseHostAlertViewController> m_controller;
};

} // namespace Orvane::Alert
