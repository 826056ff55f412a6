#include "platform/vehicle/car_camera.h"

#include <algorithm>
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

// Turns a flat unit heading a share of the way towards another about the vertical axis. Unlike
// a straight blend it never passes through nothing when the two point opposite ways.
Vec3 TurnTowards(Vec3 from, Vec3 to, float share) {
    const float a = std::atan2(from.x, from.z);
    float delta = std::atan2(to.x, to.z) - a;
    while (delta > engine::kPi) delta -= 2 * engine::kPi;
    while (delta < -engine::kPi) delta += 2 * engine::kPi;
    const float b = a + delta * std::clamp(share, 0.0f, 1.0f);
    return Vec3{std::sin(b), 0, std::cos(b)};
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
    const Vec3 nose = Flat(t.forward()).Normalized();
    const Vec3 flatVelocity = Flat(velocity);
    const float along = Vec3::Dot(flatVelocity, nose);
    // Reversing fast (or sliding backwards after a spin), the view turns round to stay behind
    // where the car goes, so the player sees the way; it settles back behind the nose once the
    // car slows. The two speeds keep it from flicking at the threshold.
    if (reversing_ ? along > -kReverseLeaveSpeed : along < -kReverseEnterSpeed)
        reversing_ = !reversing_;
    Vec3 wanted = nose;
    if (reversing_) {
        wanted = flatVelocity.Normalized();
    } else if (flatVelocity.Length() > 4.0f && along > 0) {
        // Behind the car's motion when it moves fast enough, so a slide swings the view round;
        // behind its nose otherwise.
        wanted = Vec3::Lerp(nose, flatVelocity.Normalized(), 0.5f).Normalized();
    }
    if (wanted.SqrLength() < 1e-6f) wanted = heading_;
    heading_ = snap ? wanted : TurnTowards(heading_, wanted, Blend(headingSmoothing, dt));

    const Vec3 carPos = t.position();
    const Vec3 goal = carPos - heading_ * distance + Vec3{0, height, 0};
    base_ = snap ? goal : Vec3::Lerp(base_, goal, Blend(positionSmoothing, dt));
    const Vec3 pos = base_ + ShakeOffset(car, dt);
    engine::Transform& self = transform();
    self.SetPosition(pos);
    const Vec3 focus = carPos + velocity * lookAhead + Vec3{0, 1.0f, 0};
    if ((focus - pos).SqrLength() > 1e-4f) self.LookAt(focus);
}

Vec3 CarCamera::ShakeOffset(const Car& car, float dt) {
    const Car::Impact& hit = car.lastImpact();
    if (impactsSeen_ < 0) impactsSeen_ = hit.count;  // hits before the camera came are old news
    if (hit.count != impactsSeen_) {
        impactsSeen_ = hit.count;
        shake_ = std::max(shake_, std::clamp(hit.speed / 20.0f, 0.2f, 1.0f));
        shakeAge_ = 0;
    }
    if (shake_ <= 0) return Vec3::Zero();
    shakeAge_ += dt;
    const float left = 1.0f - shakeAge_ / std::max(shakeSeconds, 1e-3f);
    if (left <= 0) {
        shake_ = 0;
        return Vec3::Zero();
    }
    // A quick, uneven judder that dies away: three unrelated frequencies, no randomness, so a
    // replay shakes the same.
    const float a = shakeAge_ * 2.0f * engine::kPi;
    const float size = shakeMetres * shake_ * left * left;
    return Vec3{std::sin(a * 23.0f), std::sin(a * 31.0f + 1.3f) * 0.7f,
                std::sin(a * 19.0f + 2.1f)} *
           size;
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
