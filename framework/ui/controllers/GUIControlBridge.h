#pragma once

#include "framework/core/scripting/ScriptBridges.h"
#include "framework/ui/controllers/UIViewController.h"

namespace Orvane::ScriptEvents {

/// Raises what view controllers do as "event.gui.*". A game that wants these binds it as an `IScriptEventsBridge`.
class GUIControlBridge : public BaseBridge {
public:
    GUIControlBridge();

    void Load(IScriptEventProcessor& scriptProcessor, Lifecycle::IEventProcessor<>& processor) override;
    void Dispose() override;

private:
    void OnAwake(GUIControl::UIViewController& controller);
    void OnStateChange(GUIControl::UIViewController& controller, GUIControl::ViewState state);
    void OnInstantiate(GUIControl::UIViewController& controller, Host::SceneObject& instance);

    Support::Subscription m_awakening;
};

} // namespace Orvane::ScriptEvents
