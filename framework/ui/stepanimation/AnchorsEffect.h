#pragma once

#include "framework/ui/stepanimation/AnchorUtility.h"
#include "framework/ui/stepanimation/Effect.h"

namespace Orvane::GUIAnimation {

/// The anchoring that an anchors effect blends: by default stretched across the width and centred vertically.
struct AnchorEffectProps {
    Host::Vector2 AnchorMin{0, 0.5f}, AnchorMax{1, 0.5f}, OffsetMin, OffsetMax;

    void Copy(const AnchorEffectProps& other) { *this = other; }
    void Save(const Host::Transform& transform);
    void Describe(auto& fields) {
        fields("anchorMin", AnchorMin);
        fields("anchorMax", AnchorMax);
        fields("offsetMin", OffsetMin);
        fields("offsetMax", OffsetMax);
    }
};

/// Blends the anchors and offsets of a UI element, without clamping.
class AnchorsEffect : public ValueEffect<AnchorsEffect, AnchorEffectProps> {
public:
    class TargetValueMonitor : public StepMonitor {
    public:
        Host::Vector2 AnchorsMin, AnchorsMax, OffsetsMin, OffsetsMax;

        void Backup() override;
        [[nodiscard]] bool HasChanged() override;
    };

    [[nodiscard]] AnchorEffectProps& StartValue() { return m_startValue; }
    [[nodiscard]] AnchorEffectProps& EndValue() { return m_endValue; }

    /// Anchors the target to its own rectangle.
    void SetCurrentPosition();
    void DoRemoveTargetAnchors() {}

    void SaveValuesAt(float localTimeNormalized) override;
    void SaveValues() override;
    void Copy(const Step& other) override;
    void OnBlend(float blend) override;
};

} // namespace Orvane::GUIAnimation
