#include "driving/end_of_the_world.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/graphics/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_camera.h"

namespace game {

namespace {
void Hide(const engine::Ref<engine::GameObject>& object) {
    if (object) object->SetActive(false);
}
}  // namespace

double EndOfTheWorld::now() const {
    return engine().time().time;
}

void EndOfTheWorld::Update() {
    ParticleSystem = player ? player->GetComponentInChildren<engine::ParticleSystem>() : nullptr;
    body = engine().Find("Chassis");
    if (entered_ < 0) return;

    // Out of control, the car is brought to a stop on the road instead of rolling off its end.
    if (player && !player->blownApart()) {
        engine::Rigidbody& rb = player->rigidbody();
        engine::Vec3 v = rb.velocity();
        const float flat = std::sqrt(v.x * v.x + v.z * v.z);
        if (flat > 0.01f) {
            const float slower = std::max(0.0f, flat - kStopping * engine().time().deltaTime);
            rb.SetVelocity({v.x * slower / flat, v.y, v.z * slower / flat});
        }
    }
    if (fade) {
        const float left = kReloadDelay - sinceEntry();
        const float dark = std::clamp(1.0f - left / kFadeSeconds, 0.0f, 1.0f);
        fade->gameObject().SetActive(dark > 0);
        fade->color = {0, 0, 0, dark};
    }
}

void EndOfTheWorld::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Hide(city);
    Hide(peds);
    Hide(traffic);
    if (player) player->canControl = false;
    entered_ = now();
    StartRoutine("Boom", Boom());
    StartRoutine("Die", Die());
}

engine::Routine EndOfTheWorld::Boom() {
    co_await engine::WaitForSeconds{kExplosionDelay};
    if (ParticleSystem) ParticleSystem->Play();
    Hide(body);
    if (player) {
        player->KillEngine();
        // Nothing of it is left standing: the wheels and panels fly off with the blast.
        player->BlowApart();
    }
    // The chase camera pulls back and up to take the blast in.
    if (auto* camera = engine().FindObjectOfType<vehicle::CarCamera>()) {
        camera->distance = kCameraDistance;
        camera->height = kCameraHeight;
    }
}

engine::Routine EndOfTheWorld::Die() {
    co_await engine::WaitForSeconds{kReloadDelay};
    engine::Scenes& scenes = engine().scenes();
    // Loading the active index restarts the same scene.
    scenes.LoadScene(scenes.activeIndex());
}

}  // namespace game
