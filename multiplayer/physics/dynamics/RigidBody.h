#pragma once

#include "multiplayer/physics/collision/IBroadphaseEntity.h"
#include "multiplayer/physics/util/IDebugDrawer.h"
#include "multiplayer/physics/util/ReadOnlyHashset.h"
#include "support/Object.h"

#include <any>
#include <atomic>
#include <memory>
#include <vector>

namespace Rigid::Dynamics {

/// How a surface rubs and bounces. Bodies may share one.
struct Material {
    float KineticFriction = 0.3f;
    float StaticFriction = 0.6f;
    float Restitution = 0;
};

/// A shape with a mass, a place and a motion. A static body never moves; a kinematic one is a static body that its
/// owner moves, so it goes on meeting scenery and waking others.
class RigidBody : public Support::Object, public Collision::IBroadphaseEntity, public IDebugDrawable {
public:
    using Shape = Collision::Shapes::Shape;
    using Constraint = Constraints::Constraint;

    enum DampingType { None = 0, Angular = 1, Linear = 2 };

    /// A particle is a point mass that never turns.
    explicit RigidBody(std::shared_ptr<Shape> shape, std::shared_ptr<Material> material = std::make_shared<Material>(),
                       bool isParticle = false);

    /// Flags of DampingType.
    int Damping = Angular | Linear;
    bool AffectedByGravity = true;
    bool AllowDeactivation = true;
    bool EnableSpeculativeContacts = false;
    /// Free for the caller.
    std::any Tag;

    [[nodiscard]] const std::shared_ptr<Shape>& GetShape() const { return m_shape; }
    /// Leaves the mass properties alone until SetMassProperties or the shape's next change.
    void SetShape(std::shared_ptr<Shape> shape);
    [[nodiscard]] const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }

    [[nodiscard]] float Mass() const { return 1 / m_inverseMass; }
    [[nodiscard]] float InverseMass() const { return m_inverseMass; }
    [[nodiscard]] const RMatrix& Inertia() const { return m_inertia; }
    [[nodiscard]] const RMatrix& InverseInertia() const { return m_invInertia; }
    [[nodiscard]] const RMatrix& InverseInertiaWorld() const { return m_invInertiaWorld; }
    /// Scales the shape's inertia to match. A later change of the shape brings its own mass back.
    void SetMass(float mass);
    /// Takes mass and inertia from the shape, now and whenever it changes.
    void SetMassProperties();
    void SetMassProperties(const RMatrix& inertia, float mass, bool setAsInverseValues);

    [[nodiscard]] const RVector& Position() const { return m_position; }
    [[nodiscard]] const RMatrix& Orientation() const { return m_orientation; }
    [[nodiscard]] const RBBox& BoundingBox() const final { return m_boundingBox; }
    [[nodiscard]] RVector ToWorld(const RVector& point) const {
        return RVector::Transform(point, m_orientation) + m_position;
    }
    [[nodiscard]] RVector ToLocal(const RVector& point) const {
        return RVector::TransposedTransform(point - m_position, m_orientation);
    }
    void SetPosition(const RVector& position) { UpdateTransform(position, m_orientation); }
    void SetOrientation(const RMatrix& orientation) { UpdateTransform(m_position, orientation); }
    /// Places the body without touching its velocities.
    void UpdateTransform(const RVector& position, const RMatrix& orientation);
    /// Recomputes the box and the world inertia.
    void Update();

    [[nodiscard]] const RVector& LinearVelocity() const { return m_linearVelocity; }
    [[nodiscard]] const RVector& AngularVelocity() const { return m_angularVelocity; }
    /// These four throw for a static body. None of them wakes a sleeping one.
    void SetLinearVelocity(const RVector& velocity);
    void SetAngularVelocity(const RVector& velocity);
    void ApplyImpulse(const RVector& impulse) { ApplyImpulse(impulse, RVector::Zero); }
    void ApplyImpulse(const RVector& impulse, const RVector& relativePosition);

    /// Forces and torques last for one step.
    [[nodiscard]] const RVector& Force() const { return m_force; }
    [[nodiscard]] const RVector& Torque() const { return m_torque; }
    void SetForce(const RVector& force) { m_force = force; }
    void AddForce(const RVector& force) { m_force += force; }
    /// The position is in world space.
    void AddForce(const RVector& force, const RVector& position);
    void AddTorque(const RVector& torque) { m_torque += torque; }

    [[nodiscard]] bool IsActive() const { return m_isActive; }
    [[nodiscard]] bool IsStatic() const { return m_isStatic; }
    [[nodiscard]] bool IsKinematic() const { return m_isKinematic; }
    [[nodiscard]] bool IsParticle() const { return m_isParticle; }
    [[nodiscard]] bool IsStaticOrInactive() const final { return !m_isActive || m_isStatic; }
    [[nodiscard]] bool IsStaticNonKinematicOrInactive() const final { return !m_isActive || IsStaticNonKinematic(); }
    [[nodiscard]] bool IsStaticNonKinematic() const final { return m_isStatic && !m_isKinematic; }
    /// True between a listener's RemoveBody and the point of the step at which the world carries it out.
    [[nodiscard]] bool IsLeavingWorld() const { return m_isLeavingWorld; }
    void SetIsActive(bool active);
    void SetIsStatic(bool isStatic);
    /// True also makes the body static and frees it of gravity. False undoes neither.
    void SetIsKinematic(bool kinematic);
    void SetIsParticle(bool particle);

    [[nodiscard]] int LayerIndex() const final { return m_layerIndex; }
    void SetLayerIndex(int layer) final { m_layerIndex = layer; }

    /// Stretches the box over the motion of the coming step, for speculative contacts.
    void SweptExpandBoundingBox(float timestep);
    [[nodiscard]] const RVector& SweptDirection() const { return m_sweptDirection; }

    /// Null for scenery and for a body that has never touched anything.
    [[nodiscard]] Collision::CollisionIsland* GetCollisionIsland() const { return m_island; }
    [[nodiscard]] DataStructures::ReadOnlyHashset<Arbiter*> Arbiters() const { return m_arbiters; }
    [[nodiscard]] DataStructures::ReadOnlyHashset<Constraint*> Constraints() const { return m_constraints; }

    virtual void PreStep(float /*timestep*/) {}
    virtual void PostStep(float /*timestep*/) {}

    [[nodiscard]] bool EnableDebugDraw() const { return m_enableDebugDraw; }
    void SetEnableDebugDraw(bool enable);
    void DebugDraw(IDebugDrawer& drawer) const override;

    [[nodiscard]] int GetHashCode() const { return m_hashCode; }
    /// A body sorts before those that were created earlier.
    [[nodiscard]] int CompareTo(const RigidBody& other) const {
        return (other.m_instance > m_instance) - (other.m_instance < m_instance);
    }

    /// For solvers: changes the velocities without any check. The angular impulse is about the body's position.
    void AddMomentum(const RVector& linear, const RVector& angular) {
        m_linearVelocity += linear * m_inverseMass;
        m_angularVelocity += RVector::Transform(angular, m_invInertiaWorld);
    }
    /// The velocity of the point at this offset from the position.
    [[nodiscard]] RVector VelocityAt(const RVector& offset) const {
        return m_linearVelocity + m_angularVelocity % offset;
    }

private:
    friend class Rigid::World;
    friend class Collision::CollisionIsland;
    friend class Collision::IslandManager;

    void OnShapeUpdated();
    void SetInertia(const RMatrix& inertia);
    void UpdateWorldInertia();
    void UpdateHull();
    void SetMobility(bool isStatic, bool isKinematic);
    void RequireMovable(const char* message) const;

    void IntegrateForces(const RVector& gravity, float timestep);
    void IntegrateMotion(float timestep, float linearDampFactor, float angularDampFactor);

    // What the solver reads in every iteration comes first, to share cache lines.
    RVector m_linearVelocity;
    RVector m_angularVelocity;
    float m_inverseMass = 1;
    RMatrix m_invInertiaWorld;

    RVector m_position;
    RMatrix m_orientation = RMatrix::Identity;
    RBBox m_boundingBox;
    bool m_isActive = true;
    bool m_isStatic = false;
    bool m_isKinematic = false;
    bool m_isParticle;
    bool m_useShapeMassProperties = true;
    bool m_enableDebugDraw = false;
    std::atomic<bool> m_isLeavingWorld = false;
    int m_layerIndex = 0;
    const int m_instance;
    const int m_hashCode;

    RMatrix m_inertia;
    RMatrix m_invInertia;
    RVector m_force;
    RVector m_torque;
    RVector m_sweptDirection;
    /// Seconds spent at rest; infinite while asleep.
    float m_inactiveTime = 0;
    std::shared_ptr<Shape> m_shape;
    std::shared_ptr<Material> m_material;
    std::vector<RVector> m_hullPoints;

    /// Set while the body has an island, an arbiter or a constraint.
    Collision::IslandManager* m_islandManager = nullptr;
    Collision::CollisionIsland* m_island = nullptr;
    /// One entry for each arbiter or constraint between this body and another movable one.
    std::vector<RigidBody*> m_connections;
    Support::OrderedSet<Arbiter*> m_arbiters;
    Support::OrderedSet<Constraint*> m_constraints;
    int m_marker = 0;
};

} // namespace Rigid::Dynamics
