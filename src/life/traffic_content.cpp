#include "life/traffic_content.h"

#include <array>
#include <memory>
#include <string>

#include "core/layers.h"
#include "life/traffic.h"
#include "life/traffic_network.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_module.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game::life {
namespace {

using engine::Color;
using engine::Vec3;

// The city's own cars: boxy shapes that are clearly not one of the player's six.
struct Look {
    const char* name;
    Vec3 body;         // full size of the lower body
    Vec3 cabin;        // full size of the cabin, sitting on the body
    float cabinShift;  // along the car, + = forward
    std::array<Color, 3> paints;
};

const std::array<Look, 4> kLooks = {{
    {"Taxi",
     {1.8f, 0.7f, 4.3f},
     {1.6f, 0.55f, 2.2f},
     -0.2f,
     {{{0.95f, 0.78f, 0.1f, 1}, {0.95f, 0.78f, 0.1f, 1}, {0.2f, 0.55f, 0.3f, 1}}}},
    {"Van",
     {1.9f, 1.0f, 4.6f},
     {1.85f, 0.8f, 3.4f},
     -0.55f,
     {{{0.92f, 0.92f, 0.9f, 1}, {0.35f, 0.45f, 0.7f, 1}, {0.6f, 0.15f, 0.12f, 1}}}},
    {"Hatch",
     {1.7f, 0.65f, 3.7f},
     {1.5f, 0.55f, 2.0f},
     -0.35f,
     {{{0.2f, 0.35f, 0.75f, 1}, {0.75f, 0.2f, 0.25f, 1}, {0.3f, 0.3f, 0.32f, 1}}}},
    {"Pickup",
     {1.85f, 0.8f, 4.8f},
     {1.7f, 0.6f, 1.6f},
     0.6f,
     {{{0.45f, 0.5f, 0.35f, 1}, {0.55f, 0.35f, 0.2f, 1}, {0.85f, 0.85f, 0.8f, 1}}}},
}};

constexpr float kClearance = 0.3f;  // body underside above the road
constexpr float kWheelRadius = 0.32f;

class Paints {
public:
    std::shared_ptr<engine::Material> Get(Color c) {
        for (auto& [color, m] : cache_)
            if (color.r == c.r && color.g == c.g && color.b == c.b) return m;
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Traffic");
        m->SetColor(c);
        cache_.emplace_back(c, m);
        return m;
    }

private:
    std::vector<std::pair<Color, std::shared_ptr<engine::Material>>> cache_;
};

void AddPart(engine::Engine& e, engine::GameObject& parent, const char* name,
             std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
             Vec3 position, engine::Quat rotation = engine::Quat::Identity()) {
    engine::GameObject& part = e.CreateObject(name, &parent);
    part.layer = layers::kVehicles;
    part.transform().SetLocalPosition(position);
    part.transform().SetLocalRotation(rotation);
    auto& r = part.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    r.staticBatching = false;
}

struct LookMeshes {
    std::shared_ptr<engine::Mesh> body, cabin;
};

engine::GameObject& BuildCar(engine::Engine& e, engine::GameObject& parent, int index,
                             const Look& look, const LookMeshes& meshes,
                             const std::shared_ptr<engine::Mesh>& wheel, Paints& paints) {
    engine::GameObject& car =
        e.CreateObject(std::string("Traffic") + look.name + "_" + std::to_string(index), &parent);
    car.layer = layers::kVehicles;
    car.tag = "Traffic";
    auto& body = car.AddComponent<engine::Rigidbody>();
    body.SetMass(1100);
    body.SetUseGravity(false);
    // Flat on the road: shoves move and turn nothing but its place on the ground; the
    // controller owns its heading.
    body.SetConstraints(engine::kFreezePositionY | engine::kFreezeRotation);
    const float height = look.body.y + look.cabin.y;
    auto& box = car.AddComponent<engine::BoxCollider>();
    box.SetSize({look.body.x, height, look.body.z});
    box.SetCenter({0, kClearance + height * 0.5f, 0});

    const Color paint = look.paints[static_cast<size_t>(index) % look.paints.size()];
    AddPart(e, car, "Body", meshes.body, paints.Get(paint),
            {0, kClearance + look.body.y * 0.5f, 0});
    AddPart(e, car, "Cabin", meshes.cabin, paints.Get({0.16f, 0.2f, 0.25f, 1}),
            {0, kClearance + look.body.y + look.cabin.y * 0.5f, look.cabinShift});
    const float wx = look.body.x * 0.5f - 0.05f, wz = look.body.z * 0.5f - 0.75f;
    const auto tyre = paints.Get({0.06f, 0.06f, 0.06f, 1});
    const auto side = engine::Quat::Euler(0, 0, 90);
    for (Vec3 p : {Vec3{-wx, kWheelRadius, wz}, Vec3{wx, kWheelRadius, wz},
                   Vec3{-wx, kWheelRadius, -wz}, Vec3{wx, kWheelRadius, -wz}})
        AddPart(e, car, "Wheel", wheel, tyre, p, side);
    return car;
}

// Meshes and paints shared by every traffic car of an engine, so each part draws as one instanced
// batch. Each engine keeps its own, built on its first traffic car.
struct Garage : engine::EngineModule {
    Paints paints;
    std::vector<LookMeshes> meshes;
    std::shared_ptr<engine::Mesh> wheel = engine::Mesh::Cylinder(kWheelRadius, 0.24f, 10);
    Garage() {
        for (const Look& look : kLooks)
            meshes.push_back({engine::Mesh::Box(look.body), engine::Mesh::Box(look.cabin)});
    }
};

Garage& GarageOf(engine::Engine& e) {
    if (auto* g = e.Module<Garage>()) return *g;
    return e.AddModule<Garage>();
}

}  // namespace

engine::GameObject& AddTrafficCar(TrafficController& controller, int lane, float along, int index) {
    Garage& g = GarageOf(controller.engine());
    const size_t which = static_cast<size_t>(index) % kLooks.size();
    const Look& look = kLooks[which];
    engine::GameObject& car = BuildCar(controller.engine(), controller.gameObject(), index, look,
                                       g.meshes[which], g.wheel, g.paints);
    const float halfHeight = (look.body.y + look.cabin.y) * 0.5f;
    controller.AddCar(car, {look.body.x * 0.5f, halfHeight, look.body.z * 0.5f}, lane, along,
                      0x9E3779B9u * static_cast<uint32_t>(index + 1));
    return car;
}

TrafficObjects BuildTraffic(engine::Engine& e, const city::CityLayout& layout, int carCount) {
    auto net = std::make_shared<TrafficNetwork>(BuildTrafficNetwork(layout));

    engine::GameObject& waypoints = e.CreateObject(kTrafficWaypointsParent);
    for (size_t i = 0; i < net->lanes.size(); ++i) {
        const auto& lane = net->lanes[i];
        e.CreateObject("Lane" + std::to_string(i) + "_Start", &waypoints)
            .transform()
            .SetPosition(lane.start);
        e.CreateObject("Lane" + std::to_string(i) + "_End", &waypoints)
            .transform()
            .SetPosition(lane.end);
    }

    engine::GameObject& root = e.CreateObject(kTrafficParent);
    auto& controller = root.AddComponent<TrafficController>();
    controller.network = net;
    if (net->lanes.empty() || carCount <= 0) return {&controller, &waypoints};

    // Spread the cars over the lanes, one per lane at most, away from where the player starts.
    const size_t laneCount = net->lanes.size();
    const size_t stride = std::max<size_t>(1, laneCount / static_cast<size_t>(carCount));
    int placed = 0;
    for (size_t pass = 0; pass < stride && placed < carCount; ++pass) {
        for (size_t i = pass; i < laneCount && placed < carCount; i += stride) {
            const auto& lane = net->lanes[i];
            const float length = Vec3::Distance(lane.start, lane.end);
            const Vec3 spot = Vec3::Lerp(lane.start, lane.end, 0.5f);
            if (length < 12.0f || Vec3::Distance(spot, layout.playerSpawn) < 35.0f) continue;
            AddTrafficCar(controller, static_cast<int>(i), length * 0.5f, placed);
            ++placed;
        }
    }
    return {&controller, &waypoints};
}

}  // namespace game::life
