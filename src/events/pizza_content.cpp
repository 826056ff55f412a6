#include <string>

#include "events/event_props.h"
#include "events/event_scene.h"
#include "events/face_the_camera.h"
#include "events/pizza_boi_tigger.h"
#include "events/pizza_spots.h"
#include "platform/engine/log.h"
#include "platform/graphics/low_poly.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/ui/text_mesh.h"

namespace game::events {
namespace {

constexpr float kShopZoneRadius = 8;
constexpr float kArrowDip = 25;  // degrees the arrow's tip points down
constexpr float kDropOffRadius = 6;

// Chosen by driving the mission along the streets: with a first stack of two (then three) and
// eight seconds a delivery, a steady driver reaches level 3 at about 90 seconds and still has
// time left to collect a third stack; three to start with left level 3 out of reach.
constexpr int kStartingPizzaCount = 2;
constexpr float kTimePerDelivery = 8;

std::shared_ptr<engine::Material> Paint(engine::Color c) {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, "PizzaProp");
    m->SetColor(c);
    return m;
}

// A solid arrow pointing along +z: a thick shaft and a wide arrowhead, its top in bright yellow
// and its sides and back a darker orange, so it reads as an arrow from above, from the side and
// from behind alike.
std::shared_ptr<engine::Mesh> ArrowMesh() {
    namespace lp = engine::lowpoly;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "PizzaArrow";
    const engine::Color top{1.0f, 0.85f, 0.1f, 1}, side{0.95f, 0.5f, 0.05f, 1};
    const float h = 0.45f;  // thickness
    // The shaft, from the tail to the arrowhead's back.
    lp::Block(*mesh, {-0.28f, 0, -1.1f}, {0.28f, h, 0.2f}, side);
    lp::Block(*mesh, {-0.24f, h, -1.06f}, {0.24f, h + 0.04f, 0.2f}, top);
    // The arrowhead: a wedge whose two front corners meet at the tip.
    const engine::Vec3 head[8] = {{-0.8f, 0, 0.2f}, {0, 0, 1.3f}, {0, 0, 1.3f}, {0.8f, 0, 0.2f},
                                  {-0.8f, h, 0.2f}, {0, h, 1.3f}, {0, h, 1.3f}, {0.8f, h, 0.2f}};
    lp::Solid(*mesh, head, side);
    const engine::Vec3 cap[8] = {{-0.72f, h, 0.24f},
                                 {0, h, 1.2f},
                                 {0, h, 1.2f},
                                 {0.72f, h, 0.24f},
                                 {-0.72f, h + 0.04f, 0.24f},
                                 {0, h + 0.04f, 1.2f},
                                 {0, h + 0.04f, 1.2f},
                                 {0.72f, h + 0.04f, 0.24f}};
    lp::Solid(*mesh, cap, top);
    return mesh;
}

// The arrow that floats above the car and points to the next target, dipping a little towards
// it so the chase camera sees its top; the distance floats above it, always turned to the
// camera.
engine::GameObject& BuildArrow(engine::Engine& e, PizzaBoiTigger& mission) {
    engine::GameObject& arrow = e.CreateObject("PizzaArrow");
    auto paint = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "PizzaArrow");
    paint->SetColor({1, 1, 1, 1});
    engine::GameObject& body = e.CreateObject("ArrowBody", &arrow);
    body.transform().SetLocalPosition({0, 2.1f, 0});
    body.transform().SetLocalRotation(engine::Quat::Euler(-kArrowDip, 0, 0));
    body.transform().SetLocalScale({1.25f, 1.25f, 1.25f});
    body.AddComponent<engine::MeshRenderer>(ArrowMesh(), paint);
    engine::GameObject& label = e.CreateObject("DistanceText", &arrow);
    label.transform().SetLocalPosition({0, 3.1f, 0});
    auto& text = label.AddComponent<engine::TextMesh>();
    text.fontSize = 6;
    text.characterSize = 1;
    text.bold = true;
    text.anchor = engine::TextAnchor::MiddleCenter;
    text.alignment = engine::TextAlignment::Center;
    text.outlineWidth = 0.03f;  // readable over the sky and the road
    label.AddComponent<FaceTheCamera>();
    mission.distanceToShopTXT = text;
    arrow.SetActive(false);
    return arrow;
}

}  // namespace

const std::vector<engine::Vec3>& PizzaDropOffSpots() {
    static const std::vector<engine::Vec3> spots = {
        {-346, 0, 95}, {-441, 0, 11},   {-251, 0, 11},  {-346, 0, -55}, {-441, 0, 95},
        {-251, 0, 95}, {-346, 0, -123}, {-441, 0, -55}, {-251, 0, -55},
    };
    return spots;
}

PizzaBoiTigger& BuildPizzaMission(engine::Engine& e, EventScene& scene,
                                  const std::vector<engine::GameObject*>& otherZones) {
    const EventRow& row = EventRowOf(EventSlot::PizzaBoi);
    engine::GameObject& shop = e.CreateObject(row.zone);
    shop.transform().SetPosition(row.start);
    auto& volume = shop.AddComponent<engine::SphereCollider>();
    volume.SetRadius(kShopZoneRadius);
    volume.SetIsTrigger(true);
    auto& mission = shop.AddComponent<PizzaBoiTigger>();
    mission.raceStartColl = &volume;
    mission.startingPizzaCount = kStartingPizzaCount;
    mission.timePerDelivery = kTimePerDelivery;

    // The kiosk stands behind the start line; it is no child of the turning shop object.
    engine::GameObject& kiosk = e.CreateObject("PizzaKiosk");
    kiosk.transform().SetPosition(row.start + engine::Vec3{0, -0.4f, 11});
    kiosk.AddComponent<engine::MeshRenderer>(engine::Mesh::Box({6, 3, 3}),
                                             Paint({0.8f, 0.15f, 0.1f, 1}));
    mission.raceicon = &kiosk;
    engine::GameObject& marker =
        BuildBeacon(e, shop, row.beacon, {0.95f, 0.25f, 0.1f, 1}, row.beaconLabel);
    marker.transform().SetLocalPosition({0, -row.start.y, 0});
    mission.pizzaShop = &marker;

    int n = 0;
    for (const engine::Vec3& spot : PizzaDropOffSpots()) {
        if (scene.layout && city::GroundHeightAt(*scene.layout, spot.x, spot.z) > 0.01f) {
            engine::LogWarning("Drop-off point at x " + std::to_string(spot.x) + ", z " +
                               std::to_string(spot.z) + " is not on a street; left out");
            continue;
        }
        engine::GameObject& point = e.CreateObject("PizzaDropOff" + std::to_string(++n));
        point.transform().SetPosition(spot);
        auto& trigger = point.AddComponent<engine::SphereCollider>();
        trigger.SetRadius(kDropOffRadius);
        trigger.SetCenter({0, 1, 0});
        trigger.SetIsTrigger(true);
        point.AddComponent<PizzaDropOff>().gameController = &mission;
        BuildBeacon(e, point, "DropOffMarker", {0.2f, 0.9f, 0.3f, 1}, "DROP");
        point.SetActive(false);
        mission.deliveryLocations.emplace_back(&point);
    }
    mission.arrow = &BuildArrow(e, mission);
    for (engine::GameObject* zone : otherZones) mission.allOtherTriggers.emplace_back(zone);

    WireEvent(mission, scene);
    mission.pizzaLevelTxtUI = scene.hud.pizzaLevel;
    mission.pizzaLevelTxt = scene.hud.pizzaLevelText;
    mission.pizzaCountTxtUI = scene.hud.pizzaMessage;
    mission.pizzaCountTxt1 = scene.hud.pizzaLine1;
    mission.pizzaCountTxt2 = scene.hud.pizzaLine2;
    mission.wrongCar = scene.hud.wrongCar;
    return mission;
}

}  // namespace game::events
