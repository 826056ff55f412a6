/*
 * Feeds the drift manager from a car: DriftFeed reports slide state and speed each frame, and
 * DriftCollision zeroes the running score on contact with a wall. Both look the manager up once in
 * Awake and leave it alone when none was found.
 */
#include "driving/drift_collision.h"

#include <cmath>

#include "driving/drift_manager.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_types.h"
#include "platform/vehicle/car.h"

namespace game {

void DriftCollision::Awake() {
    manager = engine().FindObjectOfType<DriftManager>();
}

void DriftCollision::OnCollisionEnter(const engine::Collision& collision) {
    if (!manager || !collision.gameObject) return;
    if (collision.gameObject->tag == cornerTag) manager->driftScore = 0;
}

void DriftFeed::Awake() {
    manager = engine().FindObjectOfType<DriftManager>();
    car_ = GetComponent<vehicle::Car>();
}

void DriftFeed::Update() {
    vehicle::Car* car = car_.get();
    if (!car) return;
    float slip = car->RearSidewaysSlip();
    // The sign only tells the side, so -0.3 slides like 0.3, while exactly 0.25 does not.
    sliding = std::fabs(slip) > kSlideThreshold;
    if (!CompareTag("Player") || !manager) return;
    if (sliding)
        manager->StartDrfit();
    else
        manager->StopDrift();
    manager->isDriftingTemp = sliding;
    manager->speed = car->speed();
}

}  // namespace game
