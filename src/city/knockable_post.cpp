#include "city/knockable_post.h"

#include <algorithm>

#include "city/street_furniture_meshes.h"
#include "platform/engine/engine.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car.h"

namespace game::city {

namespace {

constexpr float kTipRate = 3.0f;  // rad/s the loose post starts toppling with
constexpr float kCarry = 0.7f;    // share of the car's velocity the post is flung with

}  // namespace

float KnockablePost::SpeedCost(Kind kind) {
    switch (kind) {
        case Kind::Lamp:
            return 0.12f;
        case Kind::TrafficLight:
            return 0.1f;
        case Kind::Tree:
            return 0.2f;
    }
    return 0.1f;
}

float KnockablePost::Mass(Kind kind) {
    switch (kind) {
        case Kind::Lamp:
            return 60;
        case Kind::TrafficLight:
            return 45;
        case Kind::Tree:
            return 120;
    }
    return 60;
}

std::shared_ptr<engine::Mesh> KnockablePost::LooseMesh(Kind kind, float yaw, int seed) {
    auto mesh = std::make_shared<engine::Mesh>();
    switch (kind) {
        case Kind::Lamp:
            AddStreetLamp(*mesh, {}, yaw);
            break;
        case Kind::TrafficLight:
            AddTrafficLight(*mesh, {}, yaw);
            break;
        case Kind::Tree:
            AddTree(*mesh, {}, seed);
            break;
    }
    mesh->MarkChanged();
    return mesh;
}

void KnockablePost::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    auto* car = other.gameObject().GetComponent<vehicle::Car>();
    if (!car) return;
    engine::Rigidbody& body = car->rigidbody();
    const engine::Vec3 velocity = body.velocity();
    // The car pays for it, a share of its speed and never all of it.
    body.SetVelocity(velocity * (1.0f - SpeedCost(kind)));
    KnockOver(velocity);
}

void KnockablePost::KnockOver(engine::Vec3 carVelocity) {
    // Out of the cell's merged mesh: its vertices fold onto one point, so its triangles vanish.
    if (cellMesh && firstVertex + vertexCount <= cellMesh->positions.size() && vertexCount > 0) {
        auto& p = cellMesh->positions;
        std::fill(p.begin() + firstVertex, p.begin() + firstVertex + vertexCount, p[firstVertex]);
        cellMesh->MarkChanged();
    }
    engine::Engine& e = engine();
    engine::GameObject& loose = e.CreateObject(gameObject().name + "Knocked");
    const engine::Vec3 foot = transform().position() - engine::Vec3{0, size.y * 0.5f, 0};
    loose.transform().SetPosition(foot);
    auto paint = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Dressing");
    paint->SetColor(engine::Color::White());  // the mesh's own colours
    auto& renderer = loose.AddComponent<engine::MeshRenderer>(LooseMesh(kind, yaw, seed), paint);
    renderer.staticBatching = false;
    auto& box = loose.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetCenter({0, size.y * 0.5f, 0});
    auto& rb = loose.AddComponent<engine::Rigidbody>();
    rb.SetMass(Mass(kind));
    rb.SetAngularDrag(0.8f);
    engine::Vec3 flat{carVelocity.x, 0, carVelocity.z};
    rb.SetVelocity(flat * kCarry + engine::Vec3{0, 1.5f, 0});
    // Toppling away from the car: about the horizontal axis across its path.
    const engine::Vec3 axis = engine::Vec3::Cross(engine::Vec3::Up(), flat.Normalized());
    rb.SetAngularVelocity(axis * kTipRate);
    gameObject().SetActive(false);
}

}  // namespace game::city
