#include "world/game_scenes.h"

#include "core/preference_keys.h"
#include "driving/drift_collision.h"
#include "driving/drift_hud.h"
#include "events/event_car.h"
#include "frontend/sky_box_rotate.h"
#include "platform/engine/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/material.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/vehicle_manager.h"
#include "world/city_layout.h"
#include "world/city_scene.h"
#include "world/event_content.h"
#include "world/layers.h"
#include "world/title_screen.h"

namespace game::world {
namespace {

void BuildSky(engine::Engine& e) {
    auto sky = std::make_shared<engine::Material>(engine::ShaderKind::Sky, "Sky");
    sky->SetColor({0.45f, 0.65f, 0.95f, 1});
    sky->SetFloat("_Rotation", 0);
    engine::RenderSettings::skybox = sky;
    e.CreateObject("SkyBox").AddComponent<SkyBoxRotate>();
    auto& sun = e.CreateObject("Sun");
    sun.transform().SetRotation(engine::Quat::Euler(50, -30, 0));
    auto& light = sun.AddComponent<engine::Light>();
    light.shadows = true;
}

void BuildEventSystem(engine::Engine& e) {
    e.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
}

engine::GameObject& BuildCanvas(engine::Engine& e, const char* name, int order) {
    auto& o = engine::CreateUIObject(e, name, nullptr);
    o.AddComponent<engine::Canvas>().sortingOrder = order;
    return o;
}

void BuildTitle(engine::Engine& e) {
    BuildEventSystem(e);
    auto& camera = e.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<engine::Camera>().backgroundColor = {0.08f, 0.09f, 0.12f, 1};
    auto& canvas = BuildCanvas(e, "TitleCanvas", 0);
    auto& title = engine::CreateUIObject(e, "Title", &canvas);
    auto* rt = title.GetComponent<engine::RectTransform>();
    rt->sizeDelta = {1400, 200};
    rt->SetAnchoredPosition({0, 160});
    auto& titleText = title.AddComponent<engine::Text>();
    titleText.text = "SIDESLIP";
    titleText.fontSize = 150;
    titleText.bold = true;
    titleText.alignment = engine::TextAnchor::MiddleCenter;
    titleText.color = {1, 0.82f, 0.2f, 1};

    auto& prompt = engine::CreateUIObject(e, "Prompt", &canvas);
    prompt.GetComponent<engine::RectTransform>()->sizeDelta = {1400, 80};
    auto& promptText = prompt.AddComponent<engine::Text>();
    promptText.text = "Press any key to drive";
    promptText.fontSize = 48;
    promptText.alignment = engine::TextAnchor::MiddleCenter;

    auto& bar = engine::CreateUIObject(e, "LoadingBar", &canvas);
    auto* barRt = bar.GetComponent<engine::RectTransform>();
    barRt->sizeDelta = {900, 24};
    barRt->SetAnchoredPosition({0, -120});
    auto& barImage = bar.AddComponent<engine::Image>();
    barImage.type = engine::ImageType::Filled;
    barImage.fillMethod = engine::FillMethod::Horizontal;
    barImage.SetFillAmount(0);
    barImage.color = {1, 0.82f, 0.2f, 1};

    auto& screen = canvas.AddComponent<TitleScreen>();
    screen.prompt = promptText;
    screen.progressBar = barImage;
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
        // Until the dealer hands the car to every component that needs it, the city's start
        // gives it to the races and the pizza mission.
        if (car) game::events::HandCarToEvents(events, *car);
    });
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
