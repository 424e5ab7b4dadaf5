/*
 * Checks the particle effect's simulation: the burst on play, steady emission, motion, ageing and
 * fading. The fixture sets up one effect with a fixed seed, and the tests override what they need
 * before calling play(). Stepping the backend then moves the particles by scaled time, and the
 * tests read them back from the effect. Random values are checked against their ranges, while
 * counts and fall speeds are checked against worked results.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/view/ParticleEffect.h"

using namespace platform;

namespace {

// Confetti above the board: a burst, then a steady stream, falling and spinning.
class DrawParticlesTest : public ::testing::Test {
protected:
    DrawParticlesTest() {
        object = SceneObject::create("Confetti");
        object->transform().setPosition({0, 4, 0});
        confetti = object->addComponent<ParticleEffect>();
        confetti->setSeed(7);
        confetti->setBurstCount(40);
        confetti->setEmissionRate(20);
        // Both ends of the range are equal, so particles live exactly 1.5 s and the tests can
        // foretell how many remain.
        confetti->setLifetime({1.5f, 1.5f});
        confetti->setSpeed({2, 4});
        // The spread is the full angle, 60 degrees to either side of straight up. Since the cosine
        // of 60 degrees is 0.5, the upward part of a velocity is at least half its speed.
        confetti->setSpread(120);
        confetti->setGravity({0, -9.8f});
        confetti->setSpin({-360, 360});
        // 6 wide and 0 high around the object at (0, 4): x falls between -3 and 3, and y is
        // exactly 4.
        confetti->setSpawnArea({6, 0});
        confetti->setColours({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
    }

    HeadlessBackend backend;
    SceneObject* object = nullptr;
    ParticleEffect* confetti = nullptr;
};

TEST_F(DrawParticlesTest, PlayBurstsParticlesOutOfTheSpawnArea) {
    EXPECT_FALSE(confetti->isActive());
    confetti->play();
    EXPECT_TRUE(confetti->isActive());
    EXPECT_TRUE(confetti->isEmitting());
    // The burst comes out inside play() itself, before a frame has run.
    ASSERT_EQ(confetti->particles().size(), 40u);
    for (const ParticleEffect::Particle& p : confetti->particles()) {
        EXPECT_GE(p.position.x, -3);
        EXPECT_LE(p.position.x, 3);
        EXPECT_FLOAT_EQ(p.position.y, 4);
        const float speed = Vec3(p.velocity.x, p.velocity.y).length();
        EXPECT_GE(speed, 2 - 1e-4f);
        EXPECT_LE(speed, 4 + 1e-4f);
        // Within 60 degrees of straight up.
        EXPECT_GE(p.velocity.y, speed * 0.5f - 1e-4f);
        const bool known = p.colour == Colour{1, 0, 0, 1} || p.colour == Colour{0, 1, 0, 1} ||
                           p.colour == Colour{0, 0, 1, 1};
        EXPECT_TRUE(known);
    }
}

TEST_F(DrawParticlesTest, ParticlesFallUnderGravityAndSpin) {
    // Without emission no particle is added, and the 1.5 s lifetime outlasts the second run here,
    // so index i means the same particle before and after.
    confetti->setEmissionRate(0);
    confetti->play();
    // A copy, because the effect's own list changes as the frames run.
    const std::vector<ParticleEffect::Particle> before = confetti->particles();
    // Ten frames of 0.1 s make one second, so the upward velocity drops by 9.8 and the rotation
    // changes by one second's spin.
    backend.run(1.0, 0.1f);
    const auto& after = confetti->particles();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].velocity.x, before[i].velocity.x, 1e-4f);
        EXPECT_NEAR(after[i].velocity.y, before[i].velocity.y - 9.8f, 1e-3f);
        // Rising at no more than 4 units a second, they are past the top after a second.
        EXPECT_LT(after[i].position.y, before[i].position.y);
        EXPECT_NEAR(after[i].rotation, before[i].rotation + before[i].spin, 1e-2f);
        EXPECT_NEAR(after[i].age, 1.0f, 1e-4f);
    }
}

TEST_F(DrawParticlesTest, AStoppedEffectEndsWhenItsLastParticleDies) {
    confetti->play();
    backend.run(1.0, 0.25f);
    // The burst plus 20 a second.
    EXPECT_EQ(confetti->particles().size(), 60u);
    confetti->stop();
    EXPECT_FALSE(confetti->isEmitting());
    // Stopping ends the emission only. The effect stays active while particles are alive.
    EXPECT_TRUE(confetti->isActive());
    backend.run(0.5, 0.25f);  // the burst is 1.5 s old: gone
    // The 20 left are those emitted during the first second. The last of them appeared at 1.0 s
    // and is gone by 2.5 s, when the next run ends.
    EXPECT_EQ(confetti->particles().size(), 20u);
    backend.run(1.0, 0.25f);
    EXPECT_TRUE(confetti->particles().empty());
    EXPECT_FALSE(confetti->isActive());
}

TEST_F(DrawParticlesTest, EmissionFollowsTheRateDurationAndCap) {
    confetti->setBurstCount(0);
    // Long enough that nothing dies during the 4 s run below, so the count equals the number
    // emitted.
    confetti->setLifetime({10, 10});
    confetti->setEmissionRate(7);
    confetti->setEmissionDuration(2);
    confetti->play();
    // A frame is worth 7 * 0.125 = 0.875 of a particle. Rounding down per frame would never emit
    // one; carrying the remainder gives 7 after eight frames.
    backend.run(1.0, 0.125f);
    EXPECT_EQ(confetti->particles().size(), 7u);  // fractions carry from frame to frame
    backend.run(3.0, 0.125f);
    // The duration of 2 s ends the emission at 2 * 7 = 14, although 4 s have run.
    EXPECT_EQ(confetti->particles().size(), 14u);
    EXPECT_FALSE(confetti->isEmitting());
    EXPECT_TRUE(confetti->isActive());

    // Removes the 14 living particles, so that the final count shows the new burst of 50 cut to
    // the cap of 5.
    confetti->clear();
    confetti->setMaxParticles(5);
    confetti->setBurstCount(50);
    confetti->play();
    EXPECT_EQ(confetti->particles().size(), 5u);
}

TEST_F(DrawParticlesTest, TheSameSeedGivesTheSameParticles) {
    auto* twin = SceneObject::create("Twin")->addComponent<ParticleEffect>();
    // Positions are compared in world space, so the effects have to start from the same place as
    // the fixture's.
    twin->transform().setPosition({0, 4, 0});
    auto* other = SceneObject::create("Other")->addComponent<ParticleEffect>();
    other->transform().setPosition({0, 4, 0});
    for (ParticleEffect* e : {twin, other}) {
        e->setBurstCount(40);
        e->setEmissionRate(20);
        e->setLifetime({1.5f, 1.5f});
        e->setSpeed({2, 4});
        e->setSpread(120);
        e->setGravity({0, -9.8f});
        e->setSpin({-360, 360});
        e->setSpawnArea({6, 0});
        e->setColours(confetti->colours());
    }
    // The seeds are set before play(), since the burst already draws random values.
    twin->setSeed(7);
    other->setSeed(8);
    for (ParticleEffect* e : {confetti, twin, other}) e->play();
    backend.run(0.5);

    const auto& a = confetti->particles();
    const auto& b = twin->particles();
    ASSERT_EQ(a.size(), b.size());
    // One differing position is enough. Requiring a difference at each index would fail on a
    // chance match.
    bool differs = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        EXPECT_EQ(a[i].colour, b[i].colour);
        differs = differs || !(a[i].position == other->particles()[i].position);
    }
    EXPECT_TRUE(differs);
}

TEST_F(DrawParticlesTest, ScaledTimeDrivesTheEffectAndDeactivationEndsIt) {
    confetti->play();
    const std::vector<ParticleEffect::Particle> before = confetti->particles();
    // Frames still run at a time scale of 0, but the effect gets no time: nothing moves, and the
    // emission of 20 a second adds nothing.
    backend.world().clock().setTimeScale(0);
    backend.run(1.0);
    ASSERT_EQ(confetti->particles().size(), before.size());
    EXPECT_EQ(confetti->particles()[0].position, before[0].position);

    backend.world().clock().setTimeScale(1);
    object->setActive(false);
    EXPECT_FALSE(confetti->isActive());
    object->setActive(true);
    // Activating the object again does not bring back the old particles or start the effect.
    EXPECT_TRUE(confetti->particles().empty());
}

TEST_F(DrawParticlesTest, ParticlesFadeOverTheEndOfTheirLife) {
    // The value is a share of the lifetime: for a life of 2 s the fade starts at age 1. At 1.5
    // half the fade is left, so alpha is 0.8 * 0.5 = 0.4, and at 2 it is 0.
    confetti->setFadeOut(0.5f);
    ParticleEffect::Particle p;
    p.colour = {1, 0, 0, 0.8f};
    p.lifetime = 2;
    struct Case {
        float age;
        float alpha;
    };
    for (const Case c : {Case{0, 0.8f}, Case{1, 0.8f}, Case{1.5f, 0.4f}, Case{2, 0}}) {
        p.age = c.age;
        EXPECT_NEAR(confetti->drawnColour(p).a, c.alpha, 1e-5f) << c.age;
    }
}

}  // namespace
