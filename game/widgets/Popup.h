#pragma once

#include "game/core/scenes/ScreenStacks.h"

namespace M3Core {

/// The base of the game's popups. Its close button, and the back button, both end in `OnClose`.
class Popup : public Orvane::GUIControl::UIViewController {
public:
    Popup() { IsFullScreen = false; }

    /// Clicks and leaves the stack.
    virtual void OnClose();
    void Close() override { OnClose(); }

    /// Adds "OnClose".
    void DescribeMessages(Host::Messages& messages) override;

protected:
    /// Null for a popup that is in none.
    [[nodiscard]] Orvane::GUIControl::UIStackController* OwnStack() const;
    /// Takes this very popup off its stack: animated when it is on top, else at once.
    void Leave();
    void LeaveImmediately();
};

[[nodiscard]] PopupsController& Popups();
[[nodiscard]] ScreensController& Screens();

/// Instantiates a template and pushes it over what the stack holds.
template <class T>
T& PushPopup(const std::string& path, Orvane::GUIControl::UIStackController& stack = Popups()) {
    T& popup = InstantiateTemplate(path).RequireComponent<T>();
    stack.Push(popup);
    return popup;
}

} // namespace M3Core
