#pragma once

#include "multiplayer/physics/dynamics/IConstraint.h"

#include <limits>

namespace Rigid::Dynamics {

/// How a world treats all of its contacts.
struct ContactSettings {
    enum class MaterialCoefficientMixingType { TakeMaximum, TakeMinimum, UseAverage };

    /// The highest speed at which overlapping bodies are pushed apart.
    float MaximumBias = 10;
    /// The share of the overlap that one step removes.
    float BiasFactor = 0.25f;
    /// Slower contacts are not worth solving.
    float MinimumVelocity = 0.001f;
    float AllowedPenetration = 0.01f;
    /// The gap at which a contact is dropped.
    float BreakThreshold = 0.01f;
    MaterialCoefficientMixingType MaterialCoefficientMixing = MaterialCoefficientMixingType::UseAverage;
};

/// One point at which two bodies touch, with the impulses that held them apart in the last step.
class Contact final : public IConstraint {
public:
    enum class RigidBodyIndex { RigidBody1, RigidBody2 };

    /// Mixed from the two materials when the contact is new.
    float Restitution = 0;
    float StaticFriction = 0;
    float DynamicFriction = 0;

    /// A contact that is not new keeps its impulses and its coefficients.
    void Initialize(RigidBody& body1, RigidBody& body2, const RVector& point1, const RVector& point2,
                    const RVector& normal, float penetration, bool newContact, const ContactSettings& settings);

    /// Carries the two points along with their bodies.
    void UpdatePosition();
    /// Whether the points have parted or slid too far for the contact to mean anything.
    [[nodiscard]] bool IsBroken() const;

    void PrepareForIteration(float timestep) override;
    void Iterate() override;

    /// Pushes the second body along the impulse and the first against it.
    void ApplyImpulse(const RVector& impulse);
    /// The velocity of the second point as seen from the first.
    [[nodiscard]] RVector CalculateRelativeVelocity() const;
    /// Makes the body immovable as far as this contact goes.
    void TreatBodyAsStatic(RigidBodyIndex index);

    [[nodiscard]] RigidBody* Body1() const override { return m_side1.body; }
    [[nodiscard]] RigidBody* Body2() const override { return m_side2.body; }
    [[nodiscard]] const RVector& Position1() const { return m_side1.worldPoint; }
    [[nodiscard]] const RVector& Position2() const { return m_side2.worldPoint; }
    /// The first point's offset from its body's position when it was last reported.
    [[nodiscard]] const RVector& RelativePos1() const { return m_side1.arm; }
    /// From the first body towards the second.
    [[nodiscard]] const RVector& Normal() const { return m_normal; }
    [[nodiscard]] const RVector& Tangent() const { return m_tangent; }
    [[nodiscard]] float Penetration() const { return m_penetration; }
    [[nodiscard]] float AppliedNormalImpulse() const { return m_accumulatedNormalImpulse; }
    [[nodiscard]] float AppliedTangentImpulse() const { return m_accumulatedTangentImpulse; }

private:
    struct Side {
        RigidBody* body = nullptr;
        RVector arm;
        RVector localPoint;
        RVector worldPoint;
        bool treatAsStatic = false;

        void Attach(RigidBody& owner, const RVector& point);
        [[nodiscard]] bool IsMovable() const;
        [[nodiscard]] float InverseMassAlong(const RVector& direction) const;
        void Push(const RVector& impulse) const;
    };

    void MixMaterials();
    [[nodiscard]] float EffectiveMass(const RVector& direction) const;
    void ChooseSeparationSpeed(float normalVelocity, float timestep);

    const ContactSettings* m_settings = nullptr;
    Side m_side1;
    Side m_side2;
    RVector m_normal;
    RVector m_tangent;
    float m_penetration = 0;
    float m_accumulatedNormalImpulse = 0;
    float m_accumulatedTangentImpulse = 0;
    float m_friction = 0;
    float m_massNormal = 0;
    float m_massTangent = 0;
    float m_restitutionBias = 0;
    float m_speculativeVelocity = 0;
    /// The bounce that a speculative contact owes for the step in which the bodies really meet.
    float m_lostSpeculativeBounce = 0;
    /// Infinite at first, which scales the impulses of a step that never was to zero.
    float m_lastTimeStep = std::numeric_limits<float>::infinity();
    bool m_newContact = false;
};

} // namespace Rigid::Dynamics
