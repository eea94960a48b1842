#pragma once

#include "multiplayer/physics/Rigid.h"
#include "multiplayer/physics/util/ReadOnlyHashset.h"
#include "multiplayer/physics/util/ResourcePool.h"

#include <vector>

namespace Rigid::Collision {

using Dynamics::Arbiter;
using Dynamics::RigidBody;
using Dynamics::Constraints::Constraint;

/// Movable bodies that are linked by contacts or constraints. An island is solved on its own, and sleeps as a whole.
class CollisionIsland {
public:
    [[nodiscard]] DataStructures::ReadOnlyHashset<RigidBody*> Bodies() const { return m_bodies; }
    [[nodiscard]] DataStructures::ReadOnlyHashset<Arbiter*> Arbiters() const { return m_arbiters; }
    [[nodiscard]] DataStructures::ReadOnlyHashset<Constraint*> Constraints() const { return m_constraints; }

    /// Goes by the first body; after each step all agree.
    [[nodiscard]] bool IsActive() const;
    void SetStatus(bool active);

private:
    friend class IslandManager;

    Support::OrderedSet<RigidBody*> m_bodies;
    Support::OrderedSet<Arbiter*> m_arbiters;
    Support::OrderedSet<Constraint*> m_constraints;
};

/// Merges and splits islands as links come and go. Scenery belongs to no island, or everything on a floor would be one.
class IslandManager {
public:
    [[nodiscard]] auto begin() const { return m_islands.begin(); }
    [[nodiscard]] auto end() const { return m_islands.end(); }
    [[nodiscard]] int Count() const { return static_cast<int>(m_islands.size()); }
    [[nodiscard]] CollisionIsland& operator[](int index) const { return *m_islands.at(index); }

    void ArbiterCreated(Arbiter& arbiter) { Link(arbiter); }
    void ArbiterRemoved(Arbiter& arbiter) { Unlink(arbiter); }
    void ConstraintCreated(Constraint& constraint) { Link(constraint); }
    void ConstraintRemoved(Constraint& constraint) { Unlink(constraint); }

    /// Runs a change that turns the body into scenery or back, and then links the body up as what it has become.
    template <class Change>
    void Relink(RigidBody& body, Change change) {
        UnlinkBody(body);
        change();
        RelinkBody();
    }

    /// Takes the body's arbiters, constraints and island from it.
    void RemoveBody(RigidBody& body);
    /// Forgets all islands without splitting any. The caller then calls Forget for each body.
    void RemoveAll();
    static void Forget(RigidBody& body);

private:
    /// A breadth-first search whose list of visited bodies is also its queue.
    struct Search {
        int marker;
        std::vector<RigidBody*> visited;
        std::size_t next = 0;

        void Start(RigidBody& body);
        [[nodiscard]] bool IsExhausted() const { return next == visited.size(); }
        /// False when it ran into the other search.
        bool Advance();
        void Unmark();
    };

    template <class Holder>
    static auto& LinksOf(Holder& holder, const Arbiter&) {
        return holder.m_arbiters;
    }
    template <class Holder>
    static auto& LinksOf(Holder& holder, const Constraint&) {
        return holder.m_constraints;
    }
    template <class Edge>
    void Link(Edge& edge);
    template <class Edge>
    void Unlink(Edge& edge);

    /// Remembers the links that it cuts, for RelinkBody.
    void UnlinkBody(RigidBody& body);
    void RelinkBody();

    void Connect(RigidBody* body1, RigidBody* body2);
    void Disconnect(RigidBody* body1, RigidBody* body2);
    void Merge(RigidBody& body1, RigidBody& body2);
    void Split(RigidBody& body1, RigidBody& body2);
    static void MoveBody(RigidBody& body, CollisionIsland& to);

    CollisionIsland& CreateIsland();
    void DiscardIsland(CollisionIsland& island);

    ResourcePool<CollisionIsland> m_pool;
    std::vector<CollisionIsland*> m_islands;
    Search m_left{1};
    Search m_right{2};
    std::vector<Arbiter*> m_unlinkedArbiters;
    std::vector<Constraint*> m_unlinkedConstraints;
};

} // namespace Rigid::Collision
