#pragma once

#include "support/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Alert {

/// Gets the index of the pressed button.
using ResultDelegate = std::function<void(int)>;

/// A modal dialog. The bound one is a prototype: clone it, fill and show the clone, and dispose of that once answered.
class IAlertView : public virtual Support::IDisposable {
public:
    virtual void SetMessage(std::optional<std::string> message) = 0;
    virtual void SetTitle(std::optional<std::string> title) = 0;
    /// A short reference code that is shown with the message.
    virtual void SetSignature(std::optional<std::string> signature) = 0;
    virtual void SetButtons(std::vector<std::string> captions) = 0;
    /// Whether it has a line to type in.
    virtual void SetInput(bool input) = 0;
    /// The button whose answer puts the question off, which the back key gives. Without one the back key does nothing
    /// while the dialog is up.
    virtual void SetDismissButton(std::optional<int> button) = 0;
    /// Valid once the result has been delivered.
    [[nodiscard]] virtual std::string InputText() const = 0;

    /// A dialog keeps its view alive until it is answered or disposed of, and lets go of the callback then.
    virtual void Show(ResultDelegate callback) = 0;
    /// A view of the same kind that has not been shown.
    [[nodiscard]] virtual std::shared_ptr<IAlertView> Clone() const = 0;
};

} // namespace Orvane::Alert
