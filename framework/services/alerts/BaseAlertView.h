#pragma once

#include "framework/ui/alerts/IAlertView.h"

namespace Orvane::Alert {

/// What a dialog shows.
struct AlertData {
    std::optional<std::string> Message, Title, Signature;
    std::vector<std::string> Buttons;
    bool Input = false;
    std::optional<int> DismissButton;
};

/// The part that all kinds of dialog share: they collect their data until they are shown.
class BaseAlertView : public IAlertView {
public:
    void SetMessage(std::optional<std::string> message) override { m_data.Message = std::move(message); }
    void SetTitle(std::optional<std::string> title) override { m_data.Title = std::move(title); }
    void SetSignature(std::optional<std::string> signature) override { m_data.Signature = std::move(signature); }
    void SetButtons(std::vector<std::string> captions) override { m_data.Buttons = std::move(captions); }
    void SetInput(bool input) override { m_data.Input = input; }
    void SetDismissButton(std::optional<int> button) override { m_data.DismissButton = button; }
    std::string InputText() const override { return m_inputText; }

protected:
    /// What the dialog calls with its answer. It keeps the view alive, and runs the callback at most once.
    using Answer = std::function<void(int button, std::string input)>;
    [[nodiscard]] Answer Await(ResultDelegate callback);
    /// The same for a dialog that answers on another thread.
    [[nodiscard]] Answer AwaitOnMainThread(ResultDelegate callback);
    /// Lets go of the callback without calling it.
    void Forget() { m_callback = nullptr; }

    AlertData m_data;
    std::string m_inputText;

private:
    ResultDelegate m_callback;
};

} // namespace Orvane::Alert
