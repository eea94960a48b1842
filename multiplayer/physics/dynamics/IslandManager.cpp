/*
 * Keeps movable bodies grouped into islands by treating arbiters and constraints as edges of a
 * graph. Adding an edge merges the islands of its two ends, and removing one searches from both
 * ends to see whether the island has fallen apart. Each movable body lists its neighbours in
 * m_connections, which the searches walk, while bodies and islands both hold sets of the edges
 * themselves. MoveBody keeps these in step when a body changes islands. The searches mark bodies
 * through m_marker, which must be zero again between splits.
 */
#include "multiplayer/physics/dynamics/IslandManager.h"

#include "multiplayer/physics/dynamics/Arbiter.h"
#include "multiplayer/physics/dynamics/Constraints.h"
#include "support/Algorithms.h"

namespace Rigid::Collision {
namespace {

bool IsMovable(const RigidBody* body) {
    return body != nullptr && !body->IsStaticNonKinematic();
}

/// Null for a link between pieces of scenery.
CollisionIsland* IslandOf(const RigidBody* body1, const RigidBody* body2) {
    // Two linked movable bodies share an island, so either end would give the same answer.
    return IsMovable(body1) ? body1->GetCollisionIsland() : IsMovable(body2) ? body2->GetCollisionIsland() : nullptr;
}

} // namespace

bool CollisionIsland::IsActive() const {
    return !m_bodies.empty() && (*m_bodies.begin())->IsActive();
}

void CollisionIsland::SetStatus(bool active) {
    for (RigidBody* body : m_bodies) {
        body->SetIsActive(active);
        if (active) {
            body->m_inactiveTime = 0;
        }
    }
}

template <class Edge>
void IslandManager::Link(Edge& edge) {
    // Must come first: it creates or merges the islands, so that the edge is then filed under the
    // one that remains.
    Connect(edge.Body1(), edge.Body2());
    for (RigidBody* body : {edge.Body1(), edge.Body2()}) {
        if (body != nullptr) {
            body->m_islandManager = this;
            LinksOf(*body, edge).Add(&edge);
        }
    }
    if (CollisionIsland* island = IslandOf(edge.Body1(), edge.Body2())) {
        LinksOf(*island, edge).Add(&edge);
    }
}

// Undoes Link in the opposite order. The edge leaves the bodies and the island before Disconnect,
// because a split carries along every link that a moved body still lists.
template <class Edge>
void IslandManager::Unlink(Edge& edge) {
    for (RigidBody* body : {edge.Body1(), edge.Body2()}) {
        if (body != nullptr) {
            LinksOf(*body, edge).Remove(&edge);
        }
    }
    if (CollisionIsland* island = IslandOf(edge.Body1(), edge.Body2())) {
        LinksOf(*island, edge).Remove(&edge);
    }
    Disconnect(edge.Body1(), edge.Body2());
}

// The header calls these templates from inline functions but their bodies are here, so both edge
// types are instantiated for other source files to link against.
template void IslandManager::Link(Arbiter&);
template void IslandManager::Link(Constraint&);
template void IslandManager::Unlink(Arbiter&);
template void IslandManager::Unlink(Constraint&);

void IslandManager::UnlinkBody(RigidBody& body) {
    // Copies are needed because Unlink removes entries from the very sets that would be looped
    // over. They also serve RelinkBody, so no other body may be unlinked in between.
    m_unlinkedArbiters.assign(body.m_arbiters.begin(), body.m_arbiters.end());
    m_unlinkedConstraints.assign(body.m_constraints.begin(), body.m_constraints.end());
    for (Arbiter* arbiter : m_unlinkedArbiters) {
        Unlink(*arbiter);
    }
    for (Constraint* constraint : m_unlinkedConstraints) {
        Unlink(*constraint);
    }
    // With all its links gone, the body is alone on its island.
    if (CollisionIsland* island = std::exchange(body.m_island, nullptr)) {
        DiscardIsland(*island);
    }
}

void IslandManager::RelinkBody() {
    for (Arbiter* arbiter : m_unlinkedArbiters) {
        Link(*arbiter);
    }
    for (Constraint* constraint : m_unlinkedConstraints) {
        Link(*constraint);
    }
}

void IslandManager::RemoveBody(RigidBody& body) {
    UnlinkBody(body);
    Forget(body);
}

// The bodies still point at the returned islands until Forget clears them.
void IslandManager::RemoveAll() {
    while (!m_islands.empty()) {
        DiscardIsland(*m_islands.back());
    }
}

void IslandManager::Forget(RigidBody& body) {
    body.m_islandManager = nullptr;
    body.m_island = nullptr;
    body.m_connections.clear();
    body.m_arbiters.Clear();
    body.m_constraints.Clear();
}

void IslandManager::Connect(RigidBody* body1, RigidBody* body2) {
    if (IsMovable(body1) && IsMovable(body2)) {
        Merge(*body1, *body2);
        // One entry is added per link, duplicates included. Two links between the same pair give
        // two entries, and losing one link leaves the bodies neighbours.
        body1->m_connections.push_back(body2);
        body2->m_connections.push_back(body1);
        return;
    }
    // Scenery joins nothing together, but the movable end needs an island to hold the link.
    for (RigidBody* body : {body1, body2}) {
        if (IsMovable(body) && body->m_island == nullptr) {
            MoveBody(*body, CreateIsland());
        }
    }
}

void IslandManager::Disconnect(RigidBody* body1, RigidBody* body2) {
    if (IsMovable(body1) && IsMovable(body2)) {
        // The entries go before the search, which would otherwise walk across the link that was
        // just lost.
        Support::RemoveFirst(body1->m_connections, body2);
        Support::RemoveFirst(body2->m_connections, body1);
        Split(*body1, *body2);
    }
}

void IslandManager::Merge(RigidBody& body1, RigidBody& body2) {
    CollisionIsland* smaller = body1.m_island;
    CollisionIsland* larger = body2.m_island;
    if (smaller == nullptr || larger == nullptr) {
        CollisionIsland& island = smaller != nullptr ? *smaller : larger != nullptr ? *larger : CreateIsland();
        MoveBody(body1, island);
        MoveBody(body2, island);
        return;
    }
    if (smaller == larger) {
        return;
    }
    // Moves the smaller group, so joining islands of 2 and 50 bodies takes 2 moves.
    if (smaller->m_bodies.size() > larger->m_bodies.size()) {
        std::swap(smaller, larger);
    }
    while (!smaller->m_bodies.empty()) {
        MoveBody(**smaller->m_bodies.begin(), *larger);
    }
    DiscardIsland(*smaller);
}

/// Searches from both ends of the lost link at once, so that the work is bounded by the smaller side.
void IslandManager::Split(RigidBody& body1, RigidBody& body2) {
    m_left.Start(body1);
    m_right.Start(body2);
    bool apart = &body1 != &body2;
    // The searches take turns, one body each. If one runs out without touching the other, it has
    // seen its whole group and the link was the last bridge. If they meet, the island stays whole.
    while (apart && !m_left.IsExhausted() && !m_right.IsExhausted()) {
        apart = m_left.Advance() && m_right.Advance();
    }
    if (apart) {
        CollisionIsland& island = CreateIsland();
        // Only the exhausted search has a complete list of its side, so that side moves out and
        // the rest stay where they are.
        for (RigidBody* body : (m_left.IsExhausted() ? m_left : m_right).visited) {
            MoveBody(*body, island);
        }
    }
    // Needed whether or not the island was split, since a leftover mark would make a later search
    // take an unvisited body for a visited one.
    m_left.Unmark();
    m_right.Unmark();
}

void IslandManager::MoveBody(RigidBody& body, CollisionIsland& to) {
    CollisionIsland* from = std::exchange(body.m_island, &to);
    if (from == &to) {
        return;
    }
    to.m_bodies.Add(&body);
    if (from == nullptr) {
        return;
    }
    from->m_bodies.Remove(&body);
    // The body's links follow it. A link between two bodies that both move is handled once for
    // each of them.
    for (Arbiter* arbiter : body.m_arbiters) {
        from->m_arbiters.Remove(arbiter);
        to.m_arbiters.Add(arbiter);
    }
    for (Constraint* constraint : body.m_constraints) {
        from->m_constraints.Remove(constraint);
        to.m_constraints.Add(constraint);
    }
}

CollisionIsland& IslandManager::CreateIsland() {
    return *m_islands.emplace_back(&m_pool.GetNew());
}

void IslandManager::DiscardIsland(CollisionIsland& island) {
    // Emptied before it returns to the pool, so that no old bodies or links turn up when it is
    // handed out again.
    island = {};
    Support::RemoveFirst(m_islands, &island);
    m_pool.GiveBack(island);
}

void IslandManager::Search::Start(RigidBody& body) {
    body.m_marker = marker;
    visited.assign(1, &body);
    next = 0;
}

bool IslandManager::Search::Advance() {
    // Must not be called on an exhausted search. Growing the visited list inside the loop is
    // harmless, because the loop runs over the body's own connections.
    for (RigidBody* neighbour : visited[next++]->m_connections) {
        if (neighbour->m_marker == 0) {
            neighbour->m_marker = marker;
            visited.push_back(neighbour);
        } else if (neighbour->m_marker != marker) {
            return false;
        }
    }
    return true;
}

void IslandManager::Search::Unmark() {
    for (RigidBody* body : visited) {
        body->m_marker = 0;
    }
}

} // namespace Rigid::Collision
