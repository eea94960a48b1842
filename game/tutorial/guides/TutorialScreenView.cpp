/*
 * Runs the on-screen part of a tutorial step: an arrow at a named object, a mentor with text, a
 * dark screen behind them and a tap to continue. InitTutorialScreen comes first, then
 * InitScreenTutorialStep clears what the last step left before the Show methods fill the screen.
 * An object that is pointed at is moved under a dummy parent, so HideElementHightlighted has to
 * run before the next InitScreenTutorialStep, which forgets the object without giving it back its
 * parent. Taps count only after AllowTouchesAnyWhere.
 */
#include "game/tutorial/guides/TutorialScreenView.h"

#include "framework/device/locale/Localization.h"
#include "framework/ui/controllers/UIStackController.h"
#include "framework/ui/widgets/QZText.h"
#include "host/assets/Fields.h"
#include "host/scene/Transform.h"
#include "host/scene/World.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"

namespace Tutorial {

namespace {

// An empty reference is skipped, so a layout may leave out parts of the screen.
void SetActive(const Host::Ref<Host::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

} // namespace

void TutorialScreenView::InitTutorialScreen(Host::Ref<Orvane::GUIControl::UIStackController> stack,
                                            M3Core::GameManager*,
                                            std::shared_ptr<Orvane::Locale::Localization> localization) {
    m_stackController = stack;
    m_localization = std::move(localization);
    // Inactive parents are searched too, so the canvas is found even while it is hidden.
    m_canvas = Owner().GetComponentInParent<Host::Canvas>(Host::Inactive::Include);
    SetTapImage(false);
}

void TutorialScreenView::InitScreenTutorialStep() {
    m_objectToPoint = nullptr;
    SetTapLabel(false);
    m_canTouchAnyWhere = false;
    SetBlocker(false);
    Deactivate();
    SetTapImage(false);
}

void TutorialScreenView::FinishScreenTutorialStep() {
    SetTapLabel(false);
    Deactivate();
}

void TutorialScreenView::Deactivate() const {
    SetActive(m_arrow, false);
    SetActive(m_blackScreen, false);
    SetActive(m_mentor, false);
    SetActive(m_containerInsideMentor, false);
}

void TutorialScreenView::AllowTouchesAnyWhere() {
    m_canTouchAnyWhere = true;
    SetTapImage(true);
    SetTapLabel(true);
}

void TutorialScreenView::TapSkip() {
    if (!m_canTouchAnyWhere) {
        return;
    }
    // Set before the callback runs, so code called from there already sees the touch.
    TouchedAnyWhere = true;
    if (m_screenClickedCallback) {
        m_screenClickedCallback();
    }
}

// Returns false for an empty name or when no object is found; the blocker stays enabled in that
// case, while the arrow and the dark screen are left as they were.
bool TutorialScreenView::ShowElementPointing(const std::string& name, bool showBackground, float arrowOffsetX,
                                             float arrowOffsetY, float arrowOffsetZ, float arrowRotation,
                                             bool onScaleCamera) {
    SetBlocker(true);
    Host::SceneObject* object = name.empty() ? nullptr : Host::GetWorld().Find(name);
    if (object == nullptr) {
        return false;
    }
    if (const auto* canvas = object->GetComponentInParent<Host::Canvas>(); onScaleCamera && canvas && m_canvas) {
        m_canvas->GetTransform().SetLocalScale(canvas->GetTransform().LocalScale());
    }
    SetActive(m_arrow, true);
    SetActive(m_blackScreen, showBackground);
    m_objectToPoint = object;
    // Has to be read before the move under the dummy below, as it is the only record of where the
    // object belongs.
    m_parentObjectToPoint = object->GetTransform().Parent();
    if (m_dummyPointer) {
        if (const auto* parent = Host::RectTransform::Of(*object->Parent())) {
            m_dummyPointer->SetAnchoredPosition(parent->AnchoredPosition());
        }
        object->GetTransform().SetParent(m_dummyPointer.Get());
    }
    if (m_arrow) {
        Host::Transform& arrow = m_arrow->GetTransform();
        arrow.SetPosition(object->GetTransform().Position());
        arrow.SetRotation(Host::FromEuler({0, 0, arrowRotation}));
        // The offset is added in the space of the arrow's parent, after the world position is set:
        // a local position of (10, 20, 0) with offsets 5, -5, 0 ends at (15, 15, 0).
        arrow.SetLocalPosition(arrow.LocalPosition() + Host::Vector3(arrowOffsetX, arrowOffsetY, arrowOffsetZ));
        arrow.SetAsLastSibling();
    }
    return true;
}

// Does nothing on a second call, since the object is forgotten after the first.
void TutorialScreenView::HideElementHightlighted() {
    if (m_objectToPoint && m_parentObjectToPoint) {
        m_objectToPoint->GetTransform().SetParent(m_parentObjectToPoint.Get());
    }
    m_objectToPoint = nullptr;
}

// Fills in and places the mentor's parts but does not activate her; OnReposition does that.
// Without a localization the key itself is shown.
void TutorialScreenView::ShowMentor(const std::string& text, bool showBackground, float offsetX, float offsetY, float,
                                    bool onWorldReposition, bool repositionTapOnContinue) {
    if (m_textMentor) {
        m_textMentor->SetText(m_localization ? m_localization->Get(text) : text);
    }
    SetActive(m_blackScreen, showBackground);
    const float mentorZ = m_mentor ? m_mentor->GetTransform().LocalPosition().z : 0;
    if (repositionTapOnContinue && m_tapContinueLabel) {
        Host::Transform& label = m_tapContinueLabel->GetTransform();
        // Only x follows the offset; the label keeps its own height and takes the mentor's depth.
        label.SetLocalPosition({offsetX, label.LocalPosition().y, mentorZ});
    }
    if (!onWorldReposition && m_containerInsideMentor) {
        m_containerInsideMentor->GetTransform().SetLocalPosition({offsetX, offsetY, mentorZ});
    }
}

// Shows the mentor one frame after the start, moves her a frame later, and only then shows her
// container, so its contents do not appear at the old place.
Support::Coroutine TutorialScreenView::OnReposition(Host::Vector3 position) {
    co_yield Support::NextFrame{};
    SetActive(m_mentor, true);
    co_yield Support::NextFrame{};
    if (m_mentor) {
        m_mentor->GetTransform().SetPosition({position.x, position.y, 100});
    }
    SetActive(m_containerInsideMentor, true);
}

void TutorialScreenView::SetBlocker(bool enabled) const {
    if (m_blocker) {
        m_blocker->SetEnabled(enabled);
    }
}

void TutorialScreenView::SetTapImage(bool enabled) const {
    if (m_tapToContinueButton) {
        m_tapToContinueButton->SetEnabled(enabled);
    }
}

void TutorialScreenView::SetTapLabel(bool shown) const {
    if (m_tapContinueLabel) {
        m_tapContinueLabel->Owner().SetActive(shown);
    }
}

// Lists the references to parts of the layout; the canvas and the object pointed at are looked up
// at run time and so are absent.
void TutorialScreenView::Describe(Host::Fields& fields) {
    fields("arrow", m_arrow);
    fields("blocker", m_blocker);
    fields("raycaster", m_raycaster);
    fields("mentor", m_mentor);
    fields("textMentor", m_textMentor);
    fields("blackScreen", m_blackScreen);
    fields("tapContinueLabel", m_tapContinueLabel);
    fields("dummyPointer", m_dummyPointer);
    fields("containerInsideMentor", m_containerInsideMentor);
    fields("tapToContinueButton", m_tapToContinueButton);
}

} // namespace Tutorial
