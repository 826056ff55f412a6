#include "platform/vehicle/car_camera.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/graphics/camera.h"
#include "platform/physics/rigidbody.h"
#include "platform/sound/audio_source.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"

namespace vehicle {

namespace {

using engine::Vec3;

struct ViewPreset {
    float distance, height;
};
constexpr ViewPreset kViews[] = {{6.5f, 2.2f}, {9.5f, 3.4f}, {4.2f, 1.3f}};

Vec3 Flat(Vec3 v) {
    return Vec3{v.x, 0, v.z};
}

float Blend(float rate, float dt) {
    return 1.0f - std::exp(-rate * dt);
}

}  // namespace

Car* CarCamera::followed() const {
    if (Car* car = target.get()) return car;
    return VehicleManager::Get(engine()).activePlayer();
}

bool CarCamera::orbiting() const {
    const auto* orbit = GetComponent<CarSelectionOrbit>();
    return orbit && orbit->isActiveAndEnabled();
}

void CarCamera::LateUpdate() {
    const Car* car = followed();
    if (!car || orbiting()) {
        placed_ = false;
        return;
    }
    Place(*car, engine().time().deltaTime, !placed_);
    placed_ = true;
}

void CarCamera::Snap() {
    if (const Car* car = followed()) {
        Place(*car, 0, true);
        placed_ = true;
    }
}

void CarCamera::NextView() {
    view_ = (view_ + 1) % static_cast<int>(std::size(kViews));
    distance = kViews[view_].distance;
    height = kViews[view_].height;
}

void CarCamera::Place(const Car& car, float dt, bool snap) {
    const engine::Transform& t = car.transform();
    const Vec3 velocity = car.rigidbody().velocity();
    // Behind the car's motion when it moves fast enough, so a slide swings the view round;
    // behind its nose otherwise.
    Vec3 wanted = Flat(t.forward()).Normalized();
    const Vec3 flatVelocity = Flat(velocity);
    if (flatVelocity.Length() > 4.0f && Vec3::Dot(flatVelocity, wanted) > 0)
        wanted = Vec3::Lerp(wanted, flatVelocity.Normalized(), 0.5f).Normalized();
    if (wanted.SqrLength() < 1e-6f) wanted = heading_;
    heading_ =
        snap ? wanted : Vec3::Lerp(heading_, wanted, Blend(headingSmoothing, dt)).Normalized();

    const Vec3 carPos = t.position();
    const Vec3 goal = carPos - heading_ * distance + Vec3{0, height, 0};
    engine::Transform& self = transform();
    const Vec3 pos = snap ? goal : Vec3::Lerp(self.position(), goal, Blend(positionSmoothing, dt));
    self.SetPosition(pos);
    const Vec3 focus = carPos + velocity * lookAhead + Vec3{0, 1.0f, 0};
    if ((focus - pos).SqrLength() > 1e-4f) self.LookAt(focus);
}

void CarSelectionOrbit::LateUpdate() {
    const auto* camera = GetComponent<CarCamera>();
    const Car* car = camera ? camera->followed() : VehicleManager::Get(engine()).activePlayer();
    if (!car) return;
    angle = std::fmod(angle + degreesPerSecond * engine().time().deltaTime, 360.0f);
    const engine::Transform& t = car->transform();
    const Vec3 ahead = Flat(t.forward()).Normalized();
    const Vec3 side = Vec3::Cross(Vec3::Up(), ahead);
    const float a = angle * engine::kDeg2Rad;
    const Vec3 offset = (ahead * std::cos(a) + side * std::sin(a)) * distance;
    const Vec3 centre = t.position() + Vec3{0, 0.6f, 0};
    transform().SetPosition(centre + offset + Vec3{0, height, 0});
    transform().LookAt(centre);
}

CarCamera& CreateCarCamera(engine::Engine& engine) {
    engine::GameObject& o = engine.CreateObject("VexaCamera");
    o.tag = "MainCamera";
    o.AddComponent<engine::Camera>();
    o.AddComponent<engine::AudioListener>();
    CarCamera& camera = o.AddComponent<CarCamera>();
    o.AddComponent<CarSelectionOrbit>().SetEnabled(false);
    return camera;
}

}  // namespace vehicle
