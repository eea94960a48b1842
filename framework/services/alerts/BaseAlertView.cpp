/*
 * Wraps a dialog's result callback so that the first answer consumes it, and can carry that answer
 * over to the main thread.
 */
#include "framework/services/alerts/BaseAlertView.h"

#include "host/platform/Platform.h"

namespace Orvane::Alert {

BaseAlertView::Answer BaseAlertView::Await(ResultDelegate callback) {
    m_callback = std::move(callback);
    return [self = Support::Shared(this)](int button, std::string input) {
        // Emptied before the call, so the callback may show this view again and store a new one.
        if (const ResultDelegate pending = std::exchange(self->m_callback, nullptr)) {
            self->m_inputText = std::move(input);
            pending(button);
        }
    };
}

BaseAlertView::Answer BaseAlertView::AwaitOnMainThread(ResultDelegate callback) {
    return [queue = Host::GetPlatform().mainThread, answer = Await(std::move(callback))](
               int button, std::string input) { queue->Post([=] { answer(button, input); }); };
}

} // namespace Orvane::Alert
