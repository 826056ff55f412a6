/*
 * Walks a pedestrian round its points one physics step at a time until a trigger contact leads to
 * Hit. That sets smashed to 1, after which FixedUpdate slides the body towards the death point
 * while a delayed routine waits to destroy it.
 */
#include "life/patrolling.h"

#include "life/pedestrian_common.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game {

void Patrolling::Start() {
    rb = GetComponent<engine::Rigidbody>();
    current = 0;
    smashed = 0;
}

void Patrolling::FixedUpdate() {
    const float dt = engine().time().fixedDeltaTime;
    if (points.empty()) {
        // Not valid scene content; a smashed walker still slides.
        if (smashed == 1)
            pedestrian::SlideToDeath(transform(), death ? &death->transform() : nullptr, dt);
        return;
    }
    // The index is a public field and the list may shrink, so it is brought back into range before
    // it is used.
    if (current < 0 || current >= static_cast<int>(points.size())) current = 0;
    engine::GameObject* point = points[static_cast<size_t>(current)].get();
    // An empty reference makes the walker's own position the target; the distance is then 0 and
    // the point is passed over.
    const engine::Vec3 target = point ? point->transform().position() : transform().position();
    const engine::Vec3 here = transform().position();
    // StepTowards lands exactly on a target within reach, which is why so small a tolerance works.
    // The step that finds it there only advances the index.
    if (smashed == 1 || engine::Vec3::Distance(here, target) < pedestrian::kArrived) {
        current = (current + 1) % static_cast<int>(points.size());
    } else {
        pedestrian::StepTowards(transform(), target, speed * dt);
        engine::Vec3 facing = target - here;
        // Dropping the height keeps the walker upright on slopes; a direction of almost no length
        // gives no heading, so the old one stays.
        facing.y = 0;
        if (facing.Length() > 1e-4f) transform().SetRotation(engine::Quat::LookRotation(facing));
    }
    if (smashed == 1)
        pedestrian::SlideToDeath(transform(), death ? &death->transform() : nullptr, dt);
}

void Patrolling::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("pedcoll")) Hit();
    if (other.CompareTag("Player")) Hit();
}

void Patrolling::Hit() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (rb) rb->SetIsKinematic(false);
    smashed = 1;
    pedestrian::Knock(rb.get());
    pedestrian::TriggerFall(m_Animator.get());
    StartRoutine("Die4Realz", pedestrian::RemoveAfter(*this, kRemoveAfter));
}

}  // namespace game
