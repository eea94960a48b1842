#pragma once

#include "framework/ui/stepanimation/AnchorUtility.h"
#include "framework/ui/stepanimation/Effect.h"

// The effects that move, turn and scale their target. They never clamp the blend value, so eases overshoot.
namespace Orvane::GUIAnimation {

/// An effect whose start and end are hidden pivot objects, anchored in the layout.
class IPositionable {
public:
    virtual ~IPositionable() = default;

    [[nodiscard]] virtual const AnchorProperties& StartAnchor() const = 0;
    virtual void SetStartAnchor(const AnchorProperties& anchor) = 0;
    [[nodiscard]] virtual const AnchorProperties& EndAnchor() const = 0;
    virtual void SetEndAnchor(const AnchorProperties& anchor) = 0;
    [[nodiscard]] virtual AnchorMode AnchorsMode() const = 0;
    virtual void SetAnchorsMode(AnchorMode mode) = 0;
    [[nodiscard]] virtual bool IsLocal() const = 0;
    virtual void SetIsLocal(bool isLocal) = 0;
    virtual void SetAnchors() = 0;
};

/// What the pivots of a pivot effect hold besides a position.
enum class PivotValues { Position, Transform };

/// The shared machinery of the position and transform effects.
class PivotEffect : public BlendEffect, public IPositionable {
public:
    [[nodiscard]] const AnchorProperties& StartAnchor() const override { return m_startAnchor; }
    void SetStartAnchor(const AnchorProperties& anchor) override { m_startAnchor = anchor; }
    [[nodiscard]] const AnchorProperties& EndAnchor() const override { return m_endAnchor; }
    void SetEndAnchor(const AnchorProperties& anchor) override { m_endAnchor = anchor; }
    [[nodiscard]] AnchorMode AnchorsMode() const override { return m_anchorMode; }
    void SetAnchorsMode(AnchorMode mode) override { m_anchorMode = mode; }
    [[nodiscard]] bool IsLocal() const override { return m_isLocal; }
    /// Converts the pivots into the new space, using the target as a probe.
    void SetIsLocal(bool isLocal) override;
    /// Anchors the start and then the end pivot.
    void SetAnchors() override;

    [[nodiscard]] Host::Transform* StartValue() const { return m_startValue.Get(); }
    [[nodiscard]] Host::Transform* EndValue() const { return m_endValue.Get(); }

    void SetAnchorAt(float t);
    void RemoveAnchors();
    void RemoveAnchorAt(float t);
    /// Fails unless the delta is given in the effect's own space.
    void SetMovementDelta(Host::Vector3 delta, bool deltaInWorldSpace);
    void SetMovementTo(const Host::Transform& end);
    void SetTransform(float t, const Host::Transform& transform);
    void DoUpdateAnchors() {}
    void DoRemoveTargetAnchors() {}

    /// In the effect's space: local to the parent, or the world.
    [[nodiscard]] Host::Vector3 GetPosition(const Host::Transform& transform) const;
    void SetPosition(Host::Transform& transform, Host::Vector3 position) const;

    void Invert(bool invertTime) override;
    void OnRemoved() override;
    void SaveValuesAt(float localTimeNormalized) override;
    void SaveValues() override;
    void CopyActionValues(const Effect& other) override;
    void CopySharedValues(const Effect& other) override;
    void SetOrCreateDefaultValues() override;
    void Describe(Host::Fields& fields) override;

protected:
    explicit PivotEffect(PivotValues values) : m_values(values) {}

    void CopyPivotEffect(const Step& other);
    /// Gives `destination` the world values of `source` that this kind keeps in its pivots.
    void CopyTransformValues(Host::Transform& destination, const Host::Transform& source) const;
    [[nodiscard]] Host::Transform& Pivot(float t) const;
    /// Both pivots, one at a time.
    void ChangeFromWorldToLocal();
    void ChangeFromLocalToWorld();
    void ChangeFromWorldToLocalTransform(Host::Transform& pivot);
    void ChangeFromLocalToWorldTransform(Host::Transform& pivot);

private:
    Host::Ref<Host::Transform> CreatePivot(const std::string& suffix);
    void AnchorPivot(Host::Transform& pivot, AnchorProperties& properties);

    PivotValues m_values;
    AnchorProperties m_startAnchor, m_endAnchor;
    AnchorMode m_anchorMode = AnchorMode::Disabled;
    bool m_isLocal = false;
    Host::Ref<Host::Transform> m_startValue, m_endValue;
};

class PositionEffect : public PivotEffect {
public:
    class TargetValueMonitor : public StepMonitor {
    public:
        Host::Vector3 Position;

        void Backup() override;
        [[nodiscard]] bool HasChanged() override;
    };

    PositionEffect() : PivotEffect(PivotValues::Position) {}

    static void CopyTransformValues(Host::Transform& destination, const Host::Transform& source);

    void Copy(const Step& other) override;
    [[nodiscard]] std::unique_ptr<StepMonitor> CreateTargetMonitor() override;
    void OnBlend(float blend) override;
};

/// Position, local scale and world rotation together, each of which can be frozen.
class TransformEffect : public PivotEffect {
public:
    class TargetValueMonitor : public StepMonitor {
    public:
        Host::Vector3 Position;
        Host::Vector3 Scale;
        Host::Quaternion Rotation;

        void Backup() override;
        [[nodiscard]] bool HasChanged() override;
    };

    TransformEffect() : PivotEffect(PivotValues::Transform) {}

    [[nodiscard]] bool FreezePosition() const { return m_freezePosition; }
    void SetFreezePosition(bool freeze) { m_freezePosition = freeze; }
    [[nodiscard]] bool FreezeRotation() const { return m_freezeRotation; }
    void SetFreezeRotation(bool freeze) { m_freezeRotation = freeze; }
    [[nodiscard]] bool FreezeScale() const { return m_freezeScale; }
    void SetFreezeScale(bool freeze) { m_freezeScale = freeze; }

    static void CopyTransformValues(Host::Transform& destination, const Host::Transform& source);

    void Copy(const Step& other) override;
    void CopyActionValues(const Effect& other) override;
    [[nodiscard]] std::unique_ptr<StepMonitor> CreateTargetMonitor() override;
    void OnBlend(float blend) override;
    void Describe(Host::Fields& fields) override;

private:
    bool m_freezePosition = false;
    bool m_freezeRotation = false;
    bool m_freezeScale = false;
};

/// Turns the target's local rotation.
class RotationEffect : public ValueEffect<RotationEffect, Host::Quaternion> {
public:
    class TargetValueMonitor : public StepMonitor {
    public:
        Host::Quaternion Rotation;

        void Backup() override;
        [[nodiscard]] bool HasChanged() override;
    };

    static void CopyValues(Host::Quaternion& destination, Host::Quaternion source) { destination = source; }
    void SetAnchors() {}
    void RemoveAnchors() {}

    void SaveValuesAt(float localTimeNormalized) override;
    void SaveValues() override;
    void Copy(const Step& other) override;
    void OnBlend(float blend) override;
};

/// Scales the target's local scale.
class ScaleEffect : public ValueEffect<ScaleEffect, Host::Vector3> {
public:
    class TargetValueMonitor : public StepMonitor {
    public:
        Host::Vector3 Scale;

        void Backup() override;
        [[nodiscard]] bool HasChanged() override;
    };

    ScaleEffect() : ValueEffect(Host::Vector3(1)) {}

    static void CopyValues(Host::Vector3& destination, Host::Vector3 source) { destination = source; }
    void SetAnchors() {}
    void RemoveAnchors() {}

    void SaveValuesAt(float localTimeNormalized) override;
    void SaveValues() override;
    void Copy(const Step& other) override;
    void OnBlend(float blend) override;
};

/// The normalised linear blend of two rotations, the shorter way round, without clamping.
[[nodiscard]] Host::Quaternion NlerpUnclamped(Host::Quaternion from, Host::Quaternion to, float t);
/// The spherical blend of two rotations, the shorter way round, without clamping.
[[nodiscard]] Host::Quaternion SlerpUnclamped(Host::Quaternion from, Host::Quaternion to, float t);
/// Equality within the engine's tolerance.
[[nodiscard]] bool Approximately(Host::Vector3 a, Host::Vector3 b);
[[nodiscard]] bool Approximately(Host::Vector2 a, Host::Vector2 b);
[[nodiscard]] bool Approximately(Host::Quaternion a, Host::Quaternion b);

} // namespace Orvane::GUIAnimation
