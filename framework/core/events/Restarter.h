#pragma once

#include "framework/core/events/IAppEvents.h"

#include <memory>

namespace Orvane::Restart {

/// Starts the game over, as the error dialogs need to.
class IRestarter : public virtual Support::Object {
public:
    virtual void RestartGame() = 0;
};

/// Announces the restart and loads the first scene.
class DefaultRestarter : public IRestarter {
public:
    explicit DefaultRestarter(std::shared_ptr<AppEvents::IAppEvents> appEvents) : m_appEvents(std::move(appEvents)) {}

    void RestartGame() override { m_appEvents->RestartGame(0); }

private:
    std::shared_ptr<AppEvents::IAppEvents> m_appEvents;
};

} // namespace Orvane::Restart
