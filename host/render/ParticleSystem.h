#pragma once

#include "host/Random.h"
#include "host/assets/Curve.h"
#include "host/render/Renderer.h"
#include "host/render/Sprite.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Host {

/// A value drawn anew for each particle. Content writes one number or [min, max].
struct RandomRange {
    float min = 0, max = 0;

    RandomRange(float value = 0) : min(value), max(value) {}
};

template <>
struct FieldTraits<RandomRange> {
    static void Read(RandomRange& range, const Json& json, FieldReader& reader);
    static Json Write(const RandomRange& range);
};

struct Particle {
    /// In the world, or relative to the system when `worldSpace` is off.
    Vector3 position;
    Vector3 velocity;
    float startLifetime = 0;
    float remainingLifetime = 0;
    float size = 1;
    /// Clockwise, in degrees.
    float rotation = 0;
    float spin = 0;
    Color color;
    /// Stays with the particle, and is unique within its system.
    std::uint32_t randomSeed = 0;
};

/// Emits, moves and draws flat particles. It never draws from the game's generators.
class ParticleSystem : public Renderer {
public:
    struct Burst {
        float time = 0;
        int count = 1;
        int cycles = 1;
        float interval = 0;

        void Describe(Fields& fields);
    };

    /// Each particle gets one of these sprites and one of these colours.
    std::vector<AssetPtr<Sprite>> sprites;
    std::vector<Color> colors;
    /// For how long it emits.
    float duration = 0.1f;
    bool loop = false;
    bool playOnEnable = true;
    bool worldSpace = true;
    bool unscaledTime = false;
    int maxParticles = 200;
    /// Particles a second.
    float rate = 0;
    std::vector<Burst> bursts;

    RandomRange startLifetime{1}, startSpeed, startSize{1}, startRotation, spin;
    float lifetimeMultiplier = 1, speedMultiplier = 1;
    /// Particles start within this circle and this box, and fly within `spread` degrees around `direction` (90 is up).
    float radius = 0;
    Vector2 box;
    float direction = 90, spread = 360;
    Vector2 gravity;
    /// The share of its speed that a particle loses in a second.
    float drag = 0;
    /// Factors over a particle's life; without keys, 1.
    Curve sizeOverLifetime, alphaOverLifetime;

    /// These four include the systems of the descendants.
    void Play();
    /// Stops emitting; the live particles go on.
    void Stop();
    void Clear();
    /// False once emission is over and the last particle has died.
    [[nodiscard]] bool IsPlaying() const;

    void Emit(int count);
    /// The live particles, oldest first. They may be changed.
    [[nodiscard]] std::span<Particle> Particles() {
        CatchUp();
        return m_particles;
    }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Draw(DrawList& list, const Matrix4& worldToScreen) override;
    void Describe(Fields& fields) override;

private:
    /// A frame's motion that the particles have yet to make.
    struct Step {
        float seconds;
        float drag;
        Vector3 pull;
    };
    /// The last emission's particles know their lives and colours; this places them when they are first looked at,
    /// as they would have been placed at once.
    struct Placement {
        /// As it stood for the first of them, which has the seed `firstSeed`.
        Random random;
        std::uint32_t firstSeed;
        std::uint32_t count;
        /// How many numbers each of them draws.
        std::uint64_t draws;
        /// The placement of the system and its settings, as they were then.
        Matrix4 toWorld;
        float worldSize;
        bool worldSpace;
        float radius;
        Vector2 box;
        float direction, spread;
        RandomRange startSpeed, startSize, startRotation, spin;
        float speedMultiplier;

        void Place(Particle& particle) const;
    };

    void Begin();
    void MoveParticles(float seconds);
    /// Places the last emission's particles and makes the motion that was put off, in the order of the frames.
    void CatchUp();
    void EmitDue(float seconds);

    /// Their lives, colours and seeds are always up to date; their places, motion, sizes and turns only once they
    /// have been caught up with, which is done when someone looks at them or new ones come. So an effect that nobody
    /// draws only counts lives down.
    std::vector<Particle> m_particles;
    std::optional<Placement> m_unplaced;
    std::vector<Step> m_behind;
    Random m_random;
    std::uint32_t m_nextSeed = 0;
    float m_time = 0;
    float m_owed = 0;
    bool m_emitting = false;
};

} // namespace Host
