// The car blown apart: the engine dies, the body stops where it is and gives up its collider, the
// body and the wheels disappear and in their place panels and wheels fly off the spot, tumbling
// and bouncing as loose bodies, so nothing of the car is left hanging in the air. The explosion's
// flash, fire and smoke play from the car's "Explosion" effect (its bang goes with it).

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_body_meshes.h"
#include "platform/vehicle/car_effects.h"

namespace vehicle {

namespace {

using engine::Vec3;

struct Part {
    Vec3 center;  // in the car's frame
    Vec3 size;
    int paint;  // 0 body, 1 glass, 2 dark
};

// Panels cut from the body's box: bonnet, roof, boot lid, both doors and the two bumpers.
std::array<Part, 7> PanelsOf(const CarModel& m) {
    const Vec3 b = m.bodySize;
    const float top = m.bodyBottom + b.y, mid = m.bodyBottom + b.y * 0.45f;
    return {{{{0, top - b.y * 0.35f, b.z * 0.33f}, {b.x * 0.9f, 0.07f, b.z * 0.28f}, 0},
             {{0, top, -b.z * 0.05f}, {b.x * 0.8f, 0.07f, b.z * 0.34f}, 0},
             {{0, top - b.y * 0.3f, -b.z * 0.4f}, {b.x * 0.85f, 0.07f, b.z * 0.18f}, 1},
             {{-b.x * 0.5f, mid, 0}, {0.07f, b.y * 0.45f, b.z * 0.3f}, 0},
             {{b.x * 0.5f, mid, 0}, {0.07f, b.y * 0.45f, b.z * 0.3f}, 0},
             {{0, m.bodyBottom + 0.15f, b.z * 0.5f}, {b.x, 0.2f, 0.15f}, 2},
             {{0, m.bodyBottom + 0.15f, -b.z * 0.5f}, {b.x, 0.2f, 0.15f}, 2}}};
}

std::shared_ptr<engine::Material> Paint(engine::Color c) {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Wreck");
    m->SetColor(c);
    return m;
}

// A loose piece flung from the blast: out from the middle of the car, up, and spinning.
void Throw(engine::Engine& e, engine::GameObject& parent, const std::shared_ptr<engine::Mesh>& mesh,
           const std::shared_ptr<engine::Material>& paint, Vec3 at, engine::Quat rotation,
           Vec3 size, Vec3 out, int index) {
    engine::GameObject& o = e.CreateObject("WreckPart", &parent);
    o.transform().SetPositionAndRotation(at, rotation);
    auto& r = o.AddComponent<engine::MeshRenderer>(mesh, paint);
    r.staticBatching = false;
    o.AddComponent<engine::BoxCollider>().SetSize(size);
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetMass(12);
    // Scraping over the road they soon come to rest.
    body.SetDrag(0.6f);
    body.SetAngularDrag(2.5f);
    // A fixed spread per piece: every wreck looks alike, and tests can count on it.
    const float spread = 0.7f + 0.3f * std::sin(static_cast<float>(index) * 2.3f);
    const Vec3 flat = Vec3{out.x, 0, out.z}.Normalized();
    body.SetVelocity(flat * (Car::kWreckThrowSpeed * spread) +
                     Vec3{0, Car::kWreckLiftSpeed * spread, 0});
    body.SetAngularVelocity({std::sin(index * 1.7f) * 6.0f, std::cos(index * 1.3f) * 5.0f,
                             std::sin(index * 0.9f) * 7.0f});
}

}  // namespace

void Car::BlowApart() {
    if (wrecked_) return;
    wrecked_ = true;
    KillEngine();
    engine::Engine& e = engine();
    const engine::Transform& t = transform();

    // Where it stands, it stays: no collider left to push the parts about.
    if (body_) {
        body_->SetVelocity({0, 0, 0});
        body_->SetAngularVelocity({0, 0, 0});
        body_->SetIsKinematic(true);
    }
    for (engine::Collider* c : gameObject().GetComponents<engine::Collider>()) c->SetEnabled(false);
    if (engine::Transform* chassis = t.Find("Chassis")) chassis->gameObject().SetActive(false);
    for (Wheel& w : wheels_)
        if (w.visual) w.visual->SetActive(false);

    engine::GameObject& wreck = e.CreateObject(gameObject().name + "Wreckage");
    wreckage_ = &wreck;
    const std::array<std::shared_ptr<engine::Material>, 3> paints = {
        Paint(model_.bodyColor), Paint({0.2f, 0.28f, 0.35f, 1}), Paint({0.06f, 0.06f, 0.07f, 1})};
    int index = 0;
    for (const Part& p : PanelsOf(model_)) {
        const Vec3 at = t.TransformPoint(p.center);
        Throw(e, wreck, engine::Mesh::Box(p.size), paints[static_cast<size_t>(p.paint)], at,
              t.rotation(), p.size, at - t.position() + Vec3{0.01f * index, 0, 0.01f}, index);
        ++index;
    }
    const auto wheelMesh = CarWheelMesh(e, model_.wheelRadius, model_.wheelWidth);
    const auto rubber = Paint(engine::Color::White());
    const float d = model_.wheelRadius * 2;
    for (const Wheel& w : wheels_) {
        const Vec3 at =
            t.TransformPoint(w.mount - Vec3{0, w.suspensionDistance - w.compression, 0});
        Throw(e, wreck, wheelMesh, rubber, at, t.rotation(), {model_.wheelWidth, d, d},
              at - t.position(), index++);
    }
    if (CarEffects* effects = GetComponent<CarEffects>())
        if (effects->explosion && !effects->explosion->isPlaying()) effects->explosion->Play();
}

}  // namespace vehicle
