#pragma once

#include "multiplayer/physics/collision/GJKCollide.h"
#include "multiplayer/physics/collision/IBroadphaseEntity.h"
#include "multiplayer/physics/collision/LayerCollisionMatrix.h"
#include "multiplayer/physics/util/ConcurrentEvent.h"
#include "multiplayer/physics/util/ThreadManager.h"

#include <functional>
#include <optional>

namespace Rigid::Collision {

using Dynamics::RigidBody;

/// One contact point between two bodies.
struct DetectedCollision {
    RigidBody& body1;
    RigidBody& body2;
    RVector point1;
    RVector point2;
    /// From the second body towards the first. A mesh's normal is not of unit length.
    RVector normal;
    /// Negative for a speculative contact.
    float penetration;
};

/// Where a ray meets a body.
struct RaycastHit {
    RigidBody* body = nullptr;
    RVector normal;
    /// The hit lies at origin + fraction × direction.
    float fraction = 0;
};

/// Finds the bodies that touch and answers ray queries. This class is the narrow phase; a subclass finds the pairs.
/// It borrows its bodies.
class CollisionSystem {
public:
    /// Answers whether a hit counts.
    using RaycastCallback = std::function<bool(const RaycastHit&)>;

    virtual ~CollisionSystem() = default;

    /// A veto on the pairs whose boxes overlap: the pair is skipped when the last argument ends up false.
    ConcurrentEvent<IBroadphaseEntity&, IBroadphaseEntity&, bool&> PassedBroadphase;
    /// Raised on worker threads during a multithreaded detection.
    ConcurrentEvent<const DetectedCollision&> CollisionDetected;

    /// Also reports bodies that are apart but may meet within the step.
    bool EnableSpeculativeContacts = false;
    /// Reports the normal of a mesh's triangle in place of the one that the contact test found.
    bool UseTriangleMeshNormal = true;
    /// No present shape looks at it.
    bool UseTerrainNormal = true;

    [[nodiscard]] bool IsCollisionEnabled(int layerIdxA, int layerIdxB) const {
        return m_layers.IsCollisionEnabled(layerIdxA, layerIdxB);
    }
    void SetCollisionBetweenLayers(int layerIdxA, int layerIdxB, bool enable) {
        m_layers.SetCollisionBetweenLayers(layerIdxA, layerIdxB, enable);
    }
    [[nodiscard]] static bool IsMaskCollisionEnabled(int mask, int layerIdx) {
        return LayerCollisionMatrix::IsMaskCollisionEnabled(mask, layerIdx);
    }

    [[nodiscard]] ThreadManager& GetThreadManager() { return m_threadManager; }

    /// Neither may be called during a detection; a world's own AddBody and RemoveBody may.
    virtual void AddEntity(RigidBody& body) = 0;
    virtual bool RemoveEntity(RigidBody& body) = 0;

    /// Reports every contact between the added bodies.
    virtual void Detect(bool multiThreaded) = 0;
    /// Reports the contacts of one pair. A lone mesh is always named first.
    void Detect(RigidBody& body1, RigidBody& body2);

    /// The closest hit among the bodies on the mask's layers. The ray has no end, except that a mesh is searched only
    /// along the first length of the direction.
    [[nodiscard]] virtual std::optional<RaycastHit> Raycast(const RVector& rayOrigin, const RVector& rayDirection,
                                                            int rayLayerMask,
                                                            const RaycastCallback& callback = {}) const = 0;
    [[nodiscard]] std::optional<RaycastHit> Raycast(RigidBody& body, const RVector& rayOrigin,
                                                    const RVector& rayDirection) const;

protected:
    [[nodiscard]] static bool CheckBothStaticOrInactive(const IBroadphaseEntity& a, const IBroadphaseEntity& b) {
        return a.IsStaticOrInactive() && b.IsStaticOrInactive();
    }
    [[nodiscard]] static bool CheckBothStaticNonKinematicOrInactive(const IBroadphaseEntity& a,
                                                                    const IBroadphaseEntity& b) {
        return a.IsStaticNonKinematicOrInactive() && b.IsStaticNonKinematicOrInactive();
    }
    [[nodiscard]] static bool CheckBoundingBoxes(const IBroadphaseEntity& a, const IBroadphaseEntity& b) {
        return a.BoundingBox().Overlaps(b.BoundingBox());
    }
    [[nodiscard]] bool RaisePassedBroadphase(IBroadphaseEntity& a, IBroadphaseEntity& b) const;

private:
    void DetectBetweenMultishapes(RigidBody& body1, RigidBody& body2);
    void DetectAgainstMultishape(RigidBody& multiBody, RigidBody& other);
    void DetectConvex(RigidBody& body1, const ISupportMappable& piece1, RigidBody& body2,
                      const ISupportMappable& piece2, const std::optional<RVector>& surfaceNormal = {});
    void DetectSpeculative(RigidBody& body1, const PlacedShape& shape1, RigidBody& body2, const PlacedShape& shape2);

    /// The world-space normal of the current triangle, when the piece is one and such normals are wanted.
    [[nodiscard]] std::optional<RVector> TriangleNormal(const RigidBody& body, const ISupportMappable& piece) const;

    LayerCollisionMatrix m_layers;
    ThreadManager m_threadManager;
};

} // namespace Rigid::Collision
