#pragma once

#include "multiplayer/physics/Rigid.h"

namespace Rigid {

/// Receives the outlines of bodies and constraints, in world space.
class IDebugDrawer {
public:
    virtual ~IDebugDrawer() = default;

    virtual void DrawLine(const RVector& start, const RVector& end) = 0;
    virtual void DrawPoint(const RVector& position) = 0;
    virtual void DrawTriangle(const RVector& pos1, const RVector& pos2, const RVector& pos3) = 0;
};

/// Something that can show itself on a debug drawer.
class IDebugDrawable {
public:
    virtual ~IDebugDrawable() = default;

    virtual void DebugDraw(IDebugDrawer& drawer) const = 0;
};

} // namespace Rigid
