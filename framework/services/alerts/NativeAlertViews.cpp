/*
 * Shows dialogs through the phone's own UI, reached over the platform bridge. Both views pass
 * their collected data across, wrap the callback with AwaitOnMainThread because the answer may
 * arrive on another thread, and drop the callback when disposed of. Android builds its dialog from
 * Java objects on the Android main thread, while iOS hands everything to a plug-in in one call.
 */
#include "framework/services/alerts/NativeAlertViews.h"

#include "framework/core/base/AndroidContext.h"
#include "host/platform/Platform.h"
#include "support/Numbers.h"
#include "support/Text.h"

namespace Orvane::Alert {
namespace {

using Host::BridgeArguments;
using Host::BridgeObject;
using Host::BridgeValue;
namespace AndroidContext = Base::AndroidContext;

// Indexed by button position: button 0 is the positive one, 1 the negative, 2 the neutral.
// AlertDialog has no more than these three.
constexpr const char* kButtonSetters[] = {"setPositiveButton", "setNegativeButton", "setNeutralButton"};

BridgeObject IosPlugin() {
    return Host::GetPlatform().bridge->Class("QZHostAlertView");
}

} // namespace

void AndroidAlertView::Show(ResultDelegate callback) {
    // The data is copied, so setters called before Build runs don't affect this dialog. The
    // captured self keeps the view alive until then.
    AndroidContext::RunOnMainThread([self = Support::Shared(this), data = m_data,
                                     answer = AwaitOnMainThread(std::move(callback))] { self->Build(data, answer); });
}

void AndroidAlertView::Build(const AlertData& data, const Answer& answer) {
    Host::IBridge& bridge = AndroidContext::Bridge();
    const BridgeObject builder = bridge.New("android.app.AlertDialog$Builder", {AndroidContext::CurrentActivity()});
    // Keeps the back key from closing the dialog without an answer.
    builder->Call("setCancelable", {false});
    if (data.Title) {
        builder->Call("setTitle", {*data.Title});
    }
    if (data.Message) {
        // The message "Hello" with the signature "Team" becomes "Hello (Team)". A signature
        // without a message is not shown.
        builder->Call("setMessage", {*data.Message + (data.Signature ? " (" + *data.Signature + ")" : "")});
    }
    const BridgeObject input =
        data.Input ? bridge.New("android.widget.EditText", {AndroidContext::CurrentActivity()}) : nullptr;
    if (input) {
        builder->Call("setView", {input});
    }

    // A list reports its own position; a button reports a code that is of no use to us.
    const auto listener = [&](std::optional<int> position) {
        return bridge.Proxy("android.content.DialogInterface$OnClickListener", [=](const std::string&,
                                                                                   const BridgeArguments& arguments) {
            const BridgeObject text = input ? input->Call("getText").AsObject() : nullptr;
            // The text is read at the click, not when the listener is made. For a list, argument 1
            // is the index of the chosen item.
            answer(position ? *position : arguments.at(1).AsInt(), text ? text->Call("toString").AsString() : "");
            return BridgeValue();
        });
    };
    // Three captions get a button each; four or more become a list.
    if (data.Buttons.size() > std::size(kButtonSetters)) {
        builder->Call("setItems", {data.Buttons, listener(std::nullopt)});
    } else {
        for (std::size_t i = 0; i < data.Buttons.size(); ++i) {
            builder->Call(kButtonSetters[i], {data.Buttons[i], listener(static_cast<int>(i))});
        }
    }

    // Build runs on the Android main thread and Dispose may run on another, so both take the lock
    // to reach m_dialog.
    const std::lock_guard lock(m_mutex);
    m_dialog = builder->Call("show").AsObject();
}

std::shared_ptr<IAlertView> AndroidAlertView::Clone() const {
    const auto clone = std::make_shared<AndroidAlertView>();
    // The copy gets the data and the last input, but neither the open dialog nor the waiting
    // callback.
    clone->m_data = m_data;
    clone->m_inputText = m_inputText;
    return clone;
}

void AndroidAlertView::Dispose() {
    Forget();
    const std::lock_guard lock(m_mutex);
    if (const BridgeObject dialog = std::move(m_dialog)) {
        dialog->Call("dismiss");
    }
}

IosAlertView::IosAlertView() {
    if (Host::GetPlatform().kind != Host::PlatformKind::IOS) {
        throw Support::NotSupportedException("IosAlertView is only supported on Ios");
    }
}

void IosAlertView::Show(ResultDelegate callback) {
    // The plug-in answers with the button's index, and after a space what was typed.
    const auto onAnswer = [answer = AwaitOnMainThread(std::move(callback))](const std::string&,
                                                                            const BridgeArguments& arguments) {
        const std::string message = arguments.at(0).AsString();
        const std::size_t space = message.find(' ');
        // "1 John Smith" gives button 1 and the input "John Smith", since only the first space
        // splits. "2" has no space and gives button 2 with an empty input. An index that can't be
        // parsed counts as 0.
        answer(Support::Parse<int>(message.substr(0, space)).value_or(0),
               space != std::string::npos ? message.substr(space + 1) : "");
        return BridgeValue();
    };
    m_shown = true;
    IosPlugin()->Call("QZHostAlertViewShow",
                      {m_data.Message.value_or(""), m_data.Title.value_or(""), m_data.Signature.value_or(""),
                       Support::Join(m_data.Buttons, "|"), m_data.Input,
                       Host::GetPlatform().bridge->Proxy("ShowMessageCallback", onAnswer)});
}

std::shared_ptr<IAlertView> IosAlertView::Clone() const {
    const auto clone = std::make_shared<IosAlertView>();
    clone->m_data = m_data;
    return clone;
}

void IosAlertView::Dispose() {
    Forget();
    // The flag is cleared as it is read, so a second Dispose, or one without a Show, doesn't call
    // the plug-in.
    if (std::exchange(m_shown, false)) {
        IosPlugin()->Call("QZHostAlertViewHide");
    }
}

} // namespace Orvane::Alert
