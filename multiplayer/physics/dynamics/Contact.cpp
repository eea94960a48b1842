/*
 * Solves one touching point between two bodies with impulses that are built up over repeated
 * iterations. Initialize has to come first, since the other methods use the bodies and settings it
 * stores. In each step PrepareForIteration fixes the tangent, effective masses, friction and
 * target speed and reapplies the previous step's impulses; Iterate then corrects the running
 * totals against the current velocities. Both act on the bodies through ApplyImpulse, so contacts
 * that share a body feel each other's corrections at once.
 */
#include "multiplayer/physics/dynamics/Contact.h"

#include "multiplayer/physics/dynamics/RigidBody.h"

namespace Rigid::Dynamics {
namespace {

/// Slower impacts do not bounce, which lets bodies come to rest.
constexpr float kMinBounceSpeed = 1;

float Mix(float a, float b, ContactSettings::MaterialCoefficientMixingType mode) {
    using enum ContactSettings::MaterialCoefficientMixingType;
    return mode == TakeMaximum ? RMath::Max(a, b) : mode == TakeMinimum ? RMath::Min(a, b) : (a + b) / 2;
}

} // namespace

void Contact::Side::Attach(RigidBody& owner, const RVector& point) {
    body = &owner;
    worldPoint = point;
    arm = point - owner.Position();
    localPoint = owner.ToLocal(point);
}

inline bool Contact::Side::IsMovable() const {
    return !treatAsStatic && !body->IsStatic();
}

// The speed that a unit impulse at the contact point gives this side along the direction: a linear
// part plus the part from the spin it causes. An immovable side adds nothing, as if its mass were
// infinite.
float Contact::Side::InverseMassAlong(const RVector& direction) const {
    if (!IsMovable()) {
        return 0;
    }
    return body->InverseMass() + (RVector::Transform(arm % direction, body->InverseInertiaWorld()) % arm) * direction;
}

inline void Contact::Side::Push(const RVector& impulse) const {
    if (IsMovable()) {
        body->AddMomentum(impulse, arm % impulse);
    }
}

void Contact::Initialize(RigidBody& body1, RigidBody& body2, const RVector& point1, const RVector& point2,
                         const RVector& normal, float penetration, bool newContact, const ContactSettings& settings) {
    // The reset comes before the assignments below, which it would otherwise wipe. It also clears
    // the treatAsStatic flags, so TreatBodyAsStatic has to be called again after a new contact is
    // initialized.
    if (newContact) {
        *this = {};
    }
    m_settings = &settings;
    m_side1.Attach(body1, point1);
    m_side2.Attach(body2, point2);
    m_normal = RVector::Normalize(normal);
    m_penetration = penetration;
    m_newContact = newContact;
    if (newContact) {
        MixMaterials();
    }
}

void Contact::MixMaterials() {
    const Material& a = *m_side1.body->GetMaterial();
    const Material& b = *m_side2.body->GetMaterial();
    const auto mode = m_settings->MaterialCoefficientMixing;
    StaticFriction = Mix(a.StaticFriction, b.StaticFriction, mode);
    DynamicFriction = Mix(a.KineticFriction, b.KineticFriction, mode);
    Restitution = Mix(a.Restitution, b.Restitution, mode);
}

void Contact::UpdatePosition() {
    m_side1.worldPoint = m_side1.body->ToWorld(m_side1.localPoint);
    m_side2.worldPoint = m_side2.body->ToWorld(m_side2.localPoint);
    // Positive while the bodies overlap. With the normal along +x, a first point at x = 1.02 and a
    // second at x = 1 give 0.02; swapped, they give -0.02, a gap.
    m_penetration = (Position1() - Position2()) * m_normal;
}

bool Contact::IsBroken() const {
    const float threshold = m_settings->BreakThreshold;
    const RVector offset = Position1() - Position2();
    const RVector drift = offset - (offset * m_normal) * m_normal;
    // Both sides of the drift test are squared, so the factor 100 allows ten times the threshold:
    // at the default 0.01, a gap over 0.01 or a slide over 0.1 breaks the contact.
    return m_penetration < -threshold || drift.LengthSquared() > threshold * threshold * 100;
}

void Contact::TreatBodyAsStatic(RigidBodyIndex index) {
    (index == RigidBodyIndex::RigidBody1 ? m_side1 : m_side2).treatAsStatic = true;
}

RVector Contact::CalculateRelativeVelocity() const {
    return m_side2.body->VelocityAt(m_side2.arm) - m_side1.body->VelocityAt(m_side1.arm);
}

void Contact::ApplyImpulse(const RVector& impulse) {
    m_side1.Push(-impulse);
    m_side2.Push(impulse);
}

float Contact::EffectiveMass(const RVector& direction) const {
    // Infinite between two immovable bodies, for which Iterate does nothing.
    return 1 / (m_side1.InverseMassAlong(direction) + m_side2.InverseMassAlong(direction));
}

void Contact::PrepareForIteration(float timestep) {
    const RVector velocity = CalculateRelativeVelocity();
    const float normalVelocity = velocity * m_normal;
    m_tangent = velocity - normalVelocity * m_normal;
    // Without sliding there is no direction to normalize. The tangent then stays zero, and so does
    // any friction impulse along it.
    if (!m_tangent.IsZero()) {
        m_tangent.Normalize();
    }
    m_massNormal = EffectiveMass(m_normal);
    m_massTangent = EffectiveMass(m_tangent);

    // A force held for twice as long gives twice the impulse, so going from a step of 0.01 to one
    // of 0.02 doubles the stored totals.
    const float timestepRatio = timestep / m_lastTimeStep;
    m_accumulatedNormalImpulse *= timestepRatio;
    m_accumulatedTangentImpulse *= timestepRatio;

    // Compares the impulse that would stop the sliding with what static friction can hold under
    // the carried-over normal impulse. A new contact carries none, so if it slides at all it
    // starts with dynamic friction.
    const bool sticks = m_massTangent * (m_tangent * velocity) <= StaticFriction * m_accumulatedNormalImpulse;
    m_friction = sticks ? StaticFriction : DynamicFriction;
    ChooseSeparationSpeed(normalVelocity, timestep);

    // Iterate applies only changes to the totals, so the totals themselves must already have
    // reached the bodies here.
    ApplyImpulse(m_normal * m_accumulatedNormalImpulse + m_tangent * m_accumulatedTangentImpulse);
    m_lastTimeStep = timestep;
    m_newContact = false;
}

void Contact::ChooseSeparationSpeed(float normalVelocity, float timestep) {
    float bias = m_lostSpeculativeBounce;
    if (const float excess = m_penetration - m_settings->AllowedPenetration; excess > 0) {
        // With the default settings, an overlap of 0.03 exceeds the allowed 0.01 by 0.02; a step
        // of 0.01 then gives 0.25 * 100 * 0.02 = 0.5.
        bias = RMath::Clamp(m_settings->BiasFactor * (1 / timestep) * excess, 0, m_settings->MaximumBias);
    }
    if (m_newContact && normalVelocity < -kMinBounceSpeed) {
        // The larger of the two speeds wins; they are not added. Restitution 0.5 and an approach
        // at 4 ask for a separation speed of 2.
        bias = RMath::Max(-Restitution * normalVelocity, bias);
    }
    // Bodies that are still apart may close the gap, and no more.
    const bool speculative = m_penetration < -m_settings->BreakThreshold;
    // A gap of 0.05 and a step of 0.01 give -5, so only an approach faster than 5 is slowed down.
    m_speculativeVelocity = speculative ? m_penetration / timestep : 0;
    // The bounce is held back while the gap is open, and read again at the top of the next call.
    // It has to be stored because m_newContact is already cleared by then.
    m_lostSpeculativeBounce = speculative ? bias : 0;
    m_restitutionBias = speculative ? 0 : bias;
}

void Contact::Iterate() {
    if (!m_side1.IsMovable() && !m_side2.IsMovable()) {
        return;
    }
    const RVector velocity = CalculateRelativeVelocity();
    if (velocity.LengthSquared() < m_settings->MinimumVelocity * m_settings->MinimumVelocity) {
        return;
    }
    // The totals are clamped, not the corrections, so a later iteration can take back what an earlier one overdid.
    const float oldNormal = m_accumulatedNormalImpulse;
    const float oldTangent = m_accumulatedTangentImpulse;
    const float normalCorrection = m_massNormal * (-(m_normal * velocity) + m_restitutionBias + m_speculativeVelocity);
    // The total never falls below zero, since a contact can push but not pull. An old total of 5
    // and a correction of -8 end at 0, and -5 is applied.
    m_accumulatedNormalImpulse = RMath::Max(oldNormal + normalCorrection, 0);
    // Uses the normal total just updated, so the friction limit follows the present pressure.
    const float maxTangent = m_friction * m_accumulatedNormalImpulse;
    m_accumulatedTangentImpulse =
        RMath::Clamp(oldTangent - m_massTangent * (m_tangent * velocity), -maxTangent, maxTangent);
    ApplyImpulse(m_normal * (m_accumulatedNormalImpulse - oldNormal) +
                 m_tangent * (m_accumulatedTangentImpulse - oldTangent));
}

} // namespace Rigid::Dynamics
