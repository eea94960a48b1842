/*
 * Keeps the pairs of bodies whose boxes overlap and feeds them to the narrow phase. Each axis has
 * a list of box ends that stays sorted from one step to the next, and ends that pass each other
 * while it is re-sorted add or remove pairs in a shared set. After many additions the set is
 * rebuilt by a full sweep instead. Detect updates the set first, then filters it and tests what
 * remains. Raycast uses neither the lists nor the set, but goes through the bodies one by one.
 */
#include "multiplayer/physics/collision/CollisionSystemPersistentSAP.h"

#include "support/Algorithms.h"

#include <algorithm>
#include <limits>

namespace Rigid::Collision {

void CollisionSystemPersistentSAP::AddEntity(RigidBody& body) {
    m_bodyList.push_back(&body);
    for (std::vector<SweepPoint>& points : m_axes) {
        // The new ends go in unsorted, without a position read from the box. The next Detect reads
        // the positions, and sorting them into place finds the body's pairs.
        points.insert(points.end(), {{&body, true}, {&body, false}});
    }
    ++m_addCounter;
}

bool CollisionSystemPersistentSAP::RemoveEntity(RigidBody& body) {
    for (std::vector<SweepPoint>& points : m_axes) {
        std::erase_if(points, [&](const SweepPoint& point) { return point.body == &body; });
    }
    for (auto next = m_fullOverlaps.begin(); next != m_fullOverlaps.end();) {
        // The pair is copied and the iterator moved on before the removal, so neither refers to
        // the element that goes away.
        if (const OverlapPair pair = *next++; pair.Contains(body)) {
            m_fullOverlaps.Remove(pair);
        }
    }
    std::erase(m_bodyList, &body);
    return true;
}

void CollisionSystemPersistentSAP::Detect(bool multiThreaded) {
    UpdateOverlaps(multiThreaded);

    // The pairs are chosen before any task is queued, so that a veto that throws leaves no tasks behind.
    m_pairsToTest.clear();
    for (const OverlapPair& pair : m_fullOverlaps) {
        // The cheap test runs first, so handlers are not asked about pairs at rest.
        if (!CheckBothStaticNonKinematicOrInactive(*pair.first, *pair.second) &&
            RaisePassedBroadphase(*pair.first, *pair.second)) {
            m_pairsToTest.push_back(&pair);
        }
    }
    // These pointers lead into m_fullOverlaps, so the set must not change until the tasks have
    // run.
    for (const OverlapPair* pair : m_pairsToTest) {
        if (multiThreaded) {
            GetThreadManager().AddTask([this, pair] { Detect(*pair->first, *pair->second); });
        } else if (m_swapOrder) {
            Detect(*pair->first, *pair->second);
        } else {
            Detect(*pair->second, *pair->first);
        }
        // On a single thread the order of the two bodies alternates from pair to pair. The flag
        // outlives the step, so after three pairs the next step starts with the opposite order.
        m_swapOrder = !m_swapOrder;
    }
    GetThreadManager().Execute();
}

void CollisionSystemPersistentSAP::UpdateOverlaps(bool multiThreaded) {
    const bool rebuild = m_addCounter > AddedObjectsBruteForceIsUsed;
    if (rebuild) {
        // DirtySortAxis only adds pairs, so those that no longer overlap would remain without
        // this.
        m_fullOverlaps.Clear();
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (rebuild) {
            DirtySortAxis(axis);
        } else if (multiThreaded) {
            GetThreadManager().AddTask([this, axis] { SortAxis(axis); });
        } else {
            SortAxis(axis);
        }
    }
    // The axis sorts must be finished before Detect reads the overlaps.
    GetThreadManager().Execute();
    m_addCounter = 0;
}

void CollisionSystemPersistentSAP::ReadValues(int axis) {
    for (SweepPoint& point : m_axes[axis]) {
        const RBBox& box = point.body->BoundingBox();
        point.value = point.begin ? box.Min[axis] : box.Max[axis];
    }
}

// An insertion sort, quick when little has moved since the last step. Say A spans 0 to 1 and B
// moves from 2..3 to 0.5..1.5: B's beginning passes A's end and the pair is tested. When B moves
// back, A's end passes B's beginning and the pair is dropped.
void CollisionSystemPersistentSAP::SortAxis(int axis) {
    ReadValues(axis);
    std::vector<SweepPoint>& points = m_axes[axis];
    for (std::size_t j = 1; j < points.size(); ++j) {
        const SweepPoint key = points[j];
        for (std::size_t i = j; i > 0 && points[i - 1].value > key.value; --i) {
            const SweepPoint& swapper = points[i - 1];
            // Crossing on this axis only makes an overlap possible, so the whole boxes are
            // checked. Separation on one axis is enough to remove a pair.
            if (key.begin && !swapper.begin) {
                AddIfOverlapping(*swapper.body, *key.body);
            } else if (!key.begin && swapper.begin) {
                RemoveOverlap(*swapper.body, *key.body);
            }
            // Both are written at once, so that the list stays whole when a bad layer throws.
            points[i] = swapper;
            points[i - 1] = key;
        }
    }
}

void CollisionSystemPersistentSAP::DirtySortAxis(int axis) {
    ReadValues(axis);
    std::ranges::stable_sort(m_axes[axis], {}, &SweepPoint::value);
    // Holds the bodies whose interval is open at the current point. Each beginning is tested
    // against them, so a body starting at 2 is not tested against one that ended at 1.
    std::vector<RigidBody*> activeList;
    for (const SweepPoint& point : m_axes[axis]) {
        if (!point.begin) {
            Support::RemoveFirst(activeList, point.body);
            continue;
        }
        for (RigidBody* active : activeList) {
            AddIfOverlapping(*active, *point.body);
        }
        activeList.push_back(point.body);
    }
}

void CollisionSystemPersistentSAP::AddIfOverlapping(RigidBody& a, RigidBody& b) {
    // A box without extent on an axis can meet its own other end.
    if (&a != &b && IsCollisionEnabled(a.LayerIndex(), b.LayerIndex()) && CheckBoundingBoxes(a, b)) {
        // Axis sorts may run in parallel and share this set. The lock is taken after the tests,
        // which keeps it short.
        const std::lock_guard lock(m_overlapsMutex);
        m_fullOverlaps.Add({&a, &b});
    }
}

void CollisionSystemPersistentSAP::RemoveOverlap(RigidBody& a, RigidBody& b) {
    const std::lock_guard lock(m_overlapsMutex);
    // The bodies may be named in the opposite order from when they were added, and the pair may
    // already be gone through another axis, so the set has to cope with both.
    m_fullOverlaps.Remove({&a, &b});
}

std::optional<RaycastHit> CollisionSystemPersistentSAP::Raycast(const RVector& rayOrigin, const RVector& rayDirection,
                                                                int rayLayerMask,
                                                                const RaycastCallback& callback) const {
    std::optional<RaycastHit> closest;
    for (RigidBody* body : m_bodyList) {
        if (!IsMaskCollisionEnabled(rayLayerMask, body->LayerIndex())) {
            continue;
        }
        const auto hit = Raycast(*body, rayOrigin, rayDirection);
        const float best = closest ? closest->fraction : std::numeric_limits<float>::max();
        // The callback is asked only about hits closer than the best so far, and a refusal leaves
        // that best in place. With fractions 0.8, 0.3 (refused) and 0.5, the result is 0.5.
        if (hit && hit->fraction < best && (!callback || callback(*hit))) {
            closest = hit;
        }
    }
    return closest;
}

} // namespace Rigid::Collision
