#include "world/car_reset.h"

#include <cmath>
#include <memory>

#include "events/timed_event.h"
#include "life/traffic_network.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"

namespace game::world {

namespace {

constexpr float kLaneReach = 14;  // metres: a lane this near gives the heading on the road

// Whether the car stands over the road itself (a street or a plaza), not a pavement, a kerb or
// something it has climbed.
bool OverTheRoad(engine::Engine& engine, const vehicle::Car& car) {
    const engine::Vec3 from = car.transform().position() + engine::Vec3{0, 1.5f, 0};
    const engine::RaycastHit* top = nullptr;
    const auto hits = engine::InstallPhysics(engine).RaycastAll(from, {0, -1, 0}, 4.0f);
    for (const engine::RaycastHit& hit : hits)
        if (hit.rigidbody != &car.rigidbody() && (!top || hit.distance < top->distance)) top = &hit;
    return top && top->gameObject && top->gameObject->CompareTag("Road");
}

bool OnACourse(const TimedEvent& event) {
    const RunPhase phase = event.phase();
    return event.slot() != events::EventSlot::PizzaBoi &&
           (phase == RunPhase::Countdown || phase == RunPhase::Running);
}

}  // namespace

void WireCarReset(engine::Engine& engine, const city::CityLayout& layout) {
    auto lanes = std::make_shared<life::TrafficNetwork>(life::BuildTrafficNetwork(layout));
    vehicle::VehicleManager::Get(engine).resetPlace =
        [&engine, lanes](const vehicle::Car& car) -> std::optional<vehicle::VehicleManager::Place> {
        for (const TimedEvent* event : engine.FindObjectsOfType<TimedEvent>())
            if (OnACourse(*event)) {
                engine::Vec3 retry = event->row().retry;
                retry.y = 0;  // on the ground, as the lanes are
                return {{retry, event->row().heading}};
            }
        const engine::Vec3 at = car.transform().position();
        const std::optional<life::LanePlace> lane =
            life::NearestLanePlace(*lanes, at, car.transform().forward());
        if (!lane) return std::nullopt;
        const float heading = std::atan2(lane->direction.x, lane->direction.z) * engine::kRad2Deg;
        // Already on the road: it stays where it is, turned along the street when it is in one.
        if (OverTheRoad(engine, car)) {
            if (engine::Vec3::Distance(at, lane->position) > kLaneReach) return std::nullopt;
            return {{{at.x, lane->position.y, at.z}, heading}};
        }
        return {{lane->position, heading}};
    };
}

}  // namespace game::world
