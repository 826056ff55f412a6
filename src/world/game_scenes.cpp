/*
 * Supplies the engine with the steps that build the title and the city. The title is a single
 * step, while the city is a list of closures that share one layout and one reference to the parent
 * object through shared pointers, so both stay alive after the list is returned. Step order
 * matters: the first step makes the parent, later ones hang pieces and dressing under it, and the
 * last passes it to the world end.
 */
#include "world/game_scenes.h"

#include "driving/drift_hud.h"
#include "frontend/sky_box_rotate.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/event_system.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/dashboard.h"
#include "world/catalogue_cars.h"
#include "world/city_dressing.h"
#include "world/city_layout.h"
#include "world/city_life.h"
#include "world/city_light.h"
#include "world/city_scene.h"
#include "world/event_content.h"
#include "world/event_menu_wiring.h"
#include "world/front_end.h"
#include "world/hud_canvas.h"
#include "world/layers.h"
#include "world/map_content.h"
#include "world/shop_content.h"
#include "world/title_scene.h"

namespace game::world {
namespace {

void BuildSky(engine::Engine& e) {
    engine::RenderSettings::Of(e).skybox = LateAfternoonSky();
    e.CreateObject("SkyBox").AddComponent<SkyBoxRotate>();
    AddLateAfternoonSun(e);
}

void BuildEventSystem(engine::Engine& e) {
    e.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
}

// The city in a few steps, so a background load shows real progress.
std::vector<engine::SceneStep> CitySteps() {
    auto layout = std::make_shared<CityLayout>(BuildCityLayout());
    // The one parent of the city's pieces, which the world end hides.
    auto city = std::make_shared<engine::Ref<engine::GameObject>>();
    std::vector<engine::SceneStep> steps;
    steps.push_back([city](engine::Engine& e) {
        BuildEventSystem(e);
        BuildSky(e);
        *city = e.CreateObject("City");
    });
    constexpr size_t chunk = 120;
    // Cuts the pieces into steps of up to 120: 250 pieces give steps starting at 0, 120 and 240,
    // the last with 10. An empty layout adds no such step.
    for (size_t first = 0; first < layout->pieces.size(); first += chunk) {
        steps.push_back([layout, city, first](engine::Engine& e) {
            CityLayout part;
            // A part keeps the bounds of the whole city, not of its own pieces.
            part.bounds = layout->bounds;
            auto end = std::min(layout->pieces.size(), first + chunk);
            part.pieces.assign(layout->pieces.begin() + static_cast<long>(first),
                               layout->pieces.begin() + static_cast<long>(end));
            engine::GameObject& piece = BuildCity(e, part);
            piece.name = "City_" + std::to_string(first / chunk);
            if (*city) piece.transform().SetParent(&(*city)->transform());
        });
    }
    steps.push_back([layout, city](engine::Engine& e) {
        BuildCityDressing(e, *layout);
        // The dressing goes with the city when the world ends.
        for (engine::GameObject* root : e.RootObjects())
            if (root->name == "CityDressing" && *city)
                root->transform().SetParent(&(*city)->transform());
    });
    // The order inside this step matters. BuildFrontEnd searches for buttons and a chase camera
    // that already exist, so the events and the camera are made before it.
    steps.push_back([layout](engine::Engine& e) {
        auto& dashboard = CreateVexaCanvas(e);
        game::BuildDriftHud(e, dashboard.gameObject());
        const auto events = BuildEventContent(e, *layout);
        auto& chase = vehicle::CreateCarCamera(e);
        chase.gameObject().tag = "MainCamera";
        if (auto* camera = chase.GetComponent<engine::Camera>()) camera->farClipPlane = 600;
        BuildFrontEnd(e);
        WireEventsToMenu(e, events);
        // The dealer spawns the six cars at the showroom and hands the shown one over.
        BuildShopContent(e, dashboard);
    });
    steps.push_back([layout](engine::Engine& e) { BuildCityLife(e, *layout); });
    // Comes after the front end, because BuildMapContent looks up "GameControl" to give the pause
    // menu's map button its action and skips that when the object is not there.
    steps.push_back([layout](engine::Engine& e) { BuildMapContent(e, *layout); });
    // After the city's life: the world end hides its traffic and pedestrians too.
    steps.push_back([layout, city](engine::Engine& e) {
        if (*city) BuildWorldEnd(e, *layout, **city);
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
