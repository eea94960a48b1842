#pragma once

#include "framework/ui/controllers/UIViewController.h"

#include <array>
#include <functional>
#include <string_view>

namespace Host {
class Camera;
class Canvas;
class RectTransform;
} // namespace Host

namespace Orvane::GUIControl {

/// On which side of its trigger a tooltip lies. `Default` keeps the template's own layout.
enum class SpikePosition { Default, BestFit, Top, Bottom, Left, Right };

inline std::string_view EnumNames(SpikePosition) {
    return "Default BestFit Top Bottom Left Right";
}

/// A tooltip. It places its body and spike beside the trigger, on another side if the one asked for is off screen.
class QZTooltipViewController : public UIViewController {
public:
    static constexpr std::array BestFitSpikeDirection{SpikePosition::Top, SpikePosition::Bottom, SpikePosition::Left,
                                                      SpikePosition::Right};

    /// Each runs at most once.
    std::function<void()> FinishHideCallback, HideTimedCallback;

    QZTooltipViewController() { IsFullScreen = false; }

    /// The bounds are in screen pixels and the offset in world units. A time of 0 keeps it open.
    void Init(const Host::Rect& screenBounds, Host::RectTransform& uiControllerTransform,
              Host::RectTransform& triggerTransform, SpikePosition spikePosition, Host::Vector3 offset,
              float timeToClose);
    void SetSpikeAndPivots(SpikePosition position);
    /// False when no side fits; the last one tried then stays.
    bool TryToRepositionAsBestFit();
    void MoveTooltipToTriggerPosition();

    void Describe(Host::Fields& fields) override;
    void LateUpdate() override;

protected:
    /// The place for a subclass to fill in its content.
    virtual void SetTooltipInfo() {}

    void OnAppearing() override;
    void OnAppeared() override;
    void OnDisappearing() override;
    void OnDisappeared() override;

private:
    void TurnTo(Host::Vector2 pivot, float spikeAngle);
    [[nodiscard]] bool Fits() const;

    Host::Ref<Host::RectTransform> m_contentTransform, m_spikeTransform;

    Host::Ref<Host::Canvas> m_baseCanvas;
    Host::Ref<Host::RectTransform> m_uiControllerTransform, m_triggerTransform;
    Host::Ref<Host::Camera> m_camera;
    Host::Rect m_screenBounds;
    Host::Vector3 m_offset;
    SpikePosition m_spikePosition = SpikePosition::Default;
    bool m_closeTimed = false;
    float m_timeToClose = 0, m_time = 0;
};

} // namespace Orvane::GUIControl
