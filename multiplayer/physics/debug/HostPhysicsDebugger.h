/*
 * Implements the debugger interface with wire frames. The overloads without a colour, and the
 * triangle with normals, hold no drawing code: they fill in or drop arguments and forward to the
 * coloured overloads, which make the lines. Objects of this class have no fields of their own, so
 * no call depends on an earlier one.
 */
#pragma once

#include "host/Math.h"
#include "multiplayer/physics/debug/IPhysicsDebugger.h"

namespace Orvane::Physics {

/// Draws wire frames with the host's debug lines, in green where no colour is given.
class HostPhysicsDebugger final : public IPhysicsDebugger {
public:
    // The physics colour has three parts, so alpha is fixed at 1: (0, 1, 0) becomes opaque green.
    [[nodiscard]] static Host::Color ColorFromVector(const RVector& color) { return {color.X, color.Y, color.Z, 1}; }
    // Alpha is dropped, so a translucent colour that goes through both conversions comes back
    // opaque.
    [[nodiscard]] static RVector VectorFromColor(Host::Color color) { return {color.r, color.g, color.b}; }

    void DrawLine(const RVector& from, const RVector& to, const RVector& color) override;
    void DrawBox(const RVector& position, const RQuaternion& rotation, const RVector& size,
                 const RVector& color) override;
    void DrawSphere(const RVector& position, float radius, const RVector& color) override;
    // Wire edges take no shading, so the normals and the alpha are ignored.
    void DrawTriangle(const RVector& a, const RVector& b, const RVector& c, const RVector&, const RVector&,
                      const RVector&, const RVector& color, float) override {
        DrawTriangle(a, b, c, color);
    }
    void DrawTriangle(const RVector& a, const RVector& b, const RVector& c, const RVector& color) override;
    void DrawCapsule(float radius, float halfHeight, int upAxis, const RVector& position, const RQuaternion& rotation,
                     const RVector& color) override;
    void DrawCylinder(float radius, float halfHeight, int upAxis, const RVector& position, const RQuaternion& rotation,
                      const RVector& color) override;
    void DrawCone(float radius, float height, int upAxis, const RVector& position, const RQuaternion& rotation,
                  const RVector& color) override;
    void DrawPlane(const RVector& planeNormal, float planeConst, const RVector& position, const RQuaternion& rotation,
                   const RVector& color) override;

    void DrawLine(const RVector& start, const RVector& end) override { DrawLine(start, end, kGreen); }
    // A point has no extent to draw, so a wire sphere with a radius of 1 stands around it.
    void DrawPoint(const RVector& position) override { DrawSphere(position, 1, kGreen); }
    void DrawTriangle(const RVector& pos1, const RVector& pos2, const RVector& pos3) override {
        DrawTriangle(pos1, pos2, pos3, kGreen);
    }

private:
    static constexpr RVector kGreen{0, 1, 0};
};

} // namespace Orvane::Physics
