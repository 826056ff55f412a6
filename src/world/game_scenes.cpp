#include "world/game_scenes.h"

#include "core/preference_keys.h"
#include "driving/drift_collision.h"
#include "driving/drift_hud.h"
#include "driving/speed_collider.h"
#include "events/event_car.h"
#include "frontend/sky_box_rotate.h"
#include "platform/engine/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/event_system.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/vehicle_manager.h"
#include "world/city_dressing.h"
#include "world/city_layout.h"
#include "world/city_life.h"
#include "world/city_light.h"
#include "world/city_scene.h"
#include "world/event_content.h"
#include "world/event_menu_wiring.h"
#include "world/front_end.h"
#include "world/layers.h"
#include "world/map_content.h"
#include "world/title_scene.h"

namespace game::world {
namespace {

void BuildSky(engine::Engine& e) {
    engine::RenderSettings::skybox = LateAfternoonSky();
    e.CreateObject("SkyBox").AddComponent<SkyBoxRotate>();
    AddLateAfternoonSun(e);
}

void BuildEventSystem(engine::Engine& e) {
    e.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
}

// The city in a few steps, so a background load shows real progress.
std::vector<engine::SceneStep> CitySteps() {
    auto layout = std::make_shared<CityLayout>(BuildCityLayout());
    std::vector<engine::SceneStep> steps;
    steps.push_back([](engine::Engine& e) {
        BuildEventSystem(e);
        BuildSky(e);
    });
    const size_t chunk = 120;
    for (size_t first = 0; first < layout->pieces.size(); first += chunk) {
        steps.push_back([layout, first, chunk](engine::Engine& e) {
            CityLayout part;
            part.bounds = layout->bounds;
            auto end = std::min(layout->pieces.size(), first + chunk);
            part.pieces.assign(layout->pieces.begin() + static_cast<long>(first),
                               layout->pieces.begin() + static_cast<long>(end));
            BuildCity(e, part).name = "City_" + std::to_string(first / chunk);
        });
    }
    steps.push_back([layout](engine::Engine& e) { BuildCityDressing(e, *layout); });
    steps.push_back([layout](engine::Engine& e) {
        auto& dashboard = vehicle::CreateVexaCanvas(e);
        game::BuildDriftHud(e, dashboard.gameObject());
        const auto events = BuildEventContent(e, *layout);
        auto& chase = vehicle::CreateCarCamera(e);
        chase.gameObject().tag = "MainCamera";
        if (auto* camera = chase.GetComponent<engine::Camera>()) camera->farClipPlane = 600;

        int index = e.prefs().GetInt(keys::kSelectedVehicle, 0);
        if (index < 0 || index >= vehicle::VehicleManager::ModelCount()) {
            engine::LogWarning("SelectedVexaVehicle holds " + std::to_string(index) +
                               ", which is no car; driving the starting car instead");
            index = 0;
        }
        auto& vm = vehicle::VehicleManager::Get(e);
        vehicle::Car* car =
            vm.Spawn(index, layout->playerSpawn,
                     engine::Quat::Euler(0, layout->playerSpawnHeading, 0), true, true, true);
        if (car) {
            car->gameObject().tag = "Player";
            car->gameObject().AddComponent<game::DriftFeed>();
            car->gameObject().AddComponent<game::DriftCollision>();
        }
        BuildFrontEnd(e);
        WireEventsToMenu(e, events);
        // Hand-over of the player's car to the menus and the see-through camera.
        if (car) HandCarToFrontEnd(e, *car);
        // Until the dealer hands the car to every component that needs it, the city's start
        // gives it to the races and the pizza mission.
        if (car) game::events::HandCarToEvents(events, *car);
        // Speed smash: the player's car gets the smash collider that suits its body.
        if (car) game::FitSpeedCollider(car->gameObject(), car->modelIndex());

        // --- Map: the player's icon rides on the car (the dealer's hand-over will do this) ---
        if (car) CreatePlayerMapIcon(car->gameObject());
        // --- end map ---
    });
    steps.push_back([layout](engine::Engine& e) { BuildCityLife(e, *layout); });
    steps.push_back([layout](engine::Engine& e) { BuildMapContent(e, *layout); });
    return steps;
}

}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
    engine.scenes().Register(kTitleScene, "Title", [](engine::Engine&) {
        return std::vector<engine::SceneStep>{[](engine::Engine& e) { BuildTitle(e); }};
    });
    engine.scenes().Register(kCityScene, "City", [](engine::Engine&) { return CitySteps(); });
}

}  // namespace game::world
