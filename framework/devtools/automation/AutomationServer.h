#pragma once

#include "framework/devtools/bot/MouseAction.h"
#include "host/scene/Component.h"

#include <deque>
#include <memory>

namespace Orvane::AutomationServer {

/// Moves the host's own pointer, so that it works with any input module and on the board too.
class InputSimulator : public Host::Component {
public:
    void Drag(Host::Vector2 from, Host::Vector2 to, float seconds) { m_actions.emplace_back(from, to, seconds); }
    void Update() override;

private:
    std::deque<TestingBot::MouseAction> m_actions;
};

/// Lets test scripts on this machine look at the game and play it. It listens from its start on, and only in a
/// development build. Positions are screen pixels with y up.
///
///     GET  /objects                    the active objects: [{"path": "Popup/Close", "x": 540, "y": 300}, ...]
///     POST /drag?x=&y=[&toX=&toY=]     a drag, or without its end a click
class AutomationDriver : public Host::Component {
public:
    AutomationDriver();
    ~AutomationDriver() override;

    /// 0 asks for a free one, which is here once it listens.
    int Port = 0;
    bool DebugLog = false;

    [[nodiscard]] bool IsListening() const { return m_listener != nullptr; }

    void Start() override;
    void OnDestroy() override;

private:
    class Listener;

    std::unique_ptr<Listener> m_listener;
};

/// Marks the framework's server object, for scripts to find.
class AutomationServerOrvane : public Host::Component {};

} // namespace Orvane::AutomationServer
