#pragma once

#include "multiplayer/physics/math/RBBox.h"

/// The rigid-body engine. It knows nothing of the host; Orvane::Physics is its face towards the rest of the program.
namespace Rigid {

using LinearMath::RBBox;
using LinearMath::RMatrix;
using LinearMath::RQuaternion;
using LinearMath::RVector;
namespace RMath = LinearMath::RMath;

class IDebugDrawer;
class World;

namespace Collision {
class CollisionIsland;
class CollisionSystem;
class IslandManager;
namespace Shapes {
class Shape;
}
} // namespace Collision

namespace Dynamics {
class Arbiter;
class Contact;
class RigidBody;
namespace Constraints {
class Constraint;
}
} // namespace Dynamics

} // namespace Rigid
