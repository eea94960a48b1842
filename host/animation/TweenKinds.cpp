/*
 * Builds the ready-made tweens on top of `Tween::Start`, which is given a function that reads the
 * start value and returns another that applies a progress. Because the start is read only in that
 * first function, a delayed tween sets out from where its target is by then. Values with accessors
 * go through `TweenProperty`, and plain member variables through `TweenVariable`, which wraps them
 * in accessors. Paths are turned into a chain of lines measured by length, while punches and
 * shakes step through a table of offsets that is filled as soon as the tween is made.
 */
#include "host/Random.h"
#include "host/animation/Tween.h"
#include "host/render/SpriteRenderer.h"
#include "host/ui/Graphic.h"
#include "support/Algorithms.h"
#include "support/Numbers.h"

#include <cmath>

// A tween is only advanced while its target lives, so its functions may hold the target by reference.

namespace Host {

namespace {

// Bounds the table of offsets. At 10 swings a second the cap is reached after 100 seconds; a
// longer tween swings more slowly instead.
constexpr int kMostSwings = 1000;

// `get` and `set` go through `std::invoke`, so they may be member function pointers or lambdas
// that take the target first.
template <class Target, class Get, class Set, class T>
Tween TweenProperty(Target& target, Get get, Set set, T to, float duration) {
    return Tween::Start(target, duration, [&target, get, set, to] {
        return [&target, set, to, from = T(std::invoke(get, target))](float progress) {
            // At a progress of exactly 1 the end value itself is written, so rounding cannot leave
            // the target slightly off. Other values are not clamped, which lets an ease overshoot:
            // from 2 to 4, a progress of 1.1 gives 4.2.
            std::invoke(set, target, progress == 1 ? to : LerpUnclamped(from, to, progress));
        };
    });
}

// `variable` is held by reference and must live as long as `owner`, since only the owner's life
// ends the tween. The callers below pass members of the owner.
template <class T>
Tween TweenVariable(Component& owner, T& variable, T to, float duration) {
    return TweenProperty(
        owner, [&variable](Component&) { return variable; }, [&variable](Component&, T value) { variable = value; }, to,
        duration);
}

/// A curve as a chain of short lines.
class Polyline {
public:
    // Needs at least one point. Two points with 10 subdivisions become 11: the first, nine between
    // them and the last. With 1 subdivision or fewer the points are joined by straight lines.
    Polyline(const std::vector<Vector3>& points, int subdivisions) : m_points{points.front()}, m_distances{0} {
        // The curve needs a neighbour on either side of a section, so the first and last points
        // stand in for those beyond the ends.
        const auto at = [&](int index) { return points[std::clamp(index, 0, Support::Count(points) - 1)]; };
        for (int i = 0; i + 1 < Support::Count(points); ++i) {
            for (int step = 1; step < subdivisions; ++step) {
                const float t = static_cast<float>(step) / static_cast<float>(subdivisions);
                Append(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t));
            }
            // The given point is added as it is, not computed, so the line passes exactly through
            // it.
            Append(at(i + 1));
        }
    }

    // Finds the point by length, which gives the even pace. With distances 0, 2 and 6, a share of
    // 0.5 means a distance of 3, so the result lies a quarter of the way from the second point to
    // the third.
    [[nodiscard]] Vector3 PointAt(float share) const {
        const float distance = std::max(share, 0.0f) * m_distances.back();
        const auto next = std::ranges::upper_bound(m_distances, distance);
        // Reached at the full length or beyond, and also when all points coincide and the length
        // is 0.
        if (next == m_distances.end()) {
            return m_points.back();
        }
        // At least 1, because the first distance is 0 and `distance` is never negative, so `index
        // - 1` stays within the list.
        const auto index = next - m_distances.begin();
        return Lerp(m_points[index - 1], m_points[index], InverseLerp(next[-1], *next, distance));
    }

private:
    static Vector3 CatmullRom(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float t) {
        // Gives `b` at a `t` of 0 and `c` at 1; `a` and `d` only shape the bend between them.
        return b + 0.5f * t * (c - a + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a)));
    }

    void Append(Vector3 point) {
        m_distances.push_back(m_distances.back() + glm::distance(m_points.back(), point));
        m_points.push_back(point);
    }

    std::vector<Vector3> m_points;
    // The length of the line up to the point of the same index. It starts at 0 and never falls, as
    // the binary search in `PointAt` requires.
    std::vector<float> m_distances;
};

using Getter = Vector3 (Transform::*)() const;
using Setter = void (Transform::*)(Vector3);

Tween FollowPath(Transform& target, Getter get, Setter set, std::vector<Vector3> points, float duration,
                 int subdivisions) {
    return Tween::Start(target, duration, [&target, get, set, points = std::move(points), subdivisions]() mutable {
        // Puts the present position first unless the list already begins exactly there. This also
        // ensures that `Polyline` gets a point when the list is empty.
        if (const Vector3 start = (target.*get)(); points.empty() || points.front() != start) {
            points.insert(points.begin(), start);
        }
        return [&target, set, line = Polyline(points, subdivisions)](float progress) {
            (target.*set)(line.PointAt(progress));
        };
    });
}

/// Goes through offsets from the start value that shrink to nothing. `swing` gives each one at full strength.
Tween Swing(Transform& target, Getter get, Setter set, int vibrato, float duration,
            const std::function<Vector3(int)>& swing) {
    // At least two swings, so that one offset lies between the resting ends. A vibrato of 10 over
    // 0.55 seconds gives 5.
    const int count = std::clamp(Support::FloorToInt(static_cast<float>(vibrato) * duration), 2, kMostSwings);
    // One entry more than there are swings. The loop leaves the first and the last at zero, which
    // makes the motion begin and end at the start value.
    std::vector<Vector3> offsets(static_cast<std::size_t>(count) + 1);
    for (int i = 1; i < count; ++i) {
        // With a count of 5 the offsets are scaled by 1, 0.8, 0.6 and 0.4. `swing` is called only
        // here, before the function returns, so callers may pass lambdas that capture their locals
        // by reference.
        offsets[i] = swing(i - 1) * (1 - static_cast<float>(i - 1) / static_cast<float>(count));
    }
    const auto begin = [&target, get, set, offsets, count] {
        // The value is set to the start plus an offset each time, so changes that other code makes
        // to it meanwhile are overwritten.
        return [&target, set, offsets, count, start = (target.*get)()](float progress) {
            const float place = Clamp01(progress) * static_cast<float>(count);
            // At a progress of 1 `place` equals `count`; the limit keeps `index + 1` within the
            // table, and `within` then becomes 1.
            const int index = std::min(static_cast<int>(place), count - 1);
            const float within = Evaluate(Ease::OutQuad, place - static_cast<float>(index));
            (target.*set)(start + Lerp(offsets[index], offsets[index + 1], within));
        };
    };
    // Each swing is eased on its own, so the whole runs linearly to keep the swings equally long.
    return Tween::Start(target, duration, begin).SetEase(Ease::Linear);
}

// The random numbers are drawn when the tween is made, not when its delay is over.
Tween Jolt(Transform& target, Getter get, Setter set, const Shake& shake, float duration) {
    float angle = GetRandom().Range(0.0f, 360.0f);
    return Swing(target, get, set, shake.vibrato, duration, [&](int index) {
        // Half a turn sends each jolt back across the start. A randomness of 0 makes it exactly
        // opposite to the last; 90 lets it turn by anything from 90 to 270 degrees.
        angle += 180 + GetRandom().Range(-shake.randomness, shake.randomness);
        // Depth has no part in the angle, so it swaps sides by itself, at half to full strength.
        const float depth = (index % 2 == 0 ? 1.0f : -1.0f) * GetRandom().Range(0.5f, 1.0f);
        return shake.strength * Vector3(std::cos(glm::radians(angle)), std::sin(glm::radians(angle)), depth);
    });
}

} // namespace

Tween TweenValue(Component& owner, float from, float to, float duration, std::function<void(float)> set) {
    // The owner is ignored by both accessors and only ties the tween to its life.
    return TweenProperty(
        owner, [from](Component&) { return from; }, [set = std::move(set)](Component&, float value) { set(value); }, to,
        duration);
}

Tween TweenPosition(Transform& target, Vector3 to, float duration) {
    return TweenProperty(target, &Transform::Position, &Transform::SetPosition, to, duration);
}

Tween TweenLocalPosition(Transform& target, Vector3 to, float duration) {
    return TweenProperty(target, &Transform::LocalPosition, &Transform::SetLocalPosition, to, duration);
}

Tween TweenPositionOnAxis(Transform& target, int axis, float to, float duration) {
    const auto get = [axis](const Transform& transform) { return transform.Position()[axis]; };
    const auto set = [axis](Transform& transform, float value) {
        // The position is read afresh at each step, so the other two coordinates stay free for
        // other code or for a tween on another axis.
        Vector3 position = transform.Position();
        position[axis] = value;
        transform.SetPosition(position);
    };
    return TweenProperty(target, get, set, to, duration);
}

Tween TweenScale(Transform& target, Vector3 to, float duration) {
    return TweenProperty(target, &Transform::LocalScale, &Transform::SetLocalScale, to, duration);
}

Tween TweenAnchoredPosition(RectTransform& target, Vector2 to, float duration) {
    return TweenProperty(target, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, to, duration);
}

Tween TweenSizeDelta(RectTransform& target, Vector2 to, float duration) {
    return TweenProperty(target, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta, to, duration);
}

Tween TweenFade(CanvasGroup& target, float alpha, float duration) {
    return TweenVariable(target, target.alpha, alpha, duration);
}

Tween TweenFade(Graphic& target, float alpha, float duration) {
    return TweenVariable(target, target.color.a, alpha, duration);
}

Tween TweenFade(SpriteRenderer& target, float alpha, float duration) {
    return TweenVariable(target, target.color.a, alpha, duration);
}

// Writes the whole colour, alpha included, so it competes with a `TweenFade` that runs on the same
// target.
Tween TweenColor(Graphic& target, Color to, float duration) {
    return TweenVariable(target, target.color, to, duration);
}

Tween TweenColor(SpriteRenderer& target, Color to, float duration) {
    return TweenVariable(target, target.color, to, duration);
}

Tween TweenPath(Transform& target, std::vector<Vector3> points, float duration, int subdivisions) {
    return FollowPath(target, &Transform::Position, &Transform::SetPosition, std::move(points), duration, subdivisions);
}

Tween TweenLocalPath(Transform& target, std::vector<Vector3> points, float duration, int subdivisions) {
    return FollowPath(target, &Transform::LocalPosition, &Transform::SetLocalPosition, std::move(points), duration,
                      subdivisions);
}

// With 5 swings, a punch of 0.2 and an elasticity of 0.5, the offsets are 0.2, -0.08, 0.12 and
// -0.04 before it comes to rest.
Tween TweenPunchScale(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Swing(target, &Transform::LocalScale, &Transform::SetLocalScale, vibrato, duration,
                 [&](int index) { return index % 2 == 0 ? punch : -punch * Clamp01(elasticity); });
}

Tween TweenShakePosition(Transform& target, const Shake& shake, float duration) {
    return Jolt(target, &Transform::LocalPosition, &Transform::SetLocalPosition, shake, duration);
}

Tween TweenShakeRotation(Transform& target, const Shake& shake, float duration) {
    return Jolt(target, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles, shake, duration);
}

Tween TweenShakeScale(Transform& target, const Shake& shake, float duration) {
    return Jolt(target, &Transform::LocalScale, &Transform::SetLocalScale, shake, duration);
}

} // namespace Host
