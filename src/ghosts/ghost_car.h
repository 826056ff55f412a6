#pragma once

#include <array>

#include "ghosts/ghost_track.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

namespace engine {
class Skidmarks;
}

namespace vehicle {
struct CarModel;
}

namespace game::ghosts {

// The ghost's look: the body and wheels of a car model in one see-through paint, with no body,
// collider or sound, so it passes through everything and nothing notices it. Placed pose by
// pose; its sliding wheels lay faint marks on the scene's skidmarks.
class GhostCar : public engine::Component {
public:
    // The ghost of `model`: a root object named "GhostCar" with "Chassis" and four wheels.
    static GhostCar& Create(engine::Engine& engine, const vehicle::CarModel& model);

    void Place(const GhostPose& pose);
    // A jump (a new run): the next marks start fresh instead of joining the last ones.
    void BreakMarks();

    // How opaque the ghost's paint is.
    static constexpr float kOpacity = 0.38f;
    // How dark its skid marks are next to the real car's.
    static constexpr float kMarkIntensity = 0.45f;

private:
    void Build(const vehicle::CarModel& model);
    void LayMarks(const GhostPose& pose);
    engine::Skidmarks* SceneSkidmarks();

    std::array<engine::Ref<engine::GameObject>, kWheels> wheels_;
    std::array<engine::Vec3, kWheels> wheelPlaces_{};
    std::array<int, kWheels> lastMark_{-1, -1, -1, -1};
    float wheelRadius_ = 0.33f;
    engine::Ref<engine::Skidmarks> skidmarks_;
};

}  // namespace game::ghosts
