#pragma once

#include "framework/ui/controllers/UIStackController.h"

namespace M3Core {

/// The stack of full screens. It also keeps taps exclusive, by remembering the one button that is pressed.
class ScreensController : public Orvane::GUIControl::UIStackController {
public:
    [[nodiscard]] bool IsThereAPressedButton() const { return static_cast<bool>(m_pressedButton); }
    [[nodiscard]] bool IsThisThePressedButton(const Host::Component& button) const {
        return m_pressedButton == &button;
    }
    void SetAsPressedButton(const Host::Component& button) { m_pressedButton = button; }
    /// Does nothing for another button than the remembered one.
    void ReleaseButtonSetAsPressed(const Host::Component& button);

private:
    Host::Ref<const Host::Component> m_pressedButton;
};

/// The stack of popups.
class PopupsController : public Orvane::GUIControl::UIStackController {
public:
    static constexpr float DefaultFadeSpeed = 4;

    float FadeSpeed = DefaultFadeSpeed;

protected:
    void OnLoad() override;
};

/// Makes the Escape key the back button. Nothing takes it while a `BackKeyHold` is shown. A dialog is modal: while one
/// is up, nothing under it takes the key, and the one on top gives the answer that puts its question off, when it has
/// one. Without a dialog the key closes the top popup, else the top screen, unless something lies over it that takes
/// its touches (the tutorial's blocker, while a step waits for a button of it) or it has yet to show. With neither, it
/// presses the scene's back-key button when one is shown (the level's pause button), but only when it can be pressed
/// and a touch would reach it; only a scene without such a button lets the screens stack ask whether to close the game.
class BackKeyInput : public Host::Component {
public:
    void Update() override;

private:
    /// Says whether a dialog is up, and so has taken the key.
    static bool AnswerDialog();
};

/// Marks the button that the back key presses when no popup or screen is open.
class BackKeyButton : public Host::Component {};

/// Marks what lies over everything to take every touch while the game goes on by itself, as the walk on the map to the
/// next level before its popup opens. While it is there the back key, like a touch, does nothing.
class BackKeyHold : public Host::Component {};

/// A new instance of a template. Throws `InvalidOperationException` when the content has no such template.
Host::SceneObject& InstantiateTemplate(const std::string& path, Host::Transform* parent = nullptr);

} // namespace M3Core
