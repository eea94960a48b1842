#pragma once

#include "framework/ui/alerts/IAlertView.h"

namespace Orvane::Alert {

/// What an alert says.
struct Dialog {
    std::optional<std::string> Title, Message, Signature;
    std::vector<std::string> Buttons;
    /// The button whose answer the back key gives, one that puts the question off; none leaves the key unanswered.
    std::optional<int> DismissButton;
};

/// Shows a clone of the prototype, and disposes of it once it has been answered.
inline void ShowDialog(const IAlertView& prototype, Dialog dialog, ResultDelegate answered) {
    const auto view = prototype.Clone();
    view->SetTitle(std::move(dialog.Title));
    view->SetMessage(std::move(dialog.Message));
    view->SetSignature(std::move(dialog.Signature));
    view->SetButtons(std::move(dialog.Buttons));
    view->SetDismissButton(dialog.DismissButton);
    view->Show([shown = std::weak_ptr(view), answered = std::move(answered)](int button) {
        const auto pinned = shown.lock();
        answered(button);
        if (pinned) {
            pinned->Dispose();
        }
    });
}

} // namespace Orvane::Alert
