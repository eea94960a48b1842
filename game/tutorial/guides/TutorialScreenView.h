#pragma once

#include "host/ui/PointerEvents.h"
#include "support/Coroutine.h"

#include <functional>
#include <memory>
#include <string>

namespace Host {
class Canvas;
class Graphic;
class Image;
class RectTransform;
class Transform;
} // namespace Host

namespace Orvane::GUIControl {
class QZText;
class UIStackController;
} // namespace Orvane::GUIControl

namespace Orvane::Locale {
class Localization;
}

namespace M3Core {
class GameManager;
}

namespace Tutorial {

/// An invisible target that only stops touches.
using NonDrawingGraphic = Host::Graphic;

/// A whole-screen overlay that can lift one element above a black screen, point at it and show the mentor with a
/// "tap to continue". No step of the game uses it; a screen that wants it fills its fields.
class TutorialScreenView : public Host::Component, public Host::IPointerDownHandler {
public:
    bool TouchedAnyWhere = false;

    void InitTutorialScreen(Host::Ref<Orvane::GUIControl::UIStackController> stack, M3Core::GameManager* game,
                            std::shared_ptr<Orvane::Locale::Localization> localization);
    void InitScreenTutorialStep();
    void FinishScreenTutorialStep();
    void ShowBlockerScreen() { SetBlocker(true); }
    void HideBlockerScreen() { SetBlocker(false); }
    void AllowTouchesAnyWhere();
    void TapSkip();
    void SetScreenClickedCallback(std::function<void()> callback) { m_screenClickedCallback = std::move(callback); }

    /// Lifts the active object of that name above the black screen and points at it. False when there is none.
    bool ShowElementPointing(const std::string& name, bool showBackground, float arrowOffsetX, float arrowOffsetY,
                             float arrowOffsetZ, float arrowRotation, bool onScaleCamera);
    /// Puts the lifted object back where it was.
    void HideElementHightlighted();
    void ShowMentor(const std::string& text, bool showBackground, float offsetX, float offsetY, float offsetZ,
                    bool onWorldReposition, bool repositionTapOnContinue);
    void ShowHighlightElement() {}
    void CloseScreen() {}
    Support::Coroutine OnReposition(Host::Vector3 position);

    void OnPointerDown(Host::PointerEventData&) override { TapSkip(); }
    void Describe(Host::Fields& fields) override;

private:
    void SetBlocker(bool enabled) const;
    void SetTapImage(bool enabled) const;
    void SetTapLabel(bool shown) const;
    void Deactivate() const;

    Host::Ref<Host::SceneObject> m_arrow;
    Host::Ref<NonDrawingGraphic> m_blocker;
    Host::Ref<Host::Component> m_raycaster;
    Host::Ref<Host::SceneObject> m_mentor;
    Host::Ref<Orvane::GUIControl::QZText> m_textMentor;
    Host::Ref<Host::SceneObject> m_blackScreen;
    Host::Ref<Orvane::GUIControl::QZText> m_tapContinueLabel;
    Host::Ref<Host::RectTransform> m_dummyPointer;
    Host::Ref<Host::SceneObject> m_containerInsideMentor;
    Host::Ref<Host::Image> m_tapToContinueButton;

    Host::Ref<Host::SceneObject> m_objectToPoint;
    Host::Ref<Host::Transform> m_parentObjectToPoint;
    Host::Ref<Orvane::GUIControl::UIStackController> m_stackController;
    std::shared_ptr<Orvane::Locale::Localization> m_localization;
    Host::Ref<Host::Canvas> m_canvas;
    bool m_canTouchAnyWhere = false;
    std::function<void()> m_screenClickedCallback;
};

} // namespace Tutorial
