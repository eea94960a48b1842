/*
 * Records the anchoring of a UI element and plays it back as a blend between a start and an end
 * value. Saving reads the four values from the target, and OnBlend writes interpolated ones to it.
 * The monitor keeps its own snapshot, from which it tells whether the target was changed since
 * Backup. The blending, the monitor and SaveValuesAt do nothing when there is no target.
 */
#include "framework/ui/stepanimation/AnchorsEffect.h"

#include "framework/ui/stepanimation/TransformEffects.h"
#include "host/assets/Fields.h"

namespace Orvane::GUIAnimation {

void AnchorEffectProps::Save(const Host::Transform& transform) {
    const AnchorValues values = AnchorUtility::GetAnchors(transform);
    AnchorMin = values[0];
    AnchorMax = values[1];
    OffsetMin = values[2];
    OffsetMax = values[3];
}

void AnchorsEffect::TargetValueMonitor::Backup() {
    if (Target) {
        const AnchorValues values = AnchorUtility::GetAnchors(*Target);
        AnchorsMin = values[0];
        AnchorsMax = values[1];
        OffsetsMin = values[2];
        OffsetsMax = values[3];
    }
}

bool AnchorsEffect::TargetValueMonitor::HasChanged() {
    if (!Target) {
        return false;
    }
    const AnchorValues values = AnchorUtility::GetAnchors(*Target);
    // Compared approximately, so that rounding alone doesn't count as a change.
    return !Approximately(values[0], AnchorsMin) || !Approximately(values[1], AnchorsMax) ||
           !Approximately(values[2], OffsetsMin) || !Approximately(values[3], OffsetsMax);
}

void AnchorsEffect::SetCurrentPosition() {
    if (Host::Transform* target = Target()) {
        AnchorUtility::SetAnchors(*target, AnchorMode::CurrentPosition);
    }
}

void AnchorsEffect::SaveValuesAt(float localTimeNormalized) {
    if (const Host::Transform* target = Target()) {
        RecordedAt(localTimeNormalized).Save(*target);
    }
}

void AnchorsEffect::SaveValues() {
    // The check for a target comes before the base class records anything.
    ExpectTargetToRecord();
    BlendEffect::SaveValues();
}

void AnchorsEffect::Copy(const Step& other) {
    // Expect checks the kind of step before anything is copied; the default values are then set up
    // before the other effect's values go in.
    BlendEffect::Copy(Expect<AnchorsEffect>(other));
    SetOrCreateDefaultValues();
    CopyActionValues(static_cast<const Effect&>(other));
}

void AnchorsEffect::OnBlend(float blend) {
    Host::Transform* target = Target();
    if (target == nullptr) {
        return;
    }
    const auto at = [&](Host::Vector2 AnchorEffectProps::* value) {
        // Unclamped, so a blend of 1.2 from 0 to 10 gives 12 and easing may overshoot.
        return Host::LerpUnclamped(m_startValue.*value, m_endValue.*value, blend);
    };
    // This form writes the values as given and measures nothing, so blending needs no canvas.
    AnchorUtility::SetAnchors(*target, at(&AnchorEffectProps::AnchorMin), at(&AnchorEffectProps::AnchorMax),
                              at(&AnchorEffectProps::OffsetMin), at(&AnchorEffectProps::OffsetMax));
}

} // namespace Orvane::GUIAnimation
