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
#include "platform/vehicle/car_body_meshes.h"
#include "platform/vehicle/car_models.h"

namespace game::life {
namespace {

using engine::Color;
using engine::Vec3;

// The city's own cars, in the game's car style (body, glass, wheels, lamps) but in shapes of
// their own, none of them one of the player's six: a saloon cab, a box van, a small hatch and a
// pickup, each in three paints.
struct Look {
    const char* name;
    Vec3 size;  // the body's full size
    float wheelBase, track, wheelRadius;
    vehicle::BodyStyle style;
    std::array<Color, 3> paints;
};

const std::array<Look, 4> kLooks = {{
    {"Taxi",
     {1.8f, 1.4f, 4.4f},
     1.35f,
     0.76f,
     0.32f,
     {0.46f, 0.52f, 0.5f, 0.38f, 0.16f, -0.52f, -0.72f, 0.88f, true},
     {{{0.95f, 0.78f, 0.1f, 1}, {0.95f, 0.78f, 0.1f, 1}, {0.2f, 0.55f, 0.3f, 1}}}},
    {"Van",
     {1.9f, 1.95f, 4.7f},
     1.5f,
     0.82f,
     0.34f,
     {0.5f, 0.5f, 0.5f, 0.72f, 0.55f, -0.98f, -0.99f, 0.94f, false},
     {{{0.92f, 0.92f, 0.9f, 1}, {0.35f, 0.45f, 0.7f, 1}, {0.6f, 0.15f, 0.12f, 1}}}},
    {"Hatch",
     {1.7f, 1.45f, 3.7f},
     1.15f,
     0.72f,
     0.3f,
     {0.46f, 0.54f, 0.54f, 0.5f, 0.3f, -0.82f, -0.9f, 0.9f, false},
     {{{0.2f, 0.35f, 0.75f, 1}, {0.75f, 0.2f, 0.25f, 1}, {0.3f, 0.3f, 0.32f, 1}}}},
    {"Pickup",
     {1.85f, 1.55f, 4.9f},
     1.6f,
     0.8f,
     0.34f,
     // The glass house is the cab; behind it the bed stays at the belt line.
     {0.5f, 0.56f, 0.56f, 0.45f, 0.28f, -0.12f, -0.16f, 0.9f, true},
     {{{0.45f, 0.5f, 0.35f, 1}, {0.55f, 0.35f, 0.2f, 1}, {0.85f, 0.85f, 0.8f, 1}}}},
}};

constexpr float kWheelWidth = 0.22f;

// A look in one paint as a car model, for the vehicle layer's body builder.
vehicle::CarModel ModelOf(const Look& look, size_t paint) {
    vehicle::CarModel m;
    m.objectName = std::string("Traffic") + look.name + std::to_string(paint);
    m.bodySize = look.size;
    m.bodyStyle = look.style;
    m.bodyColor = look.paints[paint];
    m.wheelBaseFront = m.wheelBaseRear = look.wheelBase;
    m.track = look.track;
    m.wheelRadius = look.wheelRadius;
    m.wheelWidth = kWheelWidth;
    return m;
}

// How high the body's underside stands above the road, from the model's own wheel set-up.
float Clearance(const vehicle::CarModel& m) {
    const float wheelY = m.mountHeight - m.suspensionDistance * 0.5f - m.bodyBottom;
    return m.wheelRadius - wheelY;
}

void AddPart(engine::Engine& e, engine::GameObject& parent, const char* name,
             std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
             Vec3 position) {
    engine::GameObject& part = e.CreateObject(name, &parent);
    part.layer = layers::kVehicles;
    part.transform().SetLocalPosition(position);
    auto& r = part.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    r.staticBatching = false;
}

// Meshes and the paint shared by every traffic car of an engine, so each look in each paint, and
// the wheels, draw as one instanced batch. Each engine keeps its own, built on its first car.
struct Garage : engine::EngineModule {
    std::shared_ptr<engine::Material> paint = [] {
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Traffic");
        m->SetColor(Color::White());  // the meshes carry their colours
        return m;
    }();
};

Garage& GarageOf(engine::Engine& e) {
    if (auto* g = e.Module<Garage>()) return *g;
    return e.AddModule<Garage>();
}

engine::GameObject& BuildCar(engine::Engine& e, engine::GameObject& parent, int index,
                             const Look& look) {
    const size_t paint = static_cast<size_t>(index) % look.paints.size();
    const vehicle::CarModel model = ModelOf(look, paint);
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
    const float clearance = Clearance(model);
    auto& box = car.AddComponent<engine::BoxCollider>();
    box.SetSize(look.size);
    box.SetCenter({0, clearance + look.size.y * 0.5f, 0});

    Garage& g = GarageOf(e);
    AddPart(e, car, "Body", vehicle::CarLookMesh(e, model), g.paint, {0, clearance, 0});
    const auto wheel = vehicle::CarWheelMesh(e, look.wheelRadius, kWheelWidth);
    const float r = look.wheelRadius, x = look.track, z = look.wheelBase;
    for (Vec3 p : {Vec3{-x, r, z}, Vec3{x, r, z}, Vec3{-x, r, -z}, Vec3{x, r, -z}})
        AddPart(e, car, "Wheel", wheel, g.paint, p);
    return car;
}

}  // namespace

engine::GameObject& AddTrafficCar(TrafficController& controller, int lane, float along, int index) {
    const Look& look = kLooks[static_cast<size_t>(index) % kLooks.size()];
    engine::GameObject& car = BuildCar(controller.engine(), controller.gameObject(), index, look);
    controller.AddCar(car, look.size * 0.5f, lane, along,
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
