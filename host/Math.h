#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstddef>
#include <numbers>
#include <optional>
#include <string_view>

// x points right, y up, and z away from the viewer. Angles are degrees. Vectors start as zero, rotations as identity.
namespace Host {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr float kPi = std::numbers::pi_v<float>;

struct Vector2IntHash {
    std::size_t operator()(Vector2Int v) const {
        return static_cast<std::size_t>(v.x) * 8191 + static_cast<std::size_t>(v.y);
    }
};

/// Channels from 0 to 1; white unless told otherwise.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    /// Reads "#rrggbb" or "#rrggbbaa".
    [[nodiscard]] static std::optional<Color> FromHex(std::string_view text);
    [[nodiscard]] Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    bool operator==(const Color&) const = default;
};

/// A rectangle by its lower left corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    [[nodiscard]] static Rect FromCorners(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    [[nodiscard]] Vector2 Min() const { return {x, y}; }
    [[nodiscard]] Vector2 Max() const { return {x + width, y + height}; }
    [[nodiscard]] Vector2 Size() const { return {width, height}; }
    [[nodiscard]] Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    [[nodiscard]] bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    /// Of size zero when the two do not overlap.
    [[nodiscard]] Rect Intersection(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    [[nodiscard]] Vector3 PointAt(float distance) const { return origin + direction * distance; }
};

/// An axis-aligned box.
struct Bounds {
    Vector3 center;
    Vector3 size;

    [[nodiscard]] static Bounds FromCorners(Vector3 min, Vector3 max) { return {(min + max) / 2.0f, max - min}; }
    [[nodiscard]] Vector3 Min() const { return center - size / 2.0f; }
    [[nodiscard]] Vector3 Max() const { return center + size / 2.0f; }
    void Encapsulate(Vector3 point) { *this = FromCorners(glm::min(Min(), point), glm::max(Max(), point)); }
    /// The box around this one after the transformation.
    [[nodiscard]] Bounds Transformed(const Matrix4& matrix) const;
};

struct Plane {
    Vector3 normal{0, 0, -1};
    Vector3 point;

    /// How far along the ray the plane lies; nothing when it is parallel or behind.
    [[nodiscard]] std::optional<float> Raycast(const Ray& ray) const;
};

[[nodiscard]] inline float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

template <class T>
[[nodiscard]] T LerpUnclamped(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}

template <class T>
[[nodiscard]] T Lerp(const T& from, const T& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

/// Where the value lies between the two, from 0 to 1; 0 when they are equal.
[[nodiscard]] float InverseLerp(float from, float to, float value);
[[nodiscard]] bool Approximately(float a, float b);

/// Zero for a vector too short to have a direction.
template <class Vector>
[[nodiscard]] Vector Normalized(const Vector& vector) {
    const float length = glm::length(vector);
    return length > 1e-5f ? vector / length : Vector();
}

[[nodiscard]] Vector3 MoveTowards(Vector3 from, Vector3 to, float maxDistance);
[[nodiscard]] float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);

/// Turns about z, then x, then y.
[[nodiscard]] Quaternion FromEuler(Vector3 degrees);
/// Each angle from 0 up to 360.
[[nodiscard]] Vector3 ToEuler(Quaternion rotation);
/// The rotation that turns +z towards `forward`.
[[nodiscard]] Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});

[[nodiscard]] Matrix4 Compose(Vector3 position, Quaternion rotation, Vector3 scale);
[[nodiscard]] inline Vector3 MultiplyPoint(const Matrix4& matrix, Vector3 point) {
    return matrix * Vector4(point, 1);
}

} // namespace Host
