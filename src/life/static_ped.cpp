/*
 * Leaves a standing pedestrian alone until a collider tagged "Player" enters its trigger. That
 * contact kicks the body, starts the fall and sets smashed, and from then on FixedUpdate slides it
 * towards the death point.
 */
#include "life/static_ped.h"

#include "life/pedestrian_common.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game {

void StaticPed::Start() {
    rb = GetComponent<engine::Rigidbody>();
}

void StaticPed::FixedUpdate() {
    if (smashed == 1)
        pedestrian::SlideToDeath(transform(), death ? &death->transform() : nullptr,
                                 engine().time().fixedDeltaTime);
}

void StaticPed::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Looked up again if the reference is empty; with no body at all Knock does nothing and the
    // fall still plays.
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    pedestrian::Knock(rb.get());
    smashed = 1;
    pedestrian::TriggerFall(m_Animator.get());
    StartRoutine("Die4Realz", pedestrian::RemoveAfter(*this, kRemoveAfter));
}

}  // namespace game
