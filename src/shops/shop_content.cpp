#include "shops/shop_content.h"

#include "core/scene_roots.h"
#include "core/update_cash.h"
#include "frontend/tutorial.h"
#include "frontend/ui_control_helper.h"
#include "map/map_content.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/ui/text_mesh.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/dashboard.h"
#include "shops/dealer_car_selection.h"
#include "shops/garage_customizer.h"
#include "shops/shop_panels.h"
#include "shops/shop_triggers.h"
#include "shops/shop_widgets.h"

namespace game {

namespace {

// The dealer's entry volume sits behind the parked car, so a car leaving the showroom drives
// away from it and out through the exit volume around the spot.
const engine::Vec3 kDealerEntry{-520, 0, -2};
const engine::Vec3 kDealerExitSize{20, 5, 20};
const engine::Vec3 kShopEntrySize{8, 4, 8};
const engine::Vec3 kGarageExitSize{44, 5, 44};

constexpr float kShopSpotRadius = 24;

std::shared_ptr<engine::Material> Glow(engine::Color c) {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::LitOpaque, "Marker");
    m->SetColor(c);
    return m;
}

engine::BoxCollider& TriggerBox(engine::GameObject& o, engine::Vec3 size) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetCenter({0, size.y / 2, 0});
    box.SetIsTrigger(true);
    return box;
}

void AddPart(engine::Engine& e, engine::GameObject& parent, const char* name,
             std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> paint,
             engine::Vec3 at, engine::Vec3 euler = {}) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalRotation(engine::Quat::Euler(euler));
    o.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(paint));
}

// A big green dollar sign over a gold disc, readable from across the plaza.
engine::GameObject& DollarMarker(engine::Engine& e, engine::GameObject& zone) {
    engine::GameObject& marker = e.CreateObject("Dollar", &zone);
    marker.transform().SetLocalPosition({0, 4.0f, 0});
    marker.transform().SetLocalScale({1.6f, 1.6f, 1.6f});
    AddPart(e, marker, "Disc", engine::Mesh::Cylinder(1.6f, 0.2f, 24), Glow({1.0f, 0.82f, 0.2f, 1}),
            {0, 0, -0.15f}, {90, 0, 0});
    for (float side : {1.0f, -1.0f}) {
        engine::GameObject& sign = e.CreateObject("Sign", &marker);
        // One sign on each face of the disc; the disc hides the one facing away.
        sign.transform().SetLocalPosition({0, 0, side * 0.13f});
        sign.transform().SetLocalRotation(engine::Quat::Euler(0, side > 0 ? 180.0f : 0.0f, 0));
        auto& text = sign.AddComponent<engine::TextMesh>();
        text.text = std::string(1, '$');  // (a literal here trips a false GCC warning)
        text.color = {0.1f, 0.75f, 0.25f, 1};
        text.characterSize = 0.25f;
        text.fontSize = 100;
        text.bold = true;
        text.anchor = engine::TextAnchor::MiddleCenter;
        text.alignment = engine::TextAlignment::Center;
    }
    return marker;
}

// A spanner: a handle with an open jaw at the top.
engine::GameObject& WrenchMarker(engine::Engine& e, engine::GameObject& zone) {
    engine::GameObject& marker = e.CreateObject("Wrench", &zone);
    marker.transform().SetLocalPosition({0, 5.0f, 0});
    marker.transform().SetLocalScale({1.8f, 1.8f, 1.8f});
    marker.transform().SetLocalRotation(engine::Quat::Euler(0, 0, 30));
    auto steel = Glow({0.72f, 0.76f, 0.82f, 1});
    AddPart(e, marker, "Handle", engine::Mesh::Box({0.45f, 2.6f, 0.25f}), steel, {0, -0.5f, 0});
    AddPart(e, marker, "Head", engine::Mesh::Box({1.3f, 0.5f, 0.25f}), steel, {0, 0.95f, 0});
    AddPart(e, marker, "JawLeft", engine::Mesh::Box({0.35f, 0.7f, 0.25f}), steel,
            {-0.48f, 1.45f, 0});
    AddPart(e, marker, "JawRight", engine::Mesh::Box({0.35f, 0.7f, 0.25f}), steel,
            {0.48f, 1.45f, 0});
    AddPart(e, marker, "Ring", engine::Mesh::Cylinder(0.45f, 0.3f, 16), steel, {0, -1.85f, 0},
            {90, 0, 0});
    return marker;
}

// An exit volume around a shop: the player's car leaving it shows the marker and re-arms the
// shop's entry volume.
template <class ExitTrigger>
ExitTrigger& ExitVolume(engine::Engine& e, const char* name, engine::Vec3 at, engine::Vec3 size) {
    engine::GameObject& o = e.CreateObject(name);
    o.transform().SetPosition({at.x, 0, at.z});
    TriggerBox(o, size);
    return o.AddComponent<ExitTrigger>();
}

// A painted square on the road where the shop's entry volume stands.
void Pad(engine::Engine& e, const char* name, engine::Vec3 at, engine::Color color) {
    engine::GameObject& pad = e.CreateObject(name);
    pad.transform().SetPosition({at.x, 0.02f, at.z});
    pad.AddComponent<engine::MeshRenderer>(
        engine::Mesh::Box({kShopEntrySize.x, 0.03f, kShopEntrySize.z}), Glow(color));
}

}  // namespace

city::OpenSpot ShowroomKeySpot() {
    return {"DealerParking", kShowroomSpot, kShopSpotRadius};
}

city::OpenSpot GarageKeySpot() {
    return {"Garage", kGarageSpot, kShopSpotRadius};
}

std::vector<MapPlace> ShopMapPlaces() {
    return {{"Dealer", "Dealer", "Cars", MapSymbol::Dollar, engine::Color{0.15f, 0.62f, 0.3f, 1},
             Zembla::MapIconType::Important, kShowroomSpot},
            {"Garage", "Garage", "Upgrades", MapSymbol::Wrench,
             engine::Color{0.2f, 0.45f, 0.85f, 1}, Zembla::MapIconType::Important, kGarageSpot}};
}

ShopContent BuildShopContent(engine::Engine& e, vehicle::Dashboard& dashboard) {
    // One cash display for the pause menu, the dealer and the garage.
    engine::GameObject& cashObject = RootNamed(e, "UpdateCash");
    UpdateCash* found = cashObject.GetComponent<UpdateCash>();
    UpdateCash& cash = found ? *found : cashObject.AddComponent<UpdateCash>();

    // The dealer.
    engine::GameObject& showroom = e.CreateObject("Showroom");
    showroom.transform().SetPositionAndRotation(kShowroomSpot,
                                                engine::Quat::Euler(0, kShowroomHeading, 0));
    auto& dealer = e.CreateObject("DealerCarSelection").AddComponent<DealerCarSelection>();
    dealer.spawnPosition = showroom;
    const DealerPanel panel = BuildDealerPanel(e, dealer, cash);
    // On the first run the tutorial shows in place of the dealer's panel and brings it up once
    // read; a returning player gets it at once.
    if (auto* tutorial = FindInScene<Tutorial>(e)) {
        tutorial->selector = panel.selector;
        tutorial->carname = panel.carname;
        tutorial->cardeets = panel.cardeets;
        for (engine::GameObject* o : {panel.selector, panel.carname, panel.cardeets})
            o->SetActive(false);
    }

    engine::GameObject& dealerZone = e.CreateObject("DealerTrigger");
    dealerZone.transform().SetPosition(kDealerEntry);
    auto& dealerTrigger = dealerZone.AddComponent<DealerTrigger>();
    dealerTrigger.dollarcoll = TriggerBox(dealerZone, kShopEntrySize);
    dealerTrigger.dollar = DollarMarker(e, dealerZone);
    Pad(e, "DealerPad", kDealerEntry, {0.95f, 0.75f, 0.15f, 1});
    dealerTrigger.selector = panel.selector;
    dealerTrigger.carname = panel.carname;
    dealerTrigger.cardeets = panel.cardeets;

    auto& dealerLeave =
        ExitVolume<DealerExitTrigger>(e, "DealerExitTrigger", kShowroomSpot, kDealerExitSize);
    dealerLeave.dollar = dealerTrigger.dollar;
    dealerLeave.reset = dealerTrigger.dollarcoll;

    // The game opens in the showroom: the dealer's panel is up and the dashboard waits.
    dashboard.SetDisplayType(vehicle::DashboardMode::Off);

    // The garage.
    const engine::Vec3 garage = kGarageSpot;
    engine::GameObject& garageZone = e.CreateObject("GarageTrigger");
    garageZone.transform().SetPosition({garage.x, 0, garage.z});
    auto& garageTrigger = garageZone.AddComponent<GarageTrigger>();
    garageTrigger.wrenchcoll = TriggerBox(garageZone, kShopEntrySize);
    garageTrigger.wrench = WrenchMarker(e, garageZone);
    Pad(e, "GaragePad", garage, {0.2f, 0.5f, 0.95f, 1});

    auto& garageLeave =
        ExitVolume<GarageExitTrigger>(e, "GarageExitTrigger", garage, kGarageExitSize);
    garageLeave.wrench = garageTrigger.wrench;
    garageLeave.reset = garageTrigger.wrenchcoll;

    engine::GameObject& garageCanvas = shop_ui::MakeCanvas(e, "GarageCanvas", 5);
    auto& customizer = garageCanvas.AddComponent<GarageCustomizer>();
    const GaragePanel garagePanel = BuildGaragePanel(e, customizer, garageTrigger, cash);

    // The menu controller opens, focuses and closes the garage, and browses the dealer's cars
    // with left and right while the car's name is shown.
    if (auto* menus = FindInScene<UIControlHelper>(e)) {
        menus->garage = garagePanel.panel;
        menus->garageButton = garagePanel.closeButton;
        menus->CarNameText = dealer.CarName;
        engine::Ref<DealerCarSelection> shop = &dealer;
        menus->PreviousVehicle = [shop] {
            if (shop) shop->PreviousVehicle();
        };
        menus->NextVehicle = [shop] {
            if (shop) shop->NextVehicle();
        };
        menus->SpawnVehicle = [shop] {
            if (shop) shop->SpawnVehicle();
        };
    }
    return {&dealer, &dealerZone, &garageZone};
}

}  // namespace game
