/*
 * Fades objects that a ray from the camera hits before the followed object's distance, and gives
 * the spawned object to that camera as its target. Faders touched by the ray gather in `prevHit`
 * over the frames and are restored together once the ray hits nothing. Spawner supplies the
 * target, without which LateUpdate does nothing.
 */
#include "camera/see_through_controller.h"

#include <algorithm>

#include "camera/object_fader.h"
#include "platform/engine/engine.h"
#include "platform/graphics/camera.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace game {

void SeeThroughController::Start() {
    myTransform = &transform();
    cam = GetComponent<engine::Camera>();
}

void SeeThroughController::LateUpdate() {
    engine::GameObject* followed = target.get();
    if (!followed) return;
    myTransform = &transform();
    if (!fadeObjects) return;
    auto* physics = engine().Module<engine::PhysicsWorld>();
    if (!physics) return;

    const engine::Vec3 p = followed->transform().position() + targetOffSet;
    const engine::Vec3 eye = myTransform->position();
    // Ends the ray at the target's distance, so objects farther away stay solid.
    const float d = (p - eye).Length();
    engine::Vec3 origin = eye;
    engine::Vec3 direction = myTransform->forward();
    // Orthographic view rays are parallel, so the ray must start at the target's own screen point
    // instead of the camera's position.
    if (engine::Camera* c = cam.get(); c && c->orthographic) {
        engine::Ray ray = c->ScreenPointToRay(c->WorldToScreenPoint(p));
        origin = ray.origin;
        direction = ray.direction;
    }
    std::vector<engine::RaycastHit> hits = physics->RaycastAll(origin, direction, d, fadeLayer);

    // Any hit counts, even one without a fader, and keeps earlier objects faded. Faders destroyed
    // meanwhile read as null and are skipped.
    if (hits.empty()) {
        for (auto it = prevHit.rbegin(); it != prevHit.rend(); ++it)
            if (ObjectFader* f = it->get()) f->Fade(false);
        prevHit.clear();
        return;
    }
    for (const engine::RaycastHit& hit : hits) {
        // A collider that belongs to a rigidbody is traced to the body's object, where the fader
        // is looked up.
        engine::GameObject* owner = hit.rigidbody ? &hit.rigidbody->gameObject() : hit.gameObject;
        ObjectFader* fader = owner ? owner->GetComponent<ObjectFader>() : nullptr;
        if (!fader) continue;
        if (std::find(prevHit.begin(), prevHit.end(), fader) == prevHit.end())
            prevHit.emplace_back(fader);
        fader->Fade(true);
    }
}

void Spawner::Start() {
    if (!STController) STController = engine().FindObjectOfType<SeeThroughController>();
    if (!PlayerObject) return;
    SeeThroughController* controller = STController.get();
    // Keeps the controller off until it has its new target. Without a controller the object is
    // still created.
    if (controller) controller->SetEnabled(false);
    engine::GameObject& copy =
        engine().Instantiate(PlayerObject, transform().position(), transform().rotation());
    if (controller) {
        controller->target = copy;
        controller->SetEnabled(true);
    }
}

}  // namespace game
