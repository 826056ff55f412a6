/*
 * Simulates particles on the CPU: Update() passes the frame time to Simulate(), which ages and
 * moves the live ones, then spawns new ones through Emit() and SpawnOne(). playing_ covers the
 * whole run, emitting_ only the part that spawns. A one-shot drops emitting_ at the end of its
 * duration and playing_ once its last particle is gone. Stop() clears both, yet live particles go
 * on fading, because Simulate() moves them before it decides whether to emit.
 */
#include "platform/graphics/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/graphics/graphics_registry.h"

namespace engine {

namespace {
LiveList<ParticleSystem>& Live(Engine& engine) {
    return GraphicsRegistry::Of(engine).particles;
}

Color LerpColor(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

const LiveList<ParticleSystem>& ParticleSystem::live(Engine& engine) {
    return Live(engine);
}
void ParticleSystem::OnBecameLive() {
    Live(engine()).Add(this);
}
void ParticleSystem::OnBecameDormant() {
    Live(engine()).Remove(this);
}

void ParticleSystem::Start() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    Simulate(engine().time().deltaTime);
}

// Both presets set the same fields, so switching leaves no setting of the other behind. They turn
// playOnAwake off and start nothing, so Play() has to be called. Particles already alive take on
// the new colours at the next Simulate().
void ParticleSystem::ApplyPreset(ParticlePreset preset) {
    switch (preset) {
        case ParticlePreset::Explosion:
            duration = 1.5f;
            loop = false;
            playOnAwake = false;
            startLifetime = 1.4f;
            startLifetimeJitter = 0.4f;
            startSpeed = 9;
            startSpeedJitter = 0.5f;
            startSize = 1.2f;
            endSizeFactor = 3.5f;
            startColor = {1.0f, 0.72f, 0.25f, 1};
            endColor = {0.25f, 0.22f, 0.2f, 0};
            gravityModifier = -0.15f;  // hot smoke rises
            drag = 2.2f;
            rateOverTime = 0;
            burstCount = 80;
            shapeRadius = 0.6f;
            coneAngle = 180;
            maxParticles = 200;
            additive = false;
            break;
        case ParticlePreset::TyreSmoke:
            duration = 1;
            loop = true;
            playOnAwake = false;
            startLifetime = 2.2f;
            startLifetimeJitter = 0.3f;
            startSpeed = 0.8f;
            startSpeedJitter = 0.5f;
            startSize = 0.6f;
            endSizeFactor = 4;
            startColor = {0.85f, 0.85f, 0.85f, 0.55f};
            endColor = {0.9f, 0.9f, 0.9f, 0};
            gravityModifier = -0.05f;
            drag = 0.8f;
            rateOverTime = 40;
            burstCount = 0;
            shapeRadius = 0.15f;
            coneAngle = 40;
            maxParticles = 300;
            additive = false;
            break;
    }
}

void ParticleSystem::Play(bool withChildren) {
    // Only a start from rest resets the cycle; calling Play() on a running system does not by
    // itself repeat the burst.
    if (!playing_) {
        cycleTime_ = 0;
        burstDone_ = false;
        emitAccumulator_ = 0;
    }
    playing_ = true;
    emitting_ = true;
    if (withChildren)
        for (GameObject* child : gameObject().children())
            for (ParticleSystem* ps : child->GetComponentsInChildren<ParticleSystem>(true))
                if (ps != this) ps->Play(false);
}

void ParticleSystem::Stop(bool withChildren) {
    playing_ = false;
    emitting_ = false;
    if (withChildren)
        for (GameObject* child : gameObject().children())
            for (ParticleSystem* ps : child->GetComponentsInChildren<ParticleSystem>(true))
                if (ps != this) ps->Stop(false);
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren)
        for (GameObject* child : gameObject().children())
            for (ParticleSystem* ps : child->GetComponentsInChildren<ParticleSystem>(true))
                if (ps != this) ps->Clear(false);
}

// Uniform between base * (1 - fraction) and base * (1 + fraction): 9 with a fraction of 0.5 gives
// 4.5 to 13.5.
float ParticleSystem::Jitter(float base, float fraction) {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    return base * (1.0f + fraction * d(rng_));
}

void ParticleSystem::SpawnOne() {
    const int cap = std::min(maxParticles, budget_);
    if (static_cast<int>(particles_.size()) >= cap) return;
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const Transform& t = transform();
    // A direction inside the cone around the object's up axis.
    float cosMax = std::cos(Clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad);
    // Picking the cosine evenly, not the angle, spreads directions evenly over the cone's part of
    // the sphere. A coneAngle of 180 gives cosMax = -1 and so the whole sphere.
    float cz = Lerp(1.0f, cosMax, u(rng_));
    float sz = std::sqrt(std::max(0.0f, 1 - cz * cz));
    float phi = 2 * kPi * u(rng_);
    Vec3 local{sz * std::cos(phi), cz, sz * std::sin(phi)};
    Vec3 dir = t.rotation() * local;
    Particle p;
    p.position = t.position() + dir * (shapeRadius * u(rng_));
    p.velocity = dir * Jitter(startSpeed, startSpeedJitter);
    // The floor keeps the lifetime above zero, as Simulate() divides by it.
    p.lifetime = std::max(0.05f, Jitter(startLifetime, startLifetimeJitter));
    p.startSize = std::max(0.01f, startSize * (1.0f + 0.25f * (u(rng_) * 2 - 1)));
    p.size = p.startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move what is alive.
    const Vec3 gravity{0, -9.81f * gravityModifier, 0};
    // Exponential damping slows particles equally whatever the step length: two steps of dt / 2
    // multiply to the factor of one step of dt.
    const float damping = std::exp(-std::max(0.0f, drag) * dt);
    size_t keep = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * damping;
        p.position += p.velocity * dt;
        float k = p.age / p.lifetime;
        p.size = p.startSize * Lerp(1.0f, endSizeFactor, k);
        p.color = LerpColor(startColor, endColor, k);
        // Survivors move down in place, in order; keep never passes i, so no unread particle is
        // overwritten.
        particles_[keep++] = p;
    }
    particles_.resize(keep);

    // A finished one-shot stays playing until its last particle has faded.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    if (!playing_ || !emitting_) return;
    if (!burstDone_) {
        Emit(burstCount);
        burstDone_ = true;
    }
    // Carries fractions of a particle between frames. At 40 a second and steps of 1/60 second, the
    // first step reaches 0.67 and emits none; the second reaches 1.33, emits one and keeps 0.33.
    emitAccumulator_ += rateOverTime * dt;
    int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(n);
    Emit(n);
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
        if (loop) {
            // Keeps the overshoot so that cycles do not drift: 1.02 with a duration of 1 goes on
            // at 0.02. The lower limit avoids a remainder by zero.
            cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
            burstDone_ = false;
        } else {
            emitting_ = false;
            if (particles_.empty()) playing_ = false;
        }
    }
}

}  // namespace engine
