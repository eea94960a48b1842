#pragma once

#include "multiplayer/physics/collision/CollisionSystem.h"
#include "multiplayer/physics/dynamics/RigidBody.h"
#include "multiplayer/physics/util/UnorderedPair.h"
#include "support/OrderedMap.h"

#include <array>
#include <mutex>
#include <vector>

namespace Rigid::Collision {

/// Sweep and prune: keeps the ends of all boxes sorted along each axis, and updates the set of overlapping pairs as
/// ends pass each other. Layers are looked at only when a pair enters the set.
class CollisionSystemPersistentSAP final : public CollisionSystem {
public:
    /// After more additions than this, sorting afresh is cheaper than sorting them in.
    static constexpr int AddedObjectsBruteForceIsUsed = 250;

    using CollisionSystem::Detect;
    using CollisionSystem::Raycast;

    void AddEntity(RigidBody& body) override;
    bool RemoveEntity(RigidBody& body) override;
    void Detect(bool multiThreaded) override;
    [[nodiscard]] std::optional<RaycastHit> Raycast(const RVector& rayOrigin, const RVector& rayDirection,
                                                    int rayLayerMask,
                                                    const RaycastCallback& callback = {}) const override;

private:
    using OverlapPair = UnorderedPair<RigidBody>;

    /// One end of a body's box on one axis.
    struct SweepPoint {
        RigidBody* body;
        bool begin;
        float value = 0;
    };

    void UpdateOverlaps(bool multiThreaded);
    void ReadValues(int axis);
    void SortAxis(int axis);
    void DirtySortAxis(int axis);
    void AddIfOverlapping(RigidBody& a, RigidBody& b);
    void RemoveOverlap(RigidBody& a, RigidBody& b);

    std::vector<RigidBody*> m_bodyList;
    std::array<std::vector<SweepPoint>, 3> m_axes;
    Support::OrderedSet<OverlapPair, OverlapPair::Hash> m_fullOverlaps;
    std::mutex m_overlapsMutex;
    std::vector<const OverlapPair*> m_pairsToTest;
    int m_addCounter = 0;
    /// The contact test is not symmetric, and alternating its arguments evens that out.
    bool m_swapOrder = false;
};

} // namespace Rigid::Collision
