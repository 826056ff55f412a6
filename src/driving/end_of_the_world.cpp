/*
 * Ends the run when the player's car enters a trigger: the surroundings are hidden and control is
 * taken at once, while Boom and Die start side by side and both count from entry, so the reload
 * comes three seconds after the explosion. Update keeps the car's effect and body current for Boom
 * to use.
 */
#include "driving/end_of_the_world.h"

#include "platform/engine/engine.h"
#include "platform/graphics/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/car.h"

namespace game {

namespace {
void Hide(const engine::Ref<engine::GameObject>& object) {
    if (object) object->SetActive(false);
}
}  // namespace

void EndOfTheWorld::Update() {
    ParticleSystem = player ? player->GetComponentInChildren<engine::ParticleSystem>() : nullptr;
    body = engine().Find("Chassis");
}

void EndOfTheWorld::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Hide(city);
    Hide(peds);
    Hide(traffic);
    if (player) player->canControl = false;
    StartRoutine("Boom", Boom());
    StartRoutine("Die", Die());
}

engine::Routine EndOfTheWorld::Boom() {
    co_await engine::WaitForSeconds{kExplosionDelay};
    if (ParticleSystem) ParticleSystem->Play();
    Hide(body);
    if (player) player->KillEngine();
}

engine::Routine EndOfTheWorld::Die() {
    co_await engine::WaitForSeconds{kReloadDelay};
    engine::Scenes& scenes = engine().scenes();
    // Loading the active index restarts the same scene.
    scenes.LoadScene(scenes.activeIndex());
}

}  // namespace game
