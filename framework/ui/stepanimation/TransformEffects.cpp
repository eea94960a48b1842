/*
 * Blends a target transform between a start and an end state, for position, rotation, scale or all
 * three together. The position and transform effects keep the two ends in pivot objects under the
 * effect's own object; the rotation and scale effects keep them as plain values. Recording copies
 * the target into one end, and OnBlend mixes the two ends and writes the result back to the
 * target. Pivots must exist before anything is recorded or copied into them, so a copy creates
 * them, fills them and then anchors them.
 */
#include "framework/ui/stepanimation/TransformEffects.h"

#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"
#include "host/ui/RectTransform.h"

namespace Orvane::GUIAnimation {

// A quaternion and its negative are the same rotation, so a negative dot product means `to` lies
// the long way round and is flipped. The mix of two unit quaternions is shorter than one, about
// 0.92 halfway between rotations 90 degrees apart, hence the normalising.
Host::Quaternion NlerpUnclamped(Host::Quaternion from, Host::Quaternion to, float t) {
    if (glm::dot(from, to) < 0) {
        to = -to;
    }
    return glm::normalize(Host::Quaternion(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                           from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

// The angle grows evenly with `t`, also past the ends: for rotations 90 degrees apart, 1.1 gives
// 99 degrees.
Host::Quaternion SlerpUnclamped(Host::Quaternion from, Host::Quaternion to, float t) {
    return glm::slerp(from, to, t);
}

// The tolerance is on the distance, not on each axis: a difference of 0.000008 on two axes has
// length 0.0000113 and counts as a change.
bool Approximately(Host::Vector3 a, Host::Vector3 b) {
    return glm::length(a - b) < 1e-5f;
}

bool Approximately(Host::Vector2 a, Host::Vector2 b) {
    return glm::length(a - b) < 1e-5f;
}

// For unit quaternions the dot product is the cosine of half the angle between them, so this
// tolerates a turn of about 0.16 degrees.
bool Approximately(Host::Quaternion a, Host::Quaternion b) {
    return glm::dot(a, b) > 1 - 1e-6f;
}

// Pivots are converted only when the space really changes and there is a target to measure with.
// Without a target the flag changes alone and the pivots keep their numbers.
void PivotEffect::SetIsLocal(bool isLocal) {
    if (isLocal != m_isLocal && Target() != nullptr) {
        isLocal ? ChangeFromWorldToLocal() : ChangeFromLocalToWorld();
    }
    m_isLocal = isLocal;
}

void PivotEffect::ChangeFromWorldToLocal() {
    for (const auto& pivot : {m_startValue, m_endValue}) {
        if (pivot) {
            ChangeFromWorldToLocalTransform(*pivot);
        }
    }
}

void PivotEffect::ChangeFromLocalToWorld() {
    for (const auto& pivot : {m_startValue, m_endValue}) {
        if (pivot) {
            ChangeFromLocalToWorldTransform(*pivot);
        }
    }
}

// The pivot hangs under the effect's object, so its own local position is measured from another
// parent than the target's. The target is put where the pivot is to read the local position it
// would have there. With the target's parent at x = 100, unrotated and unscaled, a pivot at world
// x = 130 gets local x = 30.
void PivotEffect::ChangeFromWorldToLocalTransform(Host::Transform& pivot) {
    Host::Transform& probe = *Target();
    const Host::Vector3 kept = probe.Position();
    probe.SetPosition(pivot.Position());
    pivot.SetLocalPosition(probe.LocalPosition());
    // The target was only borrowed for measuring; without this it would stay at the pivot's place.
    probe.SetPosition(kept);
}

// The reverse trip: under the same parent at x = 100, a pivot with local x = 30 is placed at world
// x = 130.
void PivotEffect::ChangeFromLocalToWorldTransform(Host::Transform& pivot) {
    Host::Transform& probe = *Target();
    const Host::Vector3 kept = probe.Position();
    probe.SetLocalPosition(pivot.LocalPosition());
    pivot.SetPosition(probe.Position());
    probe.SetPosition(kept);
}

// With one pivot missing, neither is anchored.
void PivotEffect::SetAnchors() {
    if (m_startValue && m_endValue) {
        SetAnchorAt(0);
        SetAnchorAt(1);
    }
}

// Custom applies the stored anchors. The two computed modes write their result back into
// `properties`, so a later switch to Custom starts from the last computed anchors. The graphic, if
// one is found, is refreshed in every mode, Disabled included.
void PivotEffect::AnchorPivot(Host::Transform& pivot, AnchorProperties& properties) {
    switch (m_anchorMode) {
    case AnchorMode::Custom: AnchorUtility::SetAnchors(pivot, properties.AnchorMin, properties.AnchorMax); break;
    case AnchorMode::CurrentPosition:
    case AnchorMode::ClosestSide: {
        const AnchorValues values = AnchorUtility::SetAnchors(pivot, m_anchorMode);
        properties.AnchorMin = values[0];
        properties.AnchorMax = values[1];
        break;
    }
    case AnchorMode::Disabled: break;
    }
    if (const auto graphic = GraphicObjectLoader::Load(pivot, false)) {
        graphic->Refresh();
    }
}

// The pivot and its anchor properties are picked by the same split: 0.49 is the start, 0.5 already
// the end.
void PivotEffect::SetAnchorAt(float t) {
    if (const auto& pivot = t < 0.5f ? m_startValue : m_endValue) {
        AnchorPivot(*pivot, t < 0.5f ? m_startAnchor : m_endAnchor);
    }
}

void PivotEffect::RemoveAnchors() {
    RemoveAnchorAt(0);
    RemoveAnchorAt(1);
}

void PivotEffect::RemoveAnchorAt(float t) {
    if (const auto& pivot = t < 0.5f ? m_startValue : m_endValue) {
        if (const auto graphic = GraphicObjectLoader::Load(*pivot, false)) {
            graphic->Refresh();
        }
    }
}

void PivotEffect::SetMovementDelta(Host::Vector3 delta, bool deltaInWorldSpace) {
    // Equal flags mean a mismatch: a world delta for a local effect, or a local delta for a world
    // effect.
    if (deltaInWorldSpace == m_isLocal) {
        throw Support::NotSupportedException("A pivot effect moves only in its own space, local or world.");
    }
    const Host::Vector3 position = GetPosition(*Target());
    SetPosition(Pivot(0), position);
    SetPosition(Pivot(1), position + delta);
    SetAnchors();
}

// In a local effect the position of `end` is read relative to its own parent, so it means the same
// place for the target when both share a parent.
void PivotEffect::SetMovementTo(const Host::Transform& end) {
    SetPosition(Pivot(0), GetPosition(*Target()));
    SetPosition(Pivot(1), GetPosition(end));
    SetAnchors();
}

void PivotEffect::SetTransform(float t, const Host::Transform& transform) {
    CopyTransformValues(Pivot(t), transform);
    SetAnchors();
}

// Used together with SetPosition for pivots and target alike, so both sides of a blend stay in one
// space.
Host::Vector3 PivotEffect::GetPosition(const Host::Transform& transform) const {
    return m_isLocal ? transform.LocalPosition() : transform.Position();
}

void PivotEffect::SetPosition(Host::Transform& transform, Host::Vector3 position) const {
    m_isLocal ? transform.SetLocalPosition(position) : transform.SetPosition(position);
}

// Throws on a missing pivot. Code that must tolerate one, such as OnBlend and SetAnchorAt, tests
// the references instead.
Host::Transform& PivotEffect::Pivot(float t) const {
    const auto& pivot = t < 0.5f ? m_startValue : m_endValue;
    if (!pivot) {
        throw Support::NullReferenceException("The effect '" + Name() + "' has no pivot for that end.");
    }
    return *pivot;
}

void PivotEffect::CopyTransformValues(Host::Transform& destination, const Host::Transform& source) const {
    destination.SetPosition(source.Position());
    if (m_values == PivotValues::Transform) {
        destination.SetLocalScale(source.LocalScale());
        destination.SetRotation(source.Rotation());
    }
}

// Swaps the two ends, and needs both pivots.
void PivotEffect::Invert(bool invertTime) {
    BlendEffect::Invert(invertTime);
    Host::Transform& start = Pivot(0);
    Host::Transform& end = Pivot(1);
    // Saved before `start` is overwritten: with x = 10 and x = 50, both ends would otherwise
    // finish at 50.
    const Host::Vector3 position = start.Position(), scale = start.LocalScale();
    const Host::Quaternion rotation = start.Rotation();
    CopyTransformValues(start, end);
    end.SetPosition(position);
    if (m_values == PivotValues::Transform) {
        end.SetLocalScale(scale);
        end.SetRotation(rotation);
    }
    SetAnchors();
}

void PivotEffect::OnRemoved() {
    // The loop runs over pointers so that the reset reaches the members; a list of the references
    // themselves would hold copies.
    for (auto* pivot : {&m_startValue, &m_endValue}) {
        if (*pivot) {
            Host::DestroyImmediate(&(*pivot)->Owner());
        }
        *pivot = nullptr;
    }
}

// Without a target this returns before asking for a pivot, so it doesn't throw. The position is
// stored in the effect's space, the rotation always in world space.
void PivotEffect::SaveValuesAt(float localTimeNormalized) {
    Host::Transform* target = Target();
    if (target == nullptr) {
        return;
    }
    Host::Transform& pivot = Pivot(localTimeNormalized);
    SetPosition(pivot, GetPosition(*target));
    if (m_values == PivotValues::Transform) {
        pivot.SetLocalScale(target->LocalScale());
        pivot.SetRotation(target->Rotation());
    }
    SetAnchorAt(localTimeNormalized);
}

void PivotEffect::SaveValues() {
    // Comes first because SaveValuesAt passes over a null target silently.
    ExpectTargetToRecord();
    SaveValuesAt(0);
    SaveValuesAt(1);
    SetAnchors();
}

// This effect's pivots must already exist if `other` has both of its own. Anchoring comes last,
// once the mode, the anchors and the pivot values are in place.
void PivotEffect::CopyActionValues(const Effect& other) {
    const auto& pivots = SameClass<PivotEffect>(other);
    m_anchorMode = pivots.m_anchorMode;
    m_startAnchor.Copy(pivots.m_startAnchor);
    m_endAnchor.Copy(pivots.m_endAnchor);
    SetIsLocal(pivots.m_isLocal);
    if (pivots.m_startValue && pivots.m_endValue) {
        CopyTransformValues(Pivot(0), *pivots.m_startValue);
        CopyTransformValues(Pivot(1), *pivots.m_endValue);
    }
    SetAnchors();
}

// Leaves out the pivot values: this effect keeps its own start and end, converted if the space
// changes.
void PivotEffect::CopySharedValues(const Effect& other) {
    const auto& original = SameClass<PivotEffect>(other);
    m_anchorMode = original.m_anchorMode;
    m_startAnchor.Copy(original.m_startAnchor);
    m_endAnchor.Copy(original.m_endAnchor);
    SetIsLocal(original.m_isLocal);
    SetAnchors();
}

// A step named "Step" gets "Step_start" and "Step_end". Both pivots share the effect's object as
// parent.
Host::Ref<Host::Transform> PivotEffect::CreatePivot(const std::string& suffix) {
    Host::RectTransform& pivot = AnchorUtility::CreatePivotTransform(StepName() + suffix);
    pivot.SetParent(&GetTransform(), Host::Keep::Local);
    return pivot;
}

void PivotEffect::SetOrCreateDefaultValues() {
    if (!m_startValue) {
        m_startValue = CreatePivot("_start");
    }
    if (!m_endValue) {
        m_endValue = CreatePivot("_end");
    }
    // Records both ends again, even a pivot that was already there, so values worth keeping must
    // be written after this call.
    if (Target() != nullptr) {
        SaveValuesAt(0);
        SaveValuesAt(1);
    }
}

void PivotEffect::CopyPivotEffect(const Step& other) {
    // Stricter than Expect: a derived class is refused too.
    if (typeid(other) != typeid(*this)) {
        throw Support::InvalidCastException("A step can only copy a step of its own kind.");
    }
    BlendEffect::Copy(other);
    // A copy makes pivots of its own.
    m_startValue = m_endValue = nullptr;
    // Creates pivots only where the references are null. The target's state recorded here is then
    // replaced by the pivot values of `other`, if it has both.
    SetOrCreateDefaultValues();
    CopyActionValues(static_cast<const Effect&>(other));
}

void PivotEffect::Describe(Host::Fields& fields) {
    BlendEffect::Describe(fields);
    fields("startAnchor", m_startAnchor);
    fields("endAnchor", m_endAnchor);
    fields("anchorMode", m_anchorMode);
    fields("isLocal", m_isLocal);
    fields("startValue", m_startValue);
    fields("endValue", m_endValue);
}

void PositionEffect::TargetValueMonitor::Backup() {
    if (Target) {
        Position = Target->Position();
    }
}

// A null target never counts as changed. The comparison is in world space, so moving a parent of
// the target counts.
bool PositionEffect::TargetValueMonitor::HasChanged() {
    return Target && !Approximately(Target->Position(), Position);
}

// Hides the base member of the same name rather than overriding it; PivotEffect's own code keeps
// calling its version.
void PositionEffect::CopyTransformValues(Host::Transform& destination, const Host::Transform& source) {
    destination.SetPosition(source.Position());
}

void PositionEffect::Copy(const Step& other) {
    CopyPivotEffect(other);
}

std::unique_ptr<StepMonitor> PositionEffect::CreateTargetMonitor() {
    return std::make_unique<TargetValueMonitor>();
}

void PositionEffect::OnBlend(float blend) {
    Host::Transform* target = Target();
    if (target == nullptr || !StartValue() || !EndValue()) {
        return;
    }
    // Blending from x = 0 to x = 100 with 1.1 puts the target at 110.
    SetPosition(*target, Host::LerpUnclamped(GetPosition(*StartValue()), GetPosition(*EndValue()), blend));
}

void TransformEffect::TargetValueMonitor::Backup() {
    if (Target) {
        Position = Target->Position();
        Scale = Target->LocalScale();
        Rotation = Target->Rotation();
    }
}

bool TransformEffect::TargetValueMonitor::HasChanged() {
    return Target && (!Approximately(Target->Position(), Position) || !Approximately(Target->LocalScale(), Scale) ||
                      !Approximately(Target->Rotation(), Rotation));
}

void TransformEffect::CopyTransformValues(Host::Transform& destination, const Host::Transform& source) {
    destination.SetPosition(source.Position());
    destination.SetLocalScale(source.LocalScale());
    destination.SetRotation(source.Rotation());
}

void TransformEffect::Copy(const Step& other) {
    CopyPivotEffect(other);
}

void TransformEffect::CopyActionValues(const Effect& other) {
    PivotEffect::CopyActionValues(other);
    // The cast is unchecked, so `other` must be a TransformEffect; CopyPivotEffect compares the
    // types before calling this.
    const auto& transform = static_cast<const TransformEffect&>(other);
    m_freezePosition = transform.m_freezePosition;
    m_freezeRotation = transform.m_freezeRotation;
    m_freezeScale = transform.m_freezeScale;
}

std::unique_ptr<StepMonitor> TransformEffect::CreateTargetMonitor() {
    return std::make_unique<TargetValueMonitor>();
}

// A frozen part isn't written at all, so the target keeps what it has. The local flag governs the
// position alone: scale is always local and rotation always world.
void TransformEffect::OnBlend(float blend) {
    Host::Transform* target = Target();
    if (target == nullptr || !StartValue() || !EndValue()) {
        return;
    }
    const Host::Transform& start = *StartValue();
    const Host::Transform& end = *EndValue();
    if (!m_freezePosition) {
        SetPosition(*target, Host::LerpUnclamped(GetPosition(start), GetPosition(end), blend));
    }
    if (!m_freezeScale) {
        target->SetLocalScale(Host::LerpUnclamped(start.LocalScale(), end.LocalScale(), blend));
    }
    if (!m_freezeRotation) {
        target->SetRotation(SlerpUnclamped(start.Rotation(), end.Rotation(), blend));
    }
}

void TransformEffect::Describe(Host::Fields& fields) {
    PivotEffect::Describe(fields);
    fields("freezePosition", m_freezePosition);
    fields("freezeRotation", m_freezeRotation);
    fields("freezeScale", m_freezeScale);
}

void RotationEffect::TargetValueMonitor::Backup() {
    if (Target) {
        Rotation = Target->LocalRotation();
    }
}

// Compares local rotations, so turning a parent is no change.
bool RotationEffect::TargetValueMonitor::HasChanged() {
    return Target && !Approximately(Target->LocalRotation(), Rotation);
}

void RotationEffect::SaveValuesAt(float localTimeNormalized) {
    if (Host::Transform* target = Target()) {
        RecordedAt(localTimeNormalized) = target->LocalRotation();
    }
}

void RotationEffect::SaveValues() {
    ExpectTargetToRecord();
    BlendEffect::SaveValues();
}

void RotationEffect::Copy(const Step& other) {
    // The type check runs before anything is copied, so a step of another kind throws and leaves
    // this one as it was.
    BlendEffect::Copy(Expect<RotationEffect>(other));
    SetOrCreateDefaultValues();
    CopyActionValues(static_cast<const Effect&>(other));
}

void RotationEffect::OnBlend(float blend) {
    if (Host::Transform* target = Target()) {
        // The linear blend doesn't turn evenly: for rotations 90 degrees apart, 0.25 gives about
        // 21.6 degrees, not 22.5.
        target->SetLocalRotation(NlerpUnclamped(m_startValue, m_endValue, blend));
    }
}

void ScaleEffect::TargetValueMonitor::Backup() {
    if (Target) {
        Scale = Target->LocalScale();
    }
}

bool ScaleEffect::TargetValueMonitor::HasChanged() {
    return Target && !Approximately(Target->LocalScale(), Scale);
}

// Without a target the recorded value stays as it is.
void ScaleEffect::SaveValuesAt(float localTimeNormalized) {
    if (Host::Transform* target = Target()) {
        RecordedAt(localTimeNormalized) = target->LocalScale();
    }
}

void ScaleEffect::SaveValues() {
    ExpectTargetToRecord();
    BlendEffect::SaveValues();
}

void ScaleEffect::Copy(const Step& other) {
    BlendEffect::Copy(Expect<ScaleEffect>(other));
    SetOrCreateDefaultValues();
    CopyActionValues(static_cast<const Effect&>(other));
}

void ScaleEffect::OnBlend(float blend) {
    if (Host::Transform* target = Target()) {
        // An overshoot can pass zero: from 1 to 0, a blend of 1.1 gives -0.1, which mirrors the
        // target on that axis.
        target->SetLocalScale(Host::LerpUnclamped(m_startValue, m_endValue, blend));
    }
}

} // namespace Orvane::GUIAnimation
