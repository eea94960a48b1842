#pragma once

#include "framework/core/scripting/ScriptBridges.h"
#include "framework/ui/alerts/IAlertView.h"

namespace Orvane::ScriptEvents {

/// Shows the dialog of an "action.alert", and raises the event of the button that is pressed.
class AlertBridge : public BaseBridge {
public:
    explicit AlertBridge(std::shared_ptr<Alert::IAlertView> prototype) : m_prototype(std::move(prototype)) {}

    void Load(IScriptEventProcessor& scriptProcessor, Lifecycle::IEventProcessor<>& processor) override;
    void Dispose() override;

private:
    void OnAlert(const AlertAction& action);

    std::shared_ptr<Alert::IAlertView> m_prototype;
};

} // namespace Orvane::ScriptEvents
