#include "world/game_scenes.h"

#include "camera/see_through_setup.h"
#include "city/city_dressing.h"
#include "city/city_layout.h"
#include "city/city_light.h"
#include "city/city_scene.h"
#include "driving/drift_hud.h"
#include "driving/hud_canvas.h"
#include "driving/world_end_content.h"
#include "events/event_content.h"
#include "events/event_menu_wiring.h"
#include "events/pizza_boi_tigger.h"
#include "frontend/front_end.h"
#include "frontend/sky_box_rotate.h"
#include "frontend/title_scene.h"
#include "ghosts/ghost_content.h"
#include "life/city_life.h"
#include "map/map_content.h"
#include "navigation/navigation_content.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/ui/event_system.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/dashboard.h"
#include "shops/car_table.h"
#include "shops/shop_content.h"
#include "touch/touch_content.h"
#include "transfer/progress_page.h"
#include "world/car_reset.h"
#include "world/city_plan.h"
#include "world/player_car_handover.h"

namespace game::world {
namespace {

void BuildSky(engine::Engine& e) {
    engine::RenderSettings::Of(e).skybox = city::LateAfternoonSky();
    e.CreateObject("SkyBox").AddComponent<SkyBoxRotate>();
    city::AddLateAfternoonSun(e);
}

// The pizza run hides the other zones while it lasts: the races' and the shops'.
void HideShopsDuringDeliveries(const std::vector<TimedEvent*>& events, const ShopContent& shops) {
    for (TimedEvent* event : events)
        if (auto* mission = dynamic_cast<PizzaBoiTigger*>(event)) {
            mission->allOtherTriggers.emplace_back(shops.dealerZone);
            mission->allOtherTriggers.emplace_back(shops.garageZone);
        }
}

// The driving HUD, the events, the chase camera, the menus with the see-through camera, and the
// shops, in this order: the events need the HUD, the menus join the events' buttons and the
// shops the menus' objects.
void BuildFeatures(engine::Engine& e, const city::CityLayout& layout) {
    auto& dashboard = CreateVexaCanvas(e);
    BuildDriftHud(e, dashboard.gameObject());
    const std::vector<TimedEvent*> timedEvents = events::BuildEventContent(e, layout);
    ghosts::BuildGhostContent(e, timedEvents);
    auto& chase = vehicle::CreateCarCamera(e);
    chase.gameObject().tag = "MainCamera";
    if (auto* camera = chase.GetComponent<engine::Camera>()) camera->farClipPlane = 600;
    BuildFrontEnd(e);
    touch::BuildTouchLayout(e);
    transfer::AddProgressPage(e);
    BuildSeeThrough(e, chase.gameObject());
    events::WireEventsToMenu(e, timedEvents);
    // The dealer spawns the cars at the showroom and hands the shown one over.
    const ShopContent shops = BuildShopContent(e, dashboard);
    HideShopsDuringDeliveries(timedEvents, shops);
    if (shops.dealer) WirePlayerCarHandOver(*shops.dealer);
}

void BuildEventSystem(engine::Engine& e) {
    e.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
}

// The city in a few steps, so a background load shows real progress.
std::vector<engine::SceneStep> CitySteps() {
    auto layout = std::make_shared<city::CityLayout>(BuildGameCityLayout());
    // The one parent of the city's pieces, which the world end hides.
    auto cityRoot = std::make_shared<engine::Ref<engine::GameObject>>();
    std::vector<engine::SceneStep> steps;
    steps.push_back([cityRoot](engine::Engine& e) {
        BuildEventSystem(e);
        BuildSky(e);
        *cityRoot = e.CreateObject("City");
    });
    constexpr size_t chunk = 120;
    for (size_t first = 0; first < layout->pieces.size(); first += chunk) {
        steps.push_back([layout, cityRoot, first](engine::Engine& e) {
            city::CityLayout part;
            part.bounds = layout->bounds;
            auto end = std::min(layout->pieces.size(), first + chunk);
            part.pieces.assign(layout->pieces.begin() + static_cast<long>(first),
                               layout->pieces.begin() + static_cast<long>(end));
            engine::GameObject& piece = city::BuildCity(e, part);
            piece.name = "City_" + std::to_string(first / chunk);
            if (*cityRoot) piece.transform().SetParent(&(*cityRoot)->transform());
        });
    }
    steps.push_back([layout, cityRoot](engine::Engine& e) {
        city::BuildCityDressing(e, *layout);
        // The dressing goes with the city when the world ends.
        for (engine::GameObject* root : e.RootObjects())
            if (root->name == "CityDressing" && *cityRoot)
                root->transform().SetParent(&(*cityRoot)->transform());
    });
    steps.push_back([layout](engine::Engine& e) { BuildFeatures(e, *layout); });
    steps.push_back([layout](engine::Engine& e) {
        life::BuildCityLife(e, *layout);
        WireCarReset(e, *layout);
    });
    steps.push_back([](engine::Engine& e) { BuildMapContent(e, MapPlaces()); });
    steps.push_back(
        [layout](engine::Engine& e) { navigation::BuildNavigationContent(e, *layout); });
    // After the city's life: the world end hides its traffic and pedestrians too.
    steps.push_back([cityRoot](engine::Engine& e) {
        if (*cityRoot) BuildWorldEnd(e, **cityRoot);
    });
    return steps;
}

}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
    GiveCatalogueCars(engine);
    engine.scenes().Register(kTitleScene, "Title", [](engine::Engine&) {
        return std::vector<engine::SceneStep>{[](engine::Engine& e) { BuildTitle(e); }};
    });
    // Each call works out a new layout and a new parent reference, so no load reuses those of an
    // earlier one.
    engine.scenes().Register(kCityScene, "City", [](engine::Engine&) { return CitySteps(); });
}

}  // namespace game::world
