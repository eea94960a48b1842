/*
 * Runs particle systems through the host's frame loop and checks when they ask the clock for
 * frames, and that reading the particles has no effect on their motion. For the latter, the same
 * changing scene is played twice, once read after every frame and once only at the end, and the
 * results are compared exactly.
 */
#include "host/render/ParticleSystem.h"

#include "host/Clock.h"
#include "host/scene/SceneObject.h"
#include "host/scene/Transform.h"
#include "tests/fixtures/host/HostTest.h"

namespace Host {
namespace {

class ParticleSystemTest : public Testing::HostTest {
protected:
    /// Plays sparks that fall, slow down and spin, from an object that grows on the way and a system whose settings
    /// change, and gives the particles at the end. With `look`, they are read after every frame, as drawing them does.
    std::vector<Particle> Play(bool look) {
        // The comparison expects equal random seeds in both plays, so each one begins with a
        // restart.
        Restart();
        SceneObject& object = SceneObject::Create("Sparks");
        ParticleSystem& sparks = object.AddComponent<ParticleSystem>([](ParticleSystem& system) {
            system.duration = 1;
            system.rate = 30;
            system.bursts = {{.count = 5}};
            system.startLifetime.min = 0.1f;
            system.startLifetime.max = 0.6f;
            system.startSpeed.min = 2;
            system.startSpeed.max = 6;
            system.spin.min = -90;
            system.spin.max = 90;
            system.radius = 0.5f;
            system.box = {1, 0.5f};
            system.startSize.max = 2;
            system.startRotation.max = 360;
            system.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
            system.gravity = {0, -10};
            system.drag = 2;
        });
        for (int frame = 0; frame < 30; ++frame) {
            // Over the 30 frames the scale goes from 1 to 3.9 and the top start speed from 6 to
            // 35. Both are set before the frame runs, so motion worked out late from the final
            // settings alone would differ.
            object.GetTransform().SetLocalScale(Vector3(1 + 0.1f * static_cast<float>(frame)));
            sparks.startSpeed.max = 6 + static_cast<float>(frame);
            RunFrames();
            if (look) {
                static_cast<void>(sparks.Particles());
            }
        }
        // The span only views the particles, and the next Play restarts the host, so they are
        // copied out.
        const std::span<const Particle> particles = sparks.Particles();
        return {particles.begin(), particles.end()};
    }
};

TEST_F(ParticleSystemTest, ABurstAsksForFramesToItsEndAndALoopingSystemDoesNot) {
    for (const bool loops : {false, true}) {
        Restart();
        ParticleSystem& sparks =
            SceneObject::Create("Sparks").AddComponent<ParticleSystem>([&](ParticleSystem& system) {
                system.duration = 0.5f;
                system.loop = loops;
                system.bursts = {{.count = 5}};
                system.startLifetime.min = system.startLifetime.max = 0.5f;
            });
        RunFrames();
        ASSERT_TRUE(sparks.IsPlaying());
        EXPECT_EQ(GetClock().FrameAskedWithin(), loops ? std::nullopt : std::optional(0.0)) << loops;
    }
    // No restart comes first: the looping system of the last pass still plays beside this burst,
    // and must not ask for frames either.
    ParticleSystem& burst = SceneObject::Create("Burst").AddComponent<ParticleSystem>([](ParticleSystem& system) {
        system.duration = 0.5f;
        system.bursts = {{.count = 5}};
        system.startLifetime.min = system.startLifetime.max = 0.5f;
    });
    // A particle born at the very end of the 0.5 s duration lives 0.5 s more, so all is over after
    // 1 s.
    RunSeconds(2);
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_FALSE(GetClock().FrameAskedWithin().has_value()) << "a burst that is over";
}

TEST_F(ParticleSystemTest, ParticlesThatNobodyLookedAtHaveMadeTheSameMotion) {
    const std::vector<Particle> watched = Play(true);
    const std::vector<Particle> unwatched = Play(false);
    // More than the burst's five means that the rate has added particles too, and that two empty
    // results cannot pass.
    ASSERT_GT(watched.size(), 5u);
    ASSERT_EQ(unwatched.size(), watched.size());
    for (std::size_t i = 0; i < watched.size(); ++i) {
        // Equal seeds show that the same index holds the same particle in both plays.
        EXPECT_EQ(unwatched[i].randomSeed, watched[i].randomSeed);
        EXPECT_EQ(unwatched[i].remainingLifetime, watched[i].remainingLifetime);
        EXPECT_EQ(unwatched[i].position, watched[i].position) << "particle " << i;
        EXPECT_EQ(unwatched[i].velocity, watched[i].velocity) << "particle " << i;
        EXPECT_EQ(unwatched[i].rotation, watched[i].rotation) << "particle " << i;
        EXPECT_EQ(unwatched[i].size, watched[i].size) << "particle " << i;
        EXPECT_EQ(unwatched[i].color, watched[i].color) << "particle " << i;
    }
}

} // namespace
} // namespace Host
