/*
 * Small scene components: sliders with labels, a spinner, a tab row, and helpers for animation and
 * sorting order. Most hold references that may be unset, and they check these before use, so a
 * widget without its label or slider does less instead of failing. The setters push values
 * straight into the host's controls, and the getters of the progress bar read them back from
 * there. The Describe methods pair names with the members that a scene can fill in.
 */
#include "game/widgets/SmallWidgets.h"

#include "framework/core/utils/TimeUtils.h"
#include "host/Clock.h"
#include "host/Random.h"
#include "host/animation/Animator.h"
#include "host/assets/Fields.h"
#include "host/render/ParticleSystem.h"
#include "host/render/Shapes.h"
#include "host/render/SpriteRenderer.h"
#include "host/render/Text.h"
#include "host/scene/SceneObject.h"
#include "host/scene/Transform.h"
#include "host/ui/Controls.h"
#include "host/ui/Graphic.h"
#include "support/Numbers.h"

#include <fmt/format.h>

namespace M3Core {

void SortingLayerAndOrder::Describe(Host::Fields& fields) {
    fields("layerID", layerID);
    fields("order", order);
}

// The flag is kept even without a label; with one, the label's whole object is switched on or off.
void ProgressBar::SetUseText(bool useText) {
    m_useText = useText;
    if (m_progressBarLabel) {
        m_progressBarLabel->Owner().SetActive(useText);
    }
}

std::string ProgressBar::ProgressBarLabel() const {
    return m_progressBarLabel ? m_progressBarLabel->GetText() : std::string();
}

void ProgressBar::SetProgressBarLabel(const std::string& text) {
    if (m_progressBarLabel) {
        m_progressBarLabel->SetText(text);
    }
}

float ProgressBar::Value() const {
    return m_slider ? m_slider->Value() : 0;
}

void ProgressBar::SetValue(float value) {
    if (m_slider) {
        m_slider->SetValue(value);
    }
}

void ProgressBar::Describe(Host::Fields& fields) {
    fields("useText", m_useText);
    fields("progressBarLabel", m_progressBarLabel);
    fields("slider", m_slider);
}

void UpgradeSliderController::Awake() {
    m_slider = Owner().GetComponent<Host::Slider>();
}

// The object stays inactive until SetUpdateProgress gets a progress within its range.
void UpgradeSliderController::Init(Host::SceneObject*) {
    Owner().SetActive(false);
    GetTransform().SetLocalRotation(Host::Quaternion(1, 0, 0, 0));
}

void UpgradeSliderController::SetUpdateProgress(float progress, const std::string& text) {
    // Both ends count as progress, so the object is still shown at exactly 0 and 1. The text and
    // the slider are set even when it is hidden.
    Owner().SetActive(progress >= 0 && progress <= 1);
    if (m_text) {
        m_text->SetText(text);
    }
    if (m_slider) {
        m_slider->SetValue(progress);
    }
}

void UpgradeSliderController::UpdateProgress(float progress) {
    // The fraction is cut off, not rounded: 0.999 reads "99%", and "100%" waits for the full 1.
    SetUpdateProgress(progress, fmt::format("{}%", Support::Truncate(progress * 100)));
}

void UpgradeSliderController::UpdateRemainingTime(std::int64_t remainingSeconds, std::int64_t totalSeconds) {
    // With 30 of 120 seconds left this is 90 / 120 = 0.75. A total of 0 counts as finished, which
    // also avoids dividing by zero. More time left than the total gives a negative value, and a
    // negative time left gives one above 1; both hide the object.
    const float progress =
        totalSeconds != 0 ? static_cast<float>(totalSeconds - remainingSeconds) / static_cast<float>(totalSeconds) : 1;
    SetUpdateProgress(progress, Orvane::Utils::TimeUtils::FormatTime(static_cast<double>(remainingSeconds)));
}

// The slider is not listed, because Awake takes it from the object itself.
void UpgradeSliderController::Describe(Host::Fields& fields) {
    fields("text", m_text);
}

void Spinner::Update() {
    Host::Transform& transform = GetTransform();
    // The turn scales with the frame's length, so the speed does not depend on the frame rate: at
    // 5 degrees a second, a frame of 0.5 s turns by -2.5 degrees.
    const Host::Vector3 turn = Host::Vector3(0, 0, -1) * Host::GetClock().DeltaTime() * kTimeRotation;
    transform.SetRotation(Host::FromEuler(Host::ToEuler(transform.Rotation()) + turn));
}

void Spinner::Describe(Host::Fields& fields) {
    fields("timeRotation", kTimeRotation);
}

namespace UI {

// Remembers the background's present colour, made opaque, as the selected one. It must run before
// UnselectedState, which overwrites that colour on the image.
void TabBarButton::InitDefaultColor() {
    if (m_backgroundImage) {
        m_defaultColor = m_backgroundImage->color.WithAlpha(1);
    }
}

void TabBarButton::SelectedState() {
    if (m_backgroundImage) {
        m_backgroundImage->color = m_defaultColor;
    }
}

void TabBarButton::UnselectedState(Host::Color color) {
    if (m_backgroundImage) {
        m_backgroundImage->color = color;
    }
}

void TabBarButton::Describe(Host::Fields& fields) {
    PPButton::Describe(fields);
    fields("backgroundImage", m_backgroundImage);
    fields("defaultColor", m_defaultColor);
}

} // namespace UI

void TabBar::Init() {
    for (const auto& button : m_tabButtons) {
        if (button) {
            // The tab's own colour is saved first; after the next call the image holds the
            // unselected colour instead.
            button->InitDefaultColor();
            button->UnselectedState(m_unselectedColor);
        }
    }
    // When the first entry is unset, no tab starts out selected.
    if (!m_tabButtons.empty() && m_tabButtons.front()) {
        m_tabButtons.front()->SelectedState();
    }
}

// Resets the whole row before lighting one tab, so it needs no memory of the previous choice. An
// index outside the row, such as -1, leaves no tab selected.
void TabBar::SelectTab(int index) {
    for (const auto& button : m_tabButtons) {
        if (button) {
            button->UnselectedState(m_unselectedColor);
        }
    }
    if (index >= 0 && index < static_cast<int>(m_tabButtons.size()) && m_tabButtons[index]) {
        m_tabButtons[index]->SelectedState();
    }
}

void TabBar::Describe(Host::Fields& fields) {
    fields("tabButtons", m_tabButtons);
    fields("unselectedColor", m_unselectedColor);
}

void AnimationDelay::Awake() {
    // An animator that has no current state yet starts in its default one; the random number
    // between 0 and 1 sets where in the state it begins.
    if (m_animator) {
        const std::string state =
            m_animator->CurrentState().empty() ? m_animator->DefaultState() : m_animator->CurrentState();
        m_animator->Play(state, Host::GetRandom().Range(0.0f, 1.0f));
    }
}

void AnimationDelay::Describe(Host::Fields& fields) {
    fields("ar", m_animator);
}

// Start calls this once, so a later change of type or sorting shows only after another call. When
// the object has no renderer of the chosen type, nothing is changed.
void SetSortingLayer::Refresh() {
    Host::Renderer* renderer = nullptr;
    switch (type) {
    case SortingLayerType::Mesh: renderer = Owner().GetComponent<Host::MeshRenderer>(); break;
    case SortingLayerType::Particle: renderer = Owner().GetComponent<Host::ParticleSystem>(); break;
    case SortingLayerType::Trail: renderer = Owner().GetComponent<Host::TrailRenderer>(); break;
    case SortingLayerType::Sprite: renderer = Owner().GetComponent<Host::SpriteRenderer>(); break;
    }
    if (renderer != nullptr) {
        renderer->sortingLayer = sorting.layerID;
        renderer->sortingOrder = sorting.order;
    }
}

void SetSortingLayer::Describe(Host::Fields& fields) {
    fields("type", type);
    fields("sorting", sorting);
}

// Sorting layers have numbers here, so a name is the number written out; another name leaves the layer alone.
void XtestScript::Update() {
    if (!m_renderer) {
        return;
    }
    if (const auto layer = Support::Parse<int>(SortingLayerName)) {
        m_renderer->sortingLayer = *layer;
    }
    // The order is applied even when the name is not a number: "3" sets layer 3, while "Front"
    // changes only the order.
    m_renderer->sortingOrder = SortingOrder;
}

void XtestScript::Describe(Host::Fields& fields) {
    fields("rend", m_renderer);
    fields("sortingLayerName", SortingLayerName);
    fields("sortingOrder", SortingOrder);
    fields("sortingLayerId", SortingLayerId);
}

void CustomList::MyClass::Describe(Host::Fields& fields) {
    fields("anObject", AnObject);
    fields("anInt", AnInt);
    fields("anFloat", AnFloat);
    fields("anVector3", AnVector3);
    fields("anIntArray", AnIntArray);
}

// Later records move down by one: after removing index 1 of three, the former index 2 is at 1. An
// index outside the list is ignored.
void CustomList::Remove(int index) {
    if (index >= 0 && index < static_cast<int>(MyList.size())) {
        MyList.erase(MyList.begin() + index);
    }
}

void CustomList::Describe(Host::Fields& fields) {
    fields("myList", MyList);
}

} // namespace M3Core
