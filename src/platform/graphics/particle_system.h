#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/graphics/registry.h"

namespace engine {

class Texture;

struct Particle {
    Vec3 position;  // world space
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float size = 1;
    Color color;
};

enum class ParticlePreset {
    Explosion,  // one hot burst that expands, rises and fades, no loop
    TyreSmoke,  // a steady grey plume while playing
};

// A particle effect simulated on the CPU every frame, in world space. Emission follows the
// settings below; the renderer draws each particle as a soft round sprite facing the camera
// (or the texture when set).
class ParticleSystem : public Component {
public:
    // --- Settings ---
    float duration = 5;  // seconds of one cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 2;
    float startLifetimeJitter = 0.3f;  // fraction
    float startSpeed = 2;
    float startSpeedJitter = 0.3f;
    float startSize = 0.5f;
    float endSizeFactor = 2;  // size at the end of a particle's life, times the start size
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravityModifier = 0;  // times 9.81 m/s2 downward
    float drag = 0;             // per second
    float rateOverTime = 10;    // particles per second
    int burstCount = 0;         // particles emitted at the start of each cycle
    float shapeRadius = 0.2f;   // emission sphere radius
    float coneAngle = 25;       // degrees around the object's +Y; 180 emits every way
    int maxParticles = 500;
    bool additive = false;  // glowing (fire) rather than covering (smoke)
    std::shared_ptr<Texture> texture;

    void ApplyPreset(ParticlePreset preset);

    // --- Control ---
    // Starts (or continues) emitting, also on child systems when asked.
    void Play(bool withChildren = true);
    // Stops emitting; live particles fade out as usual.
    void Stop(bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return cycleTime_; }

    // Advances the simulation by dt seconds (the engine calls this every frame).
    void Simulate(float dt);
    // The per-system cap after the quality level's limit is applied (set by the renderer).
    void SetParticleBudget(int budget) { budget_ = budget; }

    void Start() override;
    void Update() override;
    static const LiveList<ParticleSystem>& live(Engine& engine);

protected:
    void OnBecameLive() override;
    void OnBecameDormant() override;

private:
    void SpawnOne();
    float Jitter(float base, float fraction);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitAccumulator_ = 0;
    bool burstDone_ = false;
    int budget_ = 1 << 30;
    std::minstd_rand rng_{12345u};
};

}  // namespace engine
