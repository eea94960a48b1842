/*
 * Runs a world of bodies through time steps and manages the links between them. A step first
 * refreshes or ends known arbiters, then lets detection add contacts through OnCollisionDetected,
 * links new arbiters to islands, decides who sleeps, and only then applies forces, solves the
 * islands and moves the bodies. While a phase or a body change is under way m_busy is set, and
 * requests to add or remove bodies wait in m_pendingChanges. Constraints are not queued: they join
 * or leave the islands at once.
 */
#include "multiplayer/physics/dynamics/World.h"

#include "multiplayer/physics/dynamics/Constraints.h"
#include "support/Algorithms.h"
#include "support/Exceptions.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ranges>

namespace Rigid {

using Collision::CollisionIsland;
using Collision::IslandManager;
using Dynamics::Arbiter;
using Dynamics::Contact;

namespace {

template <class Exception = Support::ArgumentException>
void Require(bool condition, std::string_view message, std::string_view parameter) {
    if (!condition) {
        throw Exception(fmt::format("{} (Parameter '{}')", message, parameter));
    }
}

/// Null for an object that no shared pointer owns, which therefore is in no world.
template <class T>
std::shared_ptr<T> SharedOrNull(T& object) {
    return std::static_pointer_cast<T>(object.weak_from_this().lock());
}

// A missing body doesn't count as asleep, so a constraint with just one body is not skipped.
bool BothAsleep(const World::Constraint& constraint) {
    const auto asleep = [](const World::RigidBody* body) { return body != nullptr && !body->IsActive(); };
    return asleep(constraint.Body1()) && asleep(constraint.Body2());
}

template <class Visit>
void ForEachRule(const CollisionIsland& island, Visit visit) {
    for (const Arbiter* arbiter : island.Arbiters()) {
        for (Contact* contact : arbiter->ContactList()) {
            visit(*contact);
        }
    }
    for (World::Constraint* constraint : island.Constraints()) {
        if (!BothAsleep(*constraint)) {
            visit(*constraint);
        }
    }
}

// A queued task is left for the caller's Execute, so whatever it captured must live until then.
template <class Task>
void RunOrQueue(ThreadManager& threads, bool multithread, Task task) {
    if (multithread) {
        threads.AddTask(task);
    } else {
        task();
    }
}

} // namespace

World::World(std::unique_ptr<Collision::CollisionSystem> collision) : m_collisionSystem(std::move(collision)) {
    // Tests the member, because the parameter has been moved from and is null by now.
    Require<Support::ArgumentNullException>(m_collisionSystem != nullptr, "The CollisionSystem can't be null.",
                                            "collision");
    m_collisionSystem->CollisionDetected.Add(this, &World::OnCollisionDetected);
}

World::~World() {
    DropLinks();
}

void World::SetDampingFactors(float angularDamping, float linearDamping) {
    Require(angularDamping >= 0 && angularDamping <= 1, "Angular damping factor has to be between 0.0 and 1.0",
            "angularDamping");
    Require(linearDamping >= 0 && linearDamping <= 1, "Linear damping factor has to be between 0.0 and 1.0",
            "linearDamping");
    m_angularDamping = angularDamping;
    m_linearDamping = linearDamping;
}

void World::SetInactivityThreshold(float angularVelocity, float linearVelocity, float time) {
    Require(angularVelocity >= 0, "Angular velocity threshold has to be larger than zero", "angularVelocity");
    Require(linearVelocity >= 0, "Linear velocity threshold has to be larger than zero", "linearVelocity");
    Require(time >= 0, "Deactivation time threshold has to be larger than zero", "time");
    // Squared once here so that HasRested needs no square root. A threshold of 0 is accepted, but
    // as HasRested compares with <, no body then counts as resting.
    m_inactiveAngularThresholdSq = angularVelocity * angularVelocity;
    m_inactiveLinearThresholdSq = linearVelocity * linearVelocity;
    m_deactivationTime = time;
}

void World::SetIterations(int iterations, int smallIterations) {
    constexpr std::string_view message = "The number of collision iterations has to be larger than zero";
    Require(iterations >= 1, message, "iterations");
    Require(smallIterations >= 1, message, "smallIterations");
    m_contactIterations = iterations;
    m_smallIterations = smallIterations;
}

void World::AddBody(std::shared_ptr<RigidBody> body) {
    Require<Support::ArgumentNullException>(body != nullptr, "body can't be null.", "body");
    Require(RequestChange({std::move(body), true}), "The body was already added to the world.", "body");
}

bool World::RemoveBody(RigidBody& body) {
    return !body.IsParticle() && RequestChange({SharedOrNull(body), false});
}

bool World::RequestChange(BodyChange change) {
    {
        const std::lock_guard lock(m_changesMutex);
        bool present = m_rigidBodies.Contains(change.body);
        // The queue is replayed over the present state, and the last request for a body wins. If a
        // body in the world has a removal pending, present ends as false: a second removal is
        // refused, while adding it again is accepted. The null that RemoveBody passes for an
        // unowned body is refused below, before anything dereferences it.
        for (const BodyChange& pending : m_pendingChanges) {
            present = pending.body == change.body ? pending.add : present;
        }
        if (present == change.add) {
            return false;
        }
        if (!change.add) {
            change.body->m_isLeavingWorld = true;
        }
        m_pendingChanges.push_back(std::move(change));
    }
    // A request made during a phase or by a listener of a body change stays queued for
    // ApplyBodyChanges to pick up.
    if (!m_busy) {
        ApplyBodyChanges();
    }
    return true;
}

void World::ApplyBodyChanges() {
    m_busy = true;
    const Support::ScopeExit done([this] { m_busy = false; });
    // The listeners of one change may ask for more, and to them it counts as made from the start.
    while (!m_pendingChanges.empty()) {
        // A copy, since listeners may append to the queue, and to keep the body alive after the
        // world has let go of it.
        const BodyChange change = m_pendingChanges.front();
        // Runs even if a listener throws, so a failed change isn't tried again.
        const Support::ScopeExit made([this] { m_pendingChanges.erase(m_pendingChanges.begin()); });
        if (change.add) {
            InsertBody(change.body);
        } else {
            EraseBody(change.body);
        }
    }
}

void World::InsertBody(const std::shared_ptr<RigidBody>& body) {
    // Raised before the body is registered anywhere, so if a listener throws, the body stays out
    // of the world.
    m_events.AddedRigidBody.Raise(*body);
    m_collisionSystem->AddEntity(*body);
    m_rigidBodies.Add(body);
}

void World::EraseBody(const std::shared_ptr<RigidBody>& body) {
    // Changes may be applied between detection and BuildIslands. Linking first puts the newest
    // arbiters among the body's own, so that the loop below ends them and m_addedArbiters keeps no
    // pointer to one that went back to the pool.
    LinkNewArbiters();
    while (!body->m_arbiters.empty()) {
        EndCollision(**body->m_arbiters.begin());
    }
    while (!body->m_constraints.empty()) {
        RemoveConstraint(**body->m_constraints.begin());
    }
    m_collisionSystem->RemoveEntity(*body);
    m_islands.RemoveBody(*body);
    m_rigidBodies.Remove(body);
    body->m_isLeavingWorld = false;
    m_events.RemovedRigidBody.Raise(*body);
}

void World::EndCollision(Arbiter& arbiter) {
    arbiter.Invalidate();
    m_arbiterMap.Remove(arbiter);
    m_islands.ArbiterRemoved(arbiter);
    m_arbiterPool.GiveBack(arbiter);
    m_events.BodiesEndCollide.Raise(*arbiter.Body1(), *arbiter.Body2());
}

void World::AddConstraint(std::shared_ptr<Constraint> constraint) {
    Require<Support::ArgumentNullException>(constraint != nullptr, "constraint can't be null.", "constraint");
    Require(m_constraints.Add(constraint), "The constraint was already added to the world.", "constraint");
    m_islands.ConstraintCreated(*constraint);
    m_events.AddedConstraint.Raise(*constraint);
}

bool World::RemoveConstraint(Constraint& constraint) {
    // The world may hold the last reference, and the constraint is still needed for the islands
    // and the event after it is taken out.
    const std::shared_ptr<Constraint> keptAlive = SharedOrNull(constraint);
    if (!m_constraints.Remove(keptAlive)) {
        return false;
    }
    m_islands.ConstraintRemoved(constraint);
    // A body that is not in the world may die with its last constraint, and must not stay behind on an island.
    for (RigidBody* body : {constraint.Body1(), constraint.Body2()}) {
        if (body != nullptr && body->m_constraints.empty() && !m_rigidBodies.Contains(SharedOrNull(*body))) {
            m_islands.RemoveBody(*body);
        }
    }
    m_events.RemovedConstraint.Raise(constraint);
    return true;
}

void World::Clear() {
    if (m_busy) {
        throw Support::InvalidOperationException("The world can't be cleared while it is working on its bodies.");
    }
    DropLinks();
    // The lists are taken out before the listeners run, so these see an empty world and can add to
    // it without disturbing the loops. DropLinks has to come first, as it walks both lists.
    const auto bodies = std::exchange(m_rigidBodies, {});
    const auto constraints = std::exchange(m_constraints, {});
    for (const auto& body : bodies) {
        m_collisionSystem->RemoveEntity(*body);
    }
    for (const auto& body : bodies) {
        m_events.RemovedRigidBody.Raise(*body);
    }
    for (const auto& constraint : constraints) {
        m_events.RemovedConstraint.Raise(*constraint);
    }
}

/// Ends all collisions and islands without telling anybody, and leaves the bodies fit for another world.
void World::DropLinks() {
    for (Arbiter* arbiter : m_arbiterMap.Arbiters()) {
        arbiter->Invalidate();
        m_arbiterPool.GiveBack(*arbiter);
    }
    m_arbiterMap.Clear();
    m_addedArbiters.clear();
    m_islands.RemoveAll();
    for (const auto& body : m_rigidBodies) {
        IslandManager::Forget(*body);
    }
    // A constraint may tie bodies that were not added to the world, and these need their links
    // dropped too.
    for (const auto& constraint : m_constraints) {
        for (RigidBody* body : {constraint->Body1(), constraint->Body2()}) {
            if (body != nullptr) {
                IslandManager::Forget(*body);
            }
        }
    }
}

template <class Work>
void World::RunPhase(DebugType phase, Work work) {
    const auto start = std::chrono::steady_clock::now();
    {
        m_busy = true;
        const Support::ScopeExit done([this] { m_busy = false; });
        work();
    }
    // m_busy is down again here, and changes asked for during the phase are made before the next
    // one starts. Their time counts towards this phase. If the work throws, they stay queued.
    ApplyBodyChanges();
    m_debugTimes[phase] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void World::Step(float timestep, bool multithread) {
    if (timestep == 0) {
        return;
    }
    Require(timestep > 0, "The timestep can't be negative.", "timestep");
    m_timestep = timestep;
    // The factor is the share of velocity left after one unit of time, so damping doesn't depend
    // on the step size: with 0.81 and a timestep of 0.5 each step keeps 0.9, and two steps keep
    // 0.81.
    m_currentAngularDampFactor = static_cast<float>(std::pow(double{m_angularDamping}, double{timestep}));
    m_currentLinearDampFactor = static_cast<float>(std::pow(double{m_linearDamping}, double{timestep}));

    RunPhase(PreStep, [&] {
        m_events.PreStep.Raise(timestep);
        for (const auto& body : m_rigidBodies) {
            body->PreStep(timestep);
        }
    });
    RunPhase(UpdateContacts, [&] { UpdateArbiters(); });
    RunPhase(CollisionDetect, [&] { m_collisionSystem->Detect(multithread); });
    RunPhase(BuildIslands, [&] { LinkNewArbiters(); });
    // Sleep is settled before forces are applied, so a body woken here can take up gravity in this
    // same step and one put to sleep gets none.
    RunPhase(DeactivateBodies, [&] { CheckDeactivation(); });
    RunPhase(IntegrateForces, [&] {
        for (const auto& body : m_rigidBodies) {
            body->IntegrateForces(Gravity, timestep);
        }
    });
    RunPhase(HandleArbiter, [&] { SolveIslands(multithread); });
    RunPhase(Integrate, [&] { IntegrateBodies(multithread); });
    RunPhase(PostStep, [&] {
        for (const auto& body : m_rigidBodies) {
            body->PostStep(timestep);
        }
        m_events.PostStep.Raise(timestep);
    });
}

void World::Step(float totalTime, bool multithread, float timestep, int maxSteps) {
    Require(timestep >= 0, "The timestep can't be negative.", "timestep");
    m_accumulatedTime += totalTime;
    // With a timestep of 0.25 and 0.6 gathered, two steps run and about 0.1 waits for the next
    // call.
    for (int steps = 1; m_accumulatedTime > timestep; ++steps) {
        Step(timestep, multithread);
        m_accumulatedTime -= timestep;
        if (steps > maxSteps) {
            m_accumulatedTime = 0;
        }
    }
}

/// An arbiter outlives its last contact by one step, so that the detection in between can refill it.
void World::UpdateArbiters() {
    LinkNewArbiters(); // Finds any only after a listener's exception cut the last step short.
    m_emptyArbiters.clear();
    for (Arbiter* arbiter : m_arbiterMap.Arbiters()) {
        // Tested before UpdateContacts, so an arbiter emptied by that call gets one more
        // detection. The empty ones are gathered first, because EndCollision takes them out of the
        // map that is being walked.
        if (arbiter->ContactList().empty()) {
            m_emptyArbiters.push_back(arbiter);
        }
        arbiter->UpdateContacts();
    }
    for (Arbiter* arbiter : std::views::reverse(m_emptyArbiters)) {
        EndCollision(*arbiter);
    }
}

void World::OnCollisionDetected(const Collision::DetectedCollision& collision) {
    const auto& [body1, body2, point1, point2, normal, penetration] = collision;
    Arbiter& arbiter = FindOrCreateArbiter(body1, body2);
    // The arbiter may have been made with the bodies in the other order. A reported normal of (0,
    // 1, 0) is passed on as (0, -1, 0) when the order matches; when it doesn't, the points swap
    // and the normal stays as reported.
    Contact* created = arbiter.Body1() == &body1
                           ? arbiter.AddContact(point1, point2, -normal, penetration, m_contactSettings)
                           : arbiter.AddContact(point2, point1, normal, penetration, m_contactSettings);
    if (created != nullptr) {
        m_events.ContactCreated.Raise(*created);
    }
}

Arbiter& World::FindOrCreateArbiter(RigidBody& body1, RigidBody& body2) {
    // Held over search and insertion, so that two detection threads reporting the same pair can't
    // make two arbiters. The BodiesBeginCollide listeners run under it too.
    const auto lock = m_arbiterMap.Lock();
    if (Arbiter* known = m_arbiterMap.LookUpArbiter(body1, body2)) {
        return *known;
    }
    Arbiter& arbiter = m_arbiterPool.GetNew();
    arbiter.Initialize(body1, body2, m_contactPool);
    m_arbiterMap.Add(arbiter);
    m_addedArbiters.push_back(&arbiter);
    m_events.BodiesBeginCollide.Raise(body1, body2);
    return arbiter;
}

void World::LinkNewArbiters() {
    for (Arbiter* arbiter : m_addedArbiters) {
        m_islands.ArbiterCreated(*arbiter);
    }
    m_addedArbiters.clear();
}

void World::CheckDeactivation() {
    m_toggledBodies.clear();
    for (const CollisionIsland* island : m_islands) {
        bool deactivate = AllowDeactivation;
        for (RigidBody* body : island->Bodies()) {
            // HasRested stands before deactivate in the chain so that it updates the timer of each
            // body, even after a restless one was found. One such body keeps the whole island
            // awake.
            deactivate = AllowDeactivation && HasRested(*body) && deactivate;
        }
        for (RigidBody* body : island->Bodies()) {
            // True when the state has to flip: awake but due to sleep, or asleep but due to wake.
            if (body->IsActive() == deactivate) {
                body->SetIsActive(!deactivate);
                m_toggledBodies.push_back(body);
            }
        }
    }
    // Listeners come last, because what they do may change the islands.
    for (RigidBody* body : m_toggledBodies) {
        (body->IsActive() ? m_events.ActivatedBody : m_events.DeactivatedBody).Raise(*body);
    }
}

bool World::HasRested(RigidBody& body) const {
    const bool resting = body.AllowDeactivation &&
                         body.AngularVelocity().LengthSquared() < m_inactiveAngularThresholdSq &&
                         body.LinearVelocity().LengthSquared() < m_inactiveLinearThresholdSq;
    // One fast step starts the count anew. With a deactivation time of 0.5 and steps of 0.25, the
    // second quiet step in a row is enough.
    body.m_inactiveTime = resting ? body.m_inactiveTime + m_timestep : 0;
    return resting && body.m_inactiveTime >= m_deactivationTime;
}

void World::SolveIslands(bool multithread) {
    ThreadManager& threads = m_collisionSystem->GetThreadManager();
    for (const CollisionIsland* island : m_islands) {
        if (island->IsActive()) {
            // A body points to one island at most, so each island can be a task of its own. The
            // pointer is captured by value, as the loop variable is gone by the time Execute is
            // called.
            RunOrQueue(threads, multithread, [this, island] { SolveIsland(*island); });
        }
    }
    threads.Execute();
}

void World::SolveIsland(const CollisionIsland& island) const {
    // Two bodies with one constraint make 3 and count as small; a third body makes 4 and brings
    // the full number of iterations.
    const bool isSmall = island.Bodies().Count() + island.Constraints().Count() <= 3;
    ForEachRule(island, [this](auto& rule) { rule.PrepareForIteration(m_timestep); });
    for (int iteration = isSmall ? m_smallIterations : m_contactIterations; iteration > 0; --iteration) {
        ForEachRule(island, [](auto& rule) { rule.Iterate(); });
    }
}

void World::IntegrateBodies(bool multithread) {
    ThreadManager& threads = m_collisionSystem->GetThreadManager();
    for (const auto& body : m_rigidBodies) {
        if (!body->IsStaticOrInactive()) {
            // The reference points into m_rigidBodies, which stays unchanged until Execute because
            // body changes wait while m_busy is set.
            RunOrQueue(threads, multithread, [this, &body] { IntegrateBody(*body); });
        }
    }
    threads.Execute();
}

void World::IntegrateBody(RigidBody& body) const {
    body.IntegrateMotion(m_timestep, m_currentLinearDampFactor, m_currentAngularDampFactor);
    if (m_collisionSystem->EnableSpeculativeContacts || body.EnableSpeculativeContacts) {
        // Has to follow IntegrateMotion, whose Update builds the box afresh and would wipe out the
        // stretch.
        body.SweptExpandBoundingBox(m_timestep);
    }
}

} // namespace Rigid
