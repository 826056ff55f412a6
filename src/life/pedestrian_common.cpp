/*
 * Holds the movement and knock-down steps that the walking and standing pedestrians share, as free
 * functions that keep no state of their own.
 */
#include "life/pedestrian_common.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/graphics/animator.h"
#include "platform/physics/rigidbody.h"

namespace game::pedestrian {

void StepTowards(engine::Transform& self, engine::Vec3 target, float maxStep) {
    const engine::Vec3 p = self.position();
    const engine::Vec3 d = target - p;
    const float len = d.Length();
    // The first branch prevents overshoot and division by zero. With 0.1 m left and a step of 0.06
    // m, the factor is 0.6.
    if (len <= maxStep || len == 0.0f)
        self.SetPosition(target);
    else
        self.SetPosition(p + d * (maxStep / len));
}

void SlideToDeath(engine::Transform& self, engine::Transform* death, float dt) {
    if (death) StepTowards(self, death->position(), kSlideSpeed * dt);
}

void Knock(engine::Rigidbody* rb) {
    if (!rb) return;
    // Physics ignores an impulse on a kinematic body, so this must come before the force.
    rb->SetIsKinematic(false);
    rb->AddForce(engine::Vec3::Up(), engine::ForceMode::Impulse);
}

void TriggerFall(engine::Animator* animator) {
    if (animator) animator->SetTrigger("smashed");
}

// The coroutine holds a reference to the component, which must still exist when the wait ends.
engine::Routine RemoveAfter(engine::Component& self, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    self.engine().Destroy(&self.gameObject());
}

}  // namespace game::pedestrian
