/*
 * Steps an engine in simulated time and checks when particle systems emit, how many particles
 * live, and when they count as playing. A preset only configures a system; emission begins with
 * Play. An explosion ends by itself, whereas tyre smoke goes on until Stop.
 */
#include "platform/graphics/particle_system.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "test_support.h"

namespace {

inline engine::EngineOptions Options() {
    return testsupport::InMemoryOptions();
}

TEST(ParticleSystem, ExplosionBurstsOnPlayThenEnds) {
    engine::Engine e(Options());
    auto& go = e.CreateObject("Car");
    go.transform().SetPosition({10, 2, 5});
    auto& boom = go.AddComponent<engine::ParticleSystem>();
    boom.ApplyPreset(engine::ParticlePreset::Explosion);
    // A step without Play must leave the system idle, so applying the preset does not start it.
    e.Step(1.0f / 60);
    EXPECT_FALSE(boom.isPlaying());
    EXPECT_EQ(boom.particleCount(), 0);

    boom.Play();
    EXPECT_TRUE(boom.isPlaying());
    e.Step(1.0f / 60);
    // The whole burst appears in the first step after Play, not spread over several frames.
    EXPECT_EQ(boom.particleCount(), boom.burstCount);
    // Particles start around the object and fly outward.
    for (const auto& p : boom.particles())
        EXPECT_LT(engine::Vec3::Distance(p.position, {10, 2, 5}), boom.shapeRadius + 1.0f);
    e.RunFor(0.5);
    // Tracks the particle farthest from the object, since single ones may stay close.
    float spread = 0;
    for (const auto& p : boom.particles())
        spread = std::max(spread, engine::Vec3::Distance(p.position, {10, 2, 5}));
    EXPECT_GT(spread, 1.0f);
    // A one-shot: no more emission, and it stops once the last particle has faded.
    e.RunFor(5);
    EXPECT_EQ(boom.particleCount(), 0);
    EXPECT_FALSE(boom.isPlaying());
}

TEST(ParticleSystem, TyreSmokeEmitsWhilePlayingAndFadesAfterStop) {
    engine::Engine e(Options());
    auto& smoke = e.CreateObject("Wheel").AddComponent<engine::ParticleSystem>();
    smoke.ApplyPreset(engine::ParticlePreset::TyreSmoke);
    smoke.Play();
    e.RunFor(1.0);
    const int afterOne = smoke.particleCount();
    EXPECT_GT(afterOne, 20);
    e.RunFor(5.0);
    EXPECT_TRUE(smoke.isPlaying());  // loops
    // After six seconds of steady emission the number of live particles must still keep to the
    // limit.
    EXPECT_LE(smoke.particleCount(), smoke.maxParticles);
    // Stop ends emission and clears the playing flag at once, but live particles run out their
    // time. Four more seconds are enough for the last of them.
    smoke.Stop();
    EXPECT_FALSE(smoke.isPlaying());
    EXPECT_GT(smoke.particleCount(), 0);  // the plume fades on its own
    e.RunFor(4.0);
    EXPECT_EQ(smoke.particleCount(), 0);
}

TEST(ParticleSystem, PlayReachesChildSystemsAndClearEmpties) {
    engine::Engine e(Options());
    auto& root = e.CreateObject("Car");
    auto& child = e.CreateObject("Fx", &root);
    auto& a = root.AddComponent<engine::ParticleSystem>();
    auto& b = child.AddComponent<engine::ParticleSystem>();
    for (auto* ps : {&a, &b}) ps->ApplyPreset(engine::ParticlePreset::TyreSmoke);
    // Only the parent is told to play or clear, and the system on the child object has to follow
    // both calls.
    a.Play();
    EXPECT_TRUE(b.isPlaying());
    e.RunFor(0.5);
    EXPECT_GT(b.particleCount(), 0);
    a.Clear();
    EXPECT_EQ(a.particleCount(), 0);
    EXPECT_EQ(b.particleCount(), 0);
}

TEST(ParticleSystem, BudgetCapsLiveParticles) {
    engine::Engine e(Options());
    auto& ps = e.CreateObject("Fx").AddComponent<engine::ParticleSystem>();
    ps.ApplyPreset(engine::ParticlePreset::TyreSmoke);
    // Set after the preset, so the preset cannot overwrite it. At 1000 a second the budget of 25
    // is reached early, and the count must then sit exactly on it.
    ps.rateOverTime = 1000;
    ps.SetParticleBudget(25);
    ps.Play();
    e.RunFor(1.0);
    EXPECT_EQ(ps.particleCount(), 25);
}

}  // namespace
