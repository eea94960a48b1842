/*
 * Turns an alert action into a dialog and the pressed button into a follow-up event. `Load` hooks
 * the handler and the parser; `OnAlert` then fills a fresh clone of the prototype for each action.
 */
#include "framework/ui/alerts/AlertBridge.h"

#include "support/Algorithms.h"

namespace Orvane::ScriptEvents {

void AlertBridge::Load(IScriptEventProcessor& scriptProcessor, Lifecycle::IEventProcessor<>& processor) {
    m_processor = processor;
    processor.RegisterHandler<AlertAction>(this, &AlertBridge::OnAlert);
    scriptProcessor.RegisterParser(std::make_shared<AlertActionParser>(scriptProcessor));
}

void AlertBridge::Dispose() {
    // There is nothing to unregister if `Load` has not run.
    if (m_processor) {
        m_processor->UnregisterHandler<AlertAction>(this, &AlertBridge::OnAlert);
    }
}

void AlertBridge::OnAlert(const AlertAction& action) {
    const std::shared_ptr<Alert::IAlertView> view = m_prototype->Clone();
    view->SetTitle(action.Title);
    view->SetMessage(action.Message);
    view->SetButtons(action.Buttons);
    view->SetSignature(action.Signature.empty() ? std::nullopt : std::optional(action.Signature));
    view->SetInput(action.Input);
    // The callback outlives this call, so it holds its own copy of the actions, and it checks
    // whether the bridge still exists.
    view->Show([bridge = Support::Ref(this), view, actions = action.Actions](int button) {
        const Support::ScopeExit close([view] { view->Dispose(); });
        // With two actions, button 2 is out of range and raises nothing, and neither does a button
        // whose action is null. The dialog is disposed of either way, even if `Raise` throws.
        if (bridge && button >= 0 && button < std::ssize(actions) && actions[button]) {
            bridge->Raise(*actions[button]);
        }
    });
}

} // namespace Orvane::ScriptEvents
