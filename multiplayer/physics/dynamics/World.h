#pragma once

#include "multiplayer/physics/collision/CollisionSystem.h"
#include "multiplayer/physics/dynamics/Arbiter.h"
#include "multiplayer/physics/dynamics/IslandManager.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace Rigid {

/// A simulation of bodies and constraints. One thread steps it; a multithreaded step borrows the collision system's
/// workers.
class World : public Support::Object {
public:
    using RigidBody = Dynamics::RigidBody;
    using Constraint = Dynamics::Constraints::Constraint;

    /// The phases of a step, as positions in DebugTimes.
    enum DebugType {
        CollisionDetect,
        BuildIslands,
        HandleArbiter,
        UpdateContacts,
        PreStep,
        DeactivateBodies,
        IntegrateForces,
        Integrate,
        PostStep,
        ClothUpdate,
        Num
    };

    /// Listeners may add and remove bodies, from any thread. The world carries that out at the end of the phase.
    struct WorldEvents {
        ConcurrentEvent<float> PreStep;
        ConcurrentEvent<float> PostStep;
        ConcurrentEvent<RigidBody&> AddedRigidBody;
        ConcurrentEvent<RigidBody&> RemovedRigidBody;
        ConcurrentEvent<Constraint&> AddedConstraint;
        ConcurrentEvent<Constraint&> RemovedConstraint;
        /// Raised under the arbiter map's lock before the first contact is added, possibly on a worker thread.
        ConcurrentEvent<RigidBody&, RigidBody&> BodiesBeginCollide;
        ConcurrentEvent<RigidBody&, RigidBody&> BodiesEndCollide;
        /// Possibly raised on a worker thread.
        ConcurrentEvent<Dynamics::Contact&> ContactCreated;
        ConcurrentEvent<RigidBody&> DeactivatedBody;
        ConcurrentEvent<RigidBody&> ActivatedBody;
    };

    explicit World(std::unique_ptr<Collision::CollisionSystem> collision);
    ~World() override;

    RVector Gravity{0, -9.81f, 0};
    bool AllowDeactivation = true;

    /// Throws for null and for a body that is there already.
    void AddBody(std::shared_ptr<RigidBody> body);
    /// Removes its constraints too. False for a body that is not there, and for a particle, which stays.
    bool RemoveBody(RigidBody& body);
    void AddConstraint(std::shared_ptr<Constraint> constraint);
    bool RemoveConstraint(Constraint& constraint);
    /// Throws when a listener calls it.
    void Clear();

    void Step(float timestep, bool multithread);
    /// Runs the fixed steps that fit into the time and carries the rest over. It gives up, and forgets the rest, once
    /// it has run more than maxSteps.
    void Step(float totalTime, bool multithread, float timestep, int maxSteps);

    /// The share of a velocity that is left after a second.
    void SetDampingFactors(float angularDamping, float linearDamping);
    /// An island falls asleep when all its bodies have stayed below both speeds for this long.
    void SetInactivityThreshold(float angularVelocity, float linearVelocity, float time);
    /// The second count is for islands of at most three bodies and constraints.
    void SetIterations(int iterations, int smallIterations);

    [[nodiscard]] WorldEvents& Events() { return m_events; }
    [[nodiscard]] Dynamics::ContactSettings& GetContactSettings() { return m_contactSettings; }
    [[nodiscard]] const Dynamics::ArbiterMap& GetArbiterMap() const { return m_arbiterMap; }
    [[nodiscard]] Collision::CollisionSystem& GetCollisionSystem() const { return *m_collisionSystem; }
    [[nodiscard]] const Collision::IslandManager& Islands() const { return m_islands; }
    [[nodiscard]] DataStructures::ReadOnlyHashset<std::shared_ptr<RigidBody>> RigidBodies() const {
        return m_rigidBodies;
    }
    [[nodiscard]] DataStructures::ReadOnlyHashset<std::shared_ptr<Constraint>> Constraints() const {
        return m_constraints;
    }
    /// The milliseconds that each phase of the last step took.
    [[nodiscard]] const std::array<double, Num>& DebugTimes() const { return m_debugTimes; }

private:
    struct BodyChange {
        std::shared_ptr<RigidBody> body;
        bool add;
    };

    /// False when the body already is where the change would put it.
    bool RequestChange(BodyChange change);
    void ApplyBodyChanges();
    void InsertBody(const std::shared_ptr<RigidBody>& body);
    void EraseBody(const std::shared_ptr<RigidBody>& body);
    void EndCollision(Dynamics::Arbiter& arbiter);
    void DropLinks();

    template <class Work>
    void RunPhase(DebugType phase, Work work);
    void UpdateArbiters();
    void OnCollisionDetected(const Collision::DetectedCollision& collision);
    Dynamics::Arbiter& FindOrCreateArbiter(RigidBody& body1, RigidBody& body2);
    void LinkNewArbiters();
    void CheckDeactivation();
    /// Adds the step to the body's time at rest, and tells whether that is long enough to sleep.
    bool HasRested(RigidBody& body) const;
    void SolveIslands(bool multithread);
    void SolveIsland(const Collision::CollisionIsland& island) const;
    void IntegrateBodies(bool multithread);
    void IntegrateBody(RigidBody& body) const;

    std::unique_ptr<Collision::CollisionSystem> m_collisionSystem;
    WorldEvents m_events;
    Dynamics::ContactSettings m_contactSettings;
    float m_inactiveAngularThresholdSq = 0.1f;
    float m_inactiveLinearThresholdSq = 0.1f;
    float m_deactivationTime = 2;
    float m_angularDamping = 0.85f;
    float m_linearDamping = 0.85f;
    int m_contactIterations = 10;
    int m_smallIterations = 4;

    Support::OrderedSet<std::shared_ptr<RigidBody>> m_rigidBodies;
    Support::OrderedSet<std::shared_ptr<Constraint>> m_constraints;
    ResourcePool<Dynamics::Contact> m_contactPool;
    ResourcePool<Dynamics::Arbiter> m_arbiterPool;
    Dynamics::ArbiterMap m_arbiterMap;
    Collision::IslandManager m_islands;

    std::vector<Dynamics::Arbiter*> m_addedArbiters;
    std::vector<Dynamics::Arbiter*> m_emptyArbiters;
    std::vector<RigidBody*> m_toggledBodies;

    /// Guards the pending changes, which wait while the world is busy with its bodies.
    std::mutex m_changesMutex;
    std::vector<BodyChange> m_pendingChanges;
    bool m_busy = false;

    float m_timestep = 0;
    float m_currentLinearDampFactor = 1;
    float m_currentAngularDampFactor = 1;
    float m_accumulatedTime = 0;
    std::array<double, Num> m_debugTimes{};
};

} // namespace Rigid
