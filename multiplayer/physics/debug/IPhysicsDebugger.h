/*
 * Extends the engine's plain debug drawer with coloured lines and solid shapes, so that code which
 * draws can work against one interface whatever is behind it. The calls without a colour are
 * inherited and the coloured ones are declared here; an implementation has to supply both sets.
 * The second class supplies them with empty bodies, so a caller can be given it in place of a
 * drawing one and needs no test of its own.
 */
#pragma once

#include "multiplayer/physics/Ray.h"
#include "multiplayer/physics/util/IDebugDrawer.h"

namespace Orvane::Physics {

/// Draws shapes for inspection. A colour is red, green and blue; an up axis is 0, 1 or 2 for X, Y or Z.
class IPhysicsDebugger : public Rigid::IDebugDrawer {
public:
    using IDebugDrawer::DrawLine;
    using IDebugDrawer::DrawTriangle;

    // Declaring this name here would hide the inherited overload without a colour from callers of
    // this interface, which is why the using declarations above bring it back.
    virtual void DrawLine(const RVector& from, const RVector& to, const RVector& color) = 0;
    /// The box spans from -size to size.
    virtual void DrawBox(const RVector& position, const RQuaternion& rotation, const RVector& size,
                         const RVector& color) = 0;
    virtual void DrawSphere(const RVector& position, float radius, const RVector& color) = 0;
    // The normals and alpha are there for implementations that can shade; one that draws edges may
    // ignore them.
    virtual void DrawTriangle(const RVector& a, const RVector& b, const RVector& c, const RVector& normalA,
                              const RVector& normalB, const RVector& normalC, const RVector& color, float alpha) = 0;
    virtual void DrawTriangle(const RVector& a, const RVector& b, const RVector& c, const RVector& color) = 0;
    // For the shapes with an up axis the dimensions come before the position, unlike the box and
    // the sphere.
    virtual void DrawCapsule(float radius, float halfHeight, int upAxis, const RVector& position,
                             const RQuaternion& rotation, const RVector& color) = 0;
    virtual void DrawCylinder(float radius, float halfHeight, int upAxis, const RVector& position,
                              const RQuaternion& rotation, const RVector& color) = 0;
    // Takes the full height, where the capsule and the cylinder take half of it.
    virtual void DrawCone(float radius, float height, int upAxis, const RVector& position, const RQuaternion& rotation,
                          const RVector& color) = 0;
    // The normal and constant are relative to the position and rotation, not to the world.
    virtual void DrawPlane(const RVector& planeNormal, float planeConst, const RVector& position,
                           const RQuaternion& rotation, const RVector& color) = 0;
};

/// Draws nothing.
class EmptyPhysicsDebugger final : public IPhysicsDebugger {
public:
    // The coloured and the inherited calls are all overridden, because one that stayed pure would
    // keep the class from being created.
    void DrawLine(const RVector&, const RVector&, const RVector&) override {}
    void DrawBox(const RVector&, const RQuaternion&, const RVector&, const RVector&) override {}
    void DrawSphere(const RVector&, float, const RVector&) override {}
    void DrawTriangle(const RVector&, const RVector&, const RVector&, const RVector&, const RVector&, const RVector&,
                      const RVector&, float) override {}
    void DrawTriangle(const RVector&, const RVector&, const RVector&, const RVector&) override {}
    void DrawCapsule(float, float, int, const RVector&, const RQuaternion&, const RVector&) override {}
    void DrawCylinder(float, float, int, const RVector&, const RQuaternion&, const RVector&) override {}
    void DrawCone(float, float, int, const RVector&, const RQuaternion&, const RVector&) override {}
    void DrawPlane(const RVector&, float, const RVector&, const RQuaternion&, const RVector&) override {}
    void DrawLine(const RVector&, const RVector&) override {}
    void DrawPoint(const RVector&) override {}
    void DrawTriangle(const RVector&, const RVector&, const RVector&) override {}
};

} // namespace Orvane::Physics
