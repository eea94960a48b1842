/*
 * Emits, ages, moves and draws a system's particles, and puts off the costly part until someone
 * looks. A frame counts lives down, notes its motion as a step and then emits what has come due. A
 * new particle gets just its life, colour and seed; its other numbers are replayed later from a
 * saved generator state. CatchUp places the last emission's particles and then makes the noted
 * steps in order, so it has to run before positions are read or new particles are added.
 */
#include "host/render/ParticleSystem.h"

#include "host/Clock.h"
#include "host/PerRuntime.h"
#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"
#include "support/Algorithms.h"
#include "support/Numbers.h"

namespace Host {
namespace {

/// How many numbers a particle draws, in this order: its heading from the centre and distance, two for the box, its
/// heading, speed, lifetime, size, rotation and spin; then one for its colour, when the system has colours.
constexpr std::uint64_t kDraws = 10;
// Counted from zero: six numbers come before the lifetime, which is the seventh. Emit and Place
// both rely on this order, so a draw added or moved in one must be matched in the other and in the
// counts here.
constexpr std::uint64_t kLifetimeDraw = 6;

/// Seeds the systems, so that showing an effect never changes what the game draws at random.
struct ParticleSeeds : Random {};

Vector3 Heading(float degrees) {
    return {std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees)), 0};
}

// A curve without keys leaves the value as it is, where evaluating it would have nothing to go by.
float Factor(const Curve& curve, float t) {
    return curve.keys.empty() ? 1 : curve.Evaluate(t);
}

} // namespace

void FieldTraits<RandomRange>::Read(RandomRange& range, const Json& json, FieldReader& reader) {
    Vector2 ends;
    FieldTraits<Vector2>::Read(ends, json, reader);
    range.min = ends.x;
    range.max = ends.y;
}

Json FieldTraits<RandomRange>::Write(const RandomRange& range) {
    return FieldTraits<Vector2>::Write({range.min, range.max});
}

void ParticleSystem::Burst::Describe(Fields& fields) {
    fields("time", time);
    fields("count", count);
    fields("cycles", cycles);
    fields("interval", interval);
}

// Starts the clock, the bursts and the random sequence afresh. Live particles stay, and seeds go
// on counting, so old and new ones cannot be confused.
void ParticleSystem::Play() {
    Owner().ForEachComponentInChildren<ParticleSystem>([](ParticleSystem* system) { system->Begin(); });
}

void ParticleSystem::Stop() {
    Owner().ForEachComponentInChildren<ParticleSystem>([](ParticleSystem* system) { system->m_emitting = false; });
}

void ParticleSystem::Clear() {
    Owner().ForEachComponentInChildren<ParticleSystem>([](ParticleSystem* system) {
        // The three go together: a placement or steps left behind would be applied to particles
        // emitted afterwards.
        system->m_particles.clear();
        system->m_unplaced.reset();
        system->m_behind.clear();
    });
}

bool ParticleSystem::IsPlaying() const {
    const auto plays = [](const ParticleSystem* system) {
        return system->IsActiveAndEnabled() && (system->m_emitting || !system->m_particles.empty());
    };
    return plays(this) || (!IsExpired() && Owner().AnyComponentInChildren<ParticleSystem>(plays));
}

void ParticleSystem::Emit(int count) {
    // Returning before CatchUp matters, since EmitDue calls this with zero on many frames and the
    // put-off motion should stay put off.
    if (count <= 0 || Support::Count(m_particles) >= maxParticles) {
        return;
    }
    // Only one placement is kept, so the previous one has to be used up before it is replaced. The
    // noted steps also belong to the older particles alone and would otherwise move the new ones
    // too.
    CatchUp();
    // The system does not move while it emits.
    m_unplaced = Placement{.random = m_random,
                           .firstSeed = m_nextSeed,
                           .count = 0,
                           .draws = colors.empty() ? kDraws : kDraws + 1,
                           .toWorld = GetTransform().LocalToWorld(),
                           .worldSize = std::abs(GetTransform().LossyScale().x),
                           .worldSpace = worldSpace,
                           .radius = radius,
                           .box = box,
                           .direction = direction,
                           .spread = spread,
                           .startSpeed = startSpeed,
                           .startSize = startSize,
                           .startRotation = startRotation,
                           .spin = spin,
                           .speedMultiplier = speedMultiplier};
    // Each particle draws its life and colour now, and leaves its other numbers to its placement.
    for (; count > 0 && Support::Count(m_particles) < maxParticles; --count) {
        // A copy jumps ahead to the lifetime, while m_random itself moves on by the full count
        // below. The next particle thus starts at the same point in the sequence as if this one
        // had drawn everything now.
        Random random = m_random;
        random.Skip(kLifetimeDraw);
        Particle particle;
        // The floor keeps the starting life above zero even for a zero or negative multiplier,
        // because Draw divides by it.
        particle.startLifetime = particle.remainingLifetime =
            std::max(random.Range(startLifetime.min, startLifetime.max) * lifetimeMultiplier, 1e-4f);
        // Passes over size, rotation and spin: 10 - 6 - 1 = 3 numbers, which leaves the colour as
        // the eleventh.
        random.Skip(kDraws - kLifetimeDraw - 1);
        particle.color = colors.empty() ? Color() : colors[random.Range(0, Support::Count(colors))];
        particle.randomSeed = m_nextSeed++;
        m_particles.push_back(particle);
        m_random.Skip(m_unplaced->draws);
        ++m_unplaced->count;
    }
}

void ParticleSystem::Placement::Place(Particle& particle) const {
    Random random = this->random;
    // Finds the particle's own stretch of the sequence. With firstSeed 40 and 10 draws, seed 42
    // skips 20 numbers.
    random.Skip(std::uint64_t{particle.randomSeed - firstSeed} * draws);
    const auto draw = [&random](RandomRange range) { return random.Range(range.min, range.max); };
    particle.position = Heading(random.Range(0.0f, 360.0f));
    // The square root spreads particles evenly over the circle's area; without it they would crowd
    // the centre. A draw of 0.25 lands at half the radius.
    particle.position *= radius * std::sqrt(random.Value());
    particle.position += Vector3(box * Vector2{random.Value() - 0.5f, random.Value() - 0.5f}, 0);
    // Half the spread lies on either side: direction 90 with spread 30 gives headings from 75 to
    // 105 degrees.
    particle.velocity = Heading(direction + spread * (random.Value() - 0.5f));
    particle.velocity *= draw(startSpeed) * speedMultiplier;
    random.Skip(1); // the lifetime
    particle.size = draw(startSize);
    particle.rotation = draw(startRotation);
    particle.spin = draw(spin);
    if (worldSpace) {
        particle.position = MultiplyPoint(toWorld, particle.position);
        // The zero as fourth component leaves out the translation, so a velocity is turned and
        // scaled but not shifted by where the system stands.
        particle.velocity = toWorld * Vector4(particle.velocity, 0);
        particle.size *= worldSize;
    }
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnEnable) {
        Begin();
    }
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    m_emitting = false;
    m_particles.clear();
    m_unplaced.reset();
    m_behind.clear();
}

void ParticleSystem::LateUpdate() {
    const float seconds = unscaledTime ? GetClock().UnscaledDeltaTime() : GetClock().DeltaTime();
    // Older particles move before new ones are emitted, so a new particle does not make the motion
    // of the frame it was born in.
    MoveParticles(seconds);
    if (m_emitting && seconds > 0) {
        EmitDue(seconds);
    }
    // A burst is shown at the full rate to its end, unless the paused game holds it still; what a looping system
    // gives off goes on at rest.
    if (!loop && (m_emitting || !m_particles.empty()) && (unscaledTime || GetClock().TimeScale() > 0)) {
        GetClock().AskForFrameWithin(0);
    }
}

void ParticleSystem::Begin() {
    m_random = Random(PerRuntime<ParticleSeeds>().Next());
    m_emitting = true;
    m_time = 0;
    m_owed = 0;
}

void ParticleSystem::MoveParticles(float seconds) {
    if (m_particles.empty()) {
        return;
    }
    // Without gravity the placement need not be asked for. The pull is taken now, with the scale of this frame.
    const bool scalesPull = worldSpace && gravity != Vector2();
    // World particles have left the system's space, so its scale is applied to gravity here; local
    // ones get it from the matrix they are drawn with.
    const Vector3 pull = Vector3(gravity, 0) * seconds * (scalesPull ? std::abs(GetTransform().LossyScale().x) : 1);
    // Drag is stored with the step because the setting may change before the step is made.
    m_behind.push_back({.seconds = seconds, .drag = drag, .pull = pull});
    for (Particle& particle : m_particles) {
        particle.remainingLifetime -= seconds;
    }
    // A particle that died needs none of the motion that it missed.
    std::erase_if(m_particles, [](const Particle& particle) { return particle.remainingLifetime <= 0; });
    if (m_particles.empty()) {
        m_unplaced.reset();
        m_behind.clear();
    }
}

void ParticleSystem::CatchUp() {
    if (m_unplaced) {
        for (Particle& particle : m_particles) {
            // Seeds count up, so for an older particle the difference wraps around to far beyond the count.
            if (particle.randomSeed - m_unplaced->firstSeed < m_unplaced->count) {
                m_unplaced->Place(particle);
            }
        }
        m_unplaced.reset();
    }
    // Steps are made oldest first, and velocity changes before position. Velocity 10 with a pull
    // of -1 over 0.1 seconds becomes 9 and moves the particle by 0.9.
    for (const Step& step : m_behind) {
        // Without drag the factor is exact, and the exponential need not be asked for.
        const float kept = step.drag != 0 ? std::exp(-step.drag * step.seconds) : 1;
        for (Particle& particle : m_particles) {
            particle.velocity = particle.velocity * kept + step.pull;
            particle.position += particle.velocity * step.seconds;
            particle.rotation += particle.spin * step.seconds;
        }
    }
    m_behind.clear();
}

void ParticleSystem::EmitDue(float seconds) {
    const float from = std::exchange(m_time, m_time + seconds);
    for (const Burst& burst : bursts) {
        for (int cycle = 0; cycle < burst.cycles; ++cycle) {
            const float due = burst.time + burst.interval * static_cast<float>(cycle);
            // The start counts and the end does not, so a burst on the border of two frames fires
            // once, and one at time 0 fires in the first frame.
            if (due >= from && due < m_time) {
                Emit(burst.count);
            }
        }
    }
    // Without looping, only the part of the frame before the end counts: duration 0.1, from 0.09
    // and a frame of 0.02 give 0.01 seconds' worth.
    m_owed += rate * (loop ? seconds : std::clamp(duration - from, 0.0f, seconds));
    const int count = Support::FloorToInt(m_owed);
    // The fraction carries over, so low rates still emit: 10 a second at 0.016 seconds a frame
    // owes 0.16 a time and gives one particle on the seventh frame. Whole particles that Emit has
    // no room for are dropped, not saved up.
    m_owed -= static_cast<float>(count);
    Emit(count);

    if (m_time >= duration) {
        m_emitting = loop;
        m_time = 0;
    }
}

void ParticleSystem::Draw(DrawList& list, const Matrix4& worldToScreen) {
    if (sprites.empty()) {
        return;
    }
    CatchUp();
    // Taken before the loop, which overwrites the list's matrix for every sprite it draws.
    const Matrix4 toScreen = worldSpace ? worldToScreen : list.Matrix();
    for (const Particle& particle : m_particles) {
        // The seed picks the sprite, so a particle keeps its picture for life as long as the list
        // of sprites stays the same.
        const AssetPtr<Sprite>& sprite = sprites[particle.randomSeed % sprites.size()];
        if (!sprite) {
            continue;
        }
        const float t = 1 - particle.remainingLifetime / particle.startLifetime;
        // Dividing by the pixel width makes the size the sprite's width and keeps its proportions:
        // 64 by 32 pixels at size 2 is drawn 2 wide and 1 high.
        const Vector2 half =
            sprite->PixelSize() / sprite->PixelSize().x * (particle.size * Factor(sizeOverLifetime, t) / 2);
        const Quaternion turn = glm::angleAxis(glm::radians(-particle.rotation), Vector3(0, 0, 1));
        list.SetMatrix(toScreen * Compose(particle.position, turn, Vector3(1)));
        list.AddQuad(sprite->GetTexture(), Rect::FromCorners(-half, half),
                     particle.color.WithAlpha(particle.color.a * Factor(alphaOverLifetime, t)));
    }
}

void ParticleSystem::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("sprites", sprites);
    fields("colors", colors);
    fields("duration", duration);
    fields("loop", loop);
    fields("playOnEnable", playOnEnable);
    fields("worldSpace", worldSpace);
    fields("unscaledTime", unscaledTime);
    fields("maxParticles", maxParticles);
    fields("rate", rate);
    fields("bursts", bursts);
    fields("startLifetime", startLifetime);
    fields("startSpeed", startSpeed);
    fields("startSize", startSize);
    fields("startRotation", startRotation);
    fields("spin", spin);
    fields("lifetimeMultiplier", lifetimeMultiplier);
    fields("speedMultiplier", speedMultiplier);
    fields("radius", radius);
    fields("box", box);
    fields("direction", direction);
    fields("spread", spread);
    fields("gravity", gravity);
    fields("drag", drag);
    fields("sizeOverLifetime", sizeOverLifetime);
    fields("alphaOverLifetime", alphaOverLifetime);
}

} // namespace Host
