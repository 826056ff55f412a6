#pragma once

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/vehicle/wheel.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Skidmarks;
}  // namespace engine

namespace vehicle {

class Car;

// The car's looks and sounds that follow its physics: tyre smoke and skidmarks from sliding
// wheels, the engine and tyre-squeal loops, and the explosion. The car builder wires the parts;
// the car calls Refresh after each frame's updates. A solid hit plays the crunch. The controller's
// settings can switch smoke and skidmarks off.
class CarEffects : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> explosion;
    std::array<engine::Ref<engine::ParticleSystem>, kWheelCount> smoke;
    engine::Ref<engine::AudioSource> engineLow, engineHigh, squeal;
    // Plays the one-off sounds (the explosion); never stopped by the loops.
    engine::Ref<engine::AudioSource> oneShots;

    // Slip (sideways or along) above which a wheel smokes and marks the road.
    float slipThreshold = 0.25f;

    void Refresh(Car& car);
    // Back to a clean car: no smoke, explosion stopped, sounds as for an idle engine.
    void Reset();

    bool smoking(int wheel) const { return smoking_[static_cast<size_t>(wheel & 3)]; }
    // Whether the wheel slides on the ground hard enough to mark the road (whether or not the
    // settings let it smoke or leave marks).
    bool sliding(int wheel) const { return sliding_[static_cast<size_t>(wheel & 3)]; }
    // How many wall-hit crunches have been played.
    int crunches() const { return crunches_; }

private:
    void UpdateWheel(Car& car, int index, bool particles, engine::Skidmarks* marks);
    void UpdateSound(Car& car);
    engine::Skidmarks* SceneSkidmarks();

    std::array<bool, kWheelCount> smoking_{};
    std::array<bool, kWheelCount> sliding_{};
    std::array<int, kWheelCount> lastMark_{-1, -1, -1, -1};
    engine::Ref<engine::Skidmarks> skidmarks_;
    bool exploded_ = false;
    int impactsHeard_ = 0;
    int crunches_ = 0;
    bool soundsStarted_ = false;
};

}  // namespace vehicle
