#pragma once

#include "host/ui/ScrollRect.h"

namespace Orvane::GestureDetector {

/// A scroll view whose content a pinch zooms, about the point between the fingers.
class PinchableScrollRect : public Host::ScrollRect {
public:
    /// Children of the content with this tag keep their size on screen.
    static constexpr std::string_view kNotScalableTag = "NotScalable";

    void Describe(Host::Fields& fields) override;
    void Start() override;
    void Update() override;

protected:
    void SetContentAnchoredPosition(Host::Vector2 position) override;

private:
    void OnPinchStart(Host::Vector2 first, Host::Vector2 second);
    void OnPinch(Host::Vector2 first, Host::Vector2 second);
    void OnPinchEnd() { m_isPinching = false; }

    [[nodiscard]] Host::Camera* GetCamera() const;
    /// In units that do not change with the zoom.
    [[nodiscard]] float Distance(Host::Vector2 first, Host::Vector2 second) const;
    void SetPivot(Host::Vector2 screenPosition);
    void DoNotScaleChildren(float step) const;

    float m_minZoom = 0.8f, m_maxZoom = 2;
    float m_zoomLerpSpeed = 10;
    bool m_doNotScaleChildren = true;

    /// What the content's scale approaches.
    float m_currentZoom = 1;
    bool m_isPinching = false;
    float m_startPinchDist = 0, m_startPinchZoom = 1;
};

} // namespace Orvane::GestureDetector
