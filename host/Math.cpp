/*
 * Does the colour, rectangle, box, plane and rotation arithmetic on top of glm, from arguments
 * alone and without shared state. `FromEuler` and `ToEuler` keep to one order of turns, so a
 * rotation survives the way there and back, though its angles may differ. Matrices are indexed by
 * column first.
 */
#include "host/Math.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace Host {

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) {
        return std::nullopt;
    }
    std::uint32_t bits = 0;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that is no hex digit, so a sign or an "0x" fails here.
    // Eight digits just fit the 32 bits.
    if (std::from_chars(text.data() + 1, end, bits, 16).ptr != end) {
        return std::nullopt;
    }
    if (text.size() == 7) {
        // Six digits get a full alpha: 336699 becomes 336699FF, with red in the top byte.
        bits = bits << 8 | 0xFF;
    }
    const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xFF) / 255; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

Rect Rect::Intersection(const Rect& other) const {
    const Vector2 min = glm::max(Min(), other.Min());
    // Raising the upper corner to `min` keeps the size from going negative: spans 0 to 2 and 5 to
    // 6 give 5 to 5.
    return FromCorners(min, glm::max(min, glm::min(Max(), other.Max())));
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    Vector3 extent;
    for (int axis = 0; axis < 3; ++axis) {
        // Absolute values add up each edge's reach along the axes: a 2 by 1 by 1 box turned 90
        // degrees about z becomes 1 by 2 by 1.
        extent += glm::abs(Vector3(matrix[axis]) * size[axis]);
    }
    return {MultiplyPoint(matrix, center), extent};
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float approach = glm::dot(ray.direction, normal);
    if (Approximately(approach, 0)) {
        return std::nullopt;
    }
    // Counted in lengths of `direction`, so it is a true distance only for a unit direction.
    const float distance = glm::dot(point - ray.origin, normal) / approach;
    return distance >= 0 ? std::optional(distance) : std::nullopt;
}

float InverseLerp(float from, float to, float value) {
    return from != to ? Clamp01((value - from) / (to - from)) : 0;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value; against 0 just the 1e-30 floor can apply.
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-30f);
}

Vector3 MoveTowards(Vector3 from, Vector3 to, float maxDistance) {
    const float distance = glm::distance(from, to);
    return distance <= maxDistance || distance == 0 ? to : from + (to - from) / distance * maxDistance;
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const Vector3 cross = glm::cross(from, to);
    // Both arguments scale with the vectors' lengths, so neither needs to be normalized.
    const float angle = glm::degrees(std::atan2(glm::length(cross), glm::dot(from, to)));
    return glm::dot(axis, cross) < 0 ? -angle : angle;
}

Quaternion FromEuler(Vector3 degrees) {
    const Vector3 radians = glm::radians(degrees);
    return glm::angleAxis(radians.y, Vector3(0, 1, 0)) * glm::angleAxis(radians.x, Vector3(1, 0, 0)) *
           glm::angleAxis(radians.z, Vector3(0, 0, 1));
}

Vector3 ToEuler(Quaternion rotation) {
    const glm::mat3 m = glm::mat3_cast(rotation);
    // Rounding can push the element just past 1, where asin would give NaN.
    Vector3 radians(std::asin(std::clamp(-m[2][1], -1.0f, 1.0f)), 0, 0);
    if (std::abs(m[2][1]) < 0.999999f) {
        radians.y = std::atan2(m[2][0], m[2][2]);
        radians.z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down, the turns about y and z are the same turn.
        radians.y = std::atan2(-m[0][2], m[0][0]);
    }
    return glm::mod(glm::degrees(radians) + 360.0f, 360.0f);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = Normalized(forward);
    if (z == Vector3()) {
        return {};
    }
    Vector3 x = Normalized(glm::cross(up, z));
    if (x == Vector3()) {
        // With `up` along `forward` the cross product vanishes, so another axis stands in: forward
        // (0, 1, 0) gives x as (1, 0, 0).
        x = glm::normalize(glm::cross(std::abs(z.z) < 0.9f ? Vector3(0, 0, -1) : Vector3(0, 1, 0), z));
    }
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

Matrix4 Compose(Vector3 position, Quaternion rotation, Vector3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    // Scaling the columns applies the scale before the rotation, and the position last.
    return {Vector4(axes[0] * scale.x, 0), Vector4(axes[1] * scale.y, 0), Vector4(axes[2] * scale.z, 0),
            Vector4(position, 1)};
}

} // namespace Host
