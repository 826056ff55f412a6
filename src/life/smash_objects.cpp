#include "life/smash_objects.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game {

void SmashObjects::Start() {
    rb = GetComponent<engine::Rigidbody>();
}

void SmashObjects::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!rb) return;
    rb->SetIsKinematic(false);
    // An impulse of the prop's own mass: one metre per second upwards, whatever it weighs.
    rb->AddForce(engine::Vec3::Up() * rb->mass(), engine::ForceMode::Impulse);
}

}  // namespace game
