/*
 * Runs the framework's own dialogs, from cloning a template to handing the chosen button's index
 * to the caller. Show creates the controller if needed, fills it, subscribes to its Result and
 * passes it to the show hook, or shows it directly when there is no hook. A click travels from the
 * button through the controller's Result to the view, which hides the dialog before it runs the
 * callback. A count per runtime, kept by OnEnable and OnDisable, tells other code whether a dialog
 * is up.
 */
#include "framework/services/alerts/HostAlertView.h"

#include "framework/ui/MissingComponentException.h"
#include "host/Clock.h"
#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"

namespace Orvane::Alert {
namespace {

using GUIControl::MissingComponentException;

/// How many dialogs are up, and the frame in which the last one went away.
struct ShownDialogs {
    int count = 0;
    std::optional<int> closedInFrame;
};

// An empty string still counts as a text and leaves the label active; only a missing one hides it.
// A label that the template doesn't have is skipped.
void ShowLabel(const Host::Ref<Host::Text>& label, const std::optional<std::string>& text) {
    if (label) {
        label->Owner().SetActive(text.has_value());
        label->SetText(text.value_or(""));
    }
}

} // namespace

void BaseHostAlertViewController::Dismiss() {
    if (DismissButton) {
        Result.Raise(*DismissButton);
    }
}

// A quick tap is pressed and released in one frame, and the release answers the dialog: the frame of that answer
// still belongs to the dialog, whatever reads the pointer after it.
bool BaseHostAlertViewController::AnyShown() {
    const ShownDialogs& dialogs = Host::PerRuntime<ShownDialogs>();
    // If the last dialog is disabled in frame 120, this stays true for the rest of frame 120 and
    // turns false in frame 121. An empty closedInFrame equals no frame number.
    return dialogs.count > 0 || dialogs.closedInFrame == Host::GetClock().FrameCount();
}

void BaseHostAlertViewController::OnEnable() {
    UIViewController::OnEnable();
    ++Host::PerRuntime<ShownDialogs>().count;
}

void BaseHostAlertViewController::OnDisable() {
    ShownDialogs& dialogs = Host::PerRuntime<ShownDialogs>();
    --dialogs.count;
    dialogs.closedInFrame = Host::GetClock().FrameCount();
    UIViewController::OnDisable();
}

void BaseHostAlertViewController::OnDestroy() {
    Listener.Reset();
    UIViewController::OnDestroy();
}

void HostAlertViewButton::Describe(Host::Fields& fields) {
    fields("label", Label);
    fields("button", m_button);
}

void HostAlertViewController::Fill(const AlertData& data) {
    ShowLabel(m_messageLabel, data.Message);
    ShowLabel(m_titleLabel, data.Title);
    ShowLabel(m_signatureLabel, data.Signature);
    CreateButtons(data.Buttons, data.DismissButton);
    if (m_inputLabel) {
        m_inputLabel->Owner().SetActive(data.Input);
    }
}

void HostAlertViewController::CreateButtons(const std::vector<std::string>& captions,
                                            std::optional<int> dismissButton) {
    if (!m_buttons) {
        throw MissingComponentException("Buttons container widget not set.");
    }
    if (captions.empty()) {
        throw Support::ArgumentException("No buttons defined.");
    }
    if (!m_buttonTemplate) {
        throw MissingComponentException("Could not load button template.");
    }
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // With three captions and a dismiss button of 2, the third is made from the dismiss
        // template. Without that template it looks like the others but still answers 2.
        const bool dismisses = dismissButton == static_cast<int>(i) && m_dismissButtonTemplate;
        Host::SceneObject& object = Instantiate(dismisses ? *m_dismissButtonTemplate : *m_buttonTemplate);
        object.GetTransform().SetParent(&m_buttons->GetTransform(), Host::Keep::Local);
        object.GetTransform().SetLocalScale(Host::Vector3(1));
        if (auto* button = object.GetComponent<HostAlertViewButton>()) {
            button->Label->SetText(captions[i]);
            // The position is what a click reports, so it must match the caption's index in the
            // data.
            button->Position = static_cast<int>(i);
            button->Clicked.Add(this, &HostAlertViewController::OnButtonClicked);
        }
    }
    m_buttons->SetActive(true);
}

void HostAlertViewController::Describe(Host::Fields& fields) {
    BaseHostAlertViewController::Describe(fields);
    fields("titleLabel", m_titleLabel);
    fields("messageLabel", m_messageLabel);
    fields("signatureLabel", m_signatureLabel);
    fields("inputLabel", m_inputLabel);
    fields("buttons", m_buttons);
    fields("buttonTemplate", m_buttonTemplate);
    fields("dismissButtonTemplate", m_dismissButtonTemplate);
}

HostAlertView::Hooks& HostAlertView::GetHooks() {
    return Host::PerRuntime<Hooks>();
}

HostAlertView::HostAlertView(const Host::SceneObject* dialogTemplate)
    : m_template(dialogTemplate != nullptr ? dialogTemplate : Host::GetResources().LoadTemplate(DefaultTemplate)) {
    if (!m_template) {
        throw MissingComponentException("Could not load template.");
    }
}

void HostAlertView::Show(ResultDelegate callback) {
    const bool fresh = !m_controller;
    // Remembered because destroying a half-made dialog can run OnDisable, which would write the
    // current frame here.
    const std::optional<int> closedInFrame = Host::PerRuntime<ShownDialogs>().closedInFrame;
    // A dialog from an earlier Show has been through the show step already, so the hide hook may
    // have to take it off a stack even if filling it fails now.
    bool offered = !fresh;
    try {
        if (fresh) {
            CreateDialog();
        }
        m_controller->Fill(m_data);
        m_controller->DismissButton = m_data.DismissButton;
        // The handler uses the bare this pointer; the answer captured beside it holds the shared
        // reference that keeps this view alive.
        m_controller->Listener =
            m_controller->Result.Subscribe([this, answer = Await(std::move(callback))](int button) {
                // Hidden first, so that a dialog which the callback shows ends up on top.
                std::string input = m_controller->InputText();
                // This empties m_controller, so the input has to be read before it.
                HideDialog();
                answer(button, std::move(input));
            });
        // Set before the hook runs, because the hook may throw after it has already put the dialog
        // on a stack.
        offered = true;
        if (const auto& show = GetHooks().ShowDelegate) {
            show(*m_controller);
        } else {
            m_controller->Show();
        }
    } catch (...) {
        // A dialog that is up with nothing to answer it, or only counted as up, would hold every board still for good.
        Forget();
        DiscardDialog(offered);
        if (fresh) {
            // Nobody saw it, so it closes nothing in this frame either.
            Host::PerRuntime<ShownDialogs>().closedInFrame = closedInFrame;
        }
        throw;
    }
}

void HostAlertView::Dispose() {
    // Hiding resets the listener, which may hold the last other reference to this view, so the
    // view is pinned until the end of this method.
    const auto pin = Pin();
    Forget();
    HideDialog();
}

void HostAlertView::CreateDialog() {
    // Looked up on the template itself, so a wrong template fails before anything is cloned.
    const auto* original = m_template->GetComponent<BaseHostAlertViewController>();
    if (original == nullptr) {
        throw MissingComponentException("Template does not have a BaseHostAlertViewController component.");
    }
    m_controller = Host::Instantiate(*original);
    m_controller->Owner().SetName(m_template->Name());
    if (const auto& setUp = GetHooks().SetupDelegate) {
        setUp(*m_controller);
    }
}

void HostAlertView::DiscardDialog(bool offered) {
    // Emptied first, so a call that comes back here from the hide hook finds no dialog and
    // returns.
    const auto controller = std::exchange(m_controller, nullptr);
    if (!controller) {
        return;
    }
    controller->Listener.Reset();
    if (const auto& hide = GetHooks().HideDelegate; offered && hide) {
        // It may be on a stack already, which would keep its place after it is gone.
        Host::LogExceptions("discarding a dialog", [&] { hide(*controller); });
    }
    // Tested again because the hide hook may have destroyed the dialog. Destruction is immediate
    // so that the count of shown dialogs falls before Show puts closedInFrame back.
    if (controller) {
        Host::DestroyImmediate(&controller->Owner());
    }
}

void HostAlertView::HideDialog() {
    const auto controller = std::exchange(m_controller, nullptr);
    if (!controller) {
        return;
    }
    // Unsubscribed before hiding, so nothing that happens while the dialog goes away can count as
    // an answer.
    controller->Listener.Reset();
    if (const auto& hide = GetHooks().HideDelegate) {
        hide(*controller);
    } else {
        controller->Hide();
    }
}

} // namespace Orvane::Alert
