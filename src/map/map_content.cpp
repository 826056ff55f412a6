#include "map/map_content.h"

#include "core/layers.h"
#include "core/preference_keys.h"
#include "frontend/map_buttons.h"
#include "map/input_system_wrap.h"
#include "map/map_autosave.h"
#include "map/map_capture.h"
#include "map/map_controls.h"
#include "map/map_icon.h"
#include "map/map_manager.h"
#include "map/map_panels.h"
#include "map/map_pictures.h"
#include "map/map_settings.h"
#include "map/map_ui.h"
#include "map/map_zone.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/quality_settings.h"
#include "platform/graphics/resources.h"
#include "platform/graphics/texture.h"

namespace game {
namespace {

// While the full map covers the whole screen, the main camera rests: nothing it draws would be
// seen, and drawing the city under the map would halve the frame rate of a small machine.
class FullMapRestsTheCamera : public engine::Component {
public:
    void LateUpdate() override {
        Zembla::MapUI* map = Zembla::MapUI::Get();
        const bool covered = map && map->IsFullyVisible();
        if (covered && !rested_) {
            if (engine::Camera* cam = engine::Camera::main(engine())) {
                cam->SetEnabled(false);
                rested_ = cam;
            }
        } else if (!covered && rested_) {
            rested_->SetEnabled(true);
            rested_.reset();
        }
    }

private:
    engine::Ref<engine::Camera> rested_;
};

// The minimap turns with the car unless the settings keep north up.
class MinimapTurnSetting : public engine::Component {
public:
    void Update() override {
        if (Zembla::Minimap* mini = Zembla::Minimap::Get())
            mini->turn_with_player = engine().prefs().GetInt(keys::kMinimapNorthUp) != 1;
    }
};

// Painted once per engine and shared by every player icon it makes.
std::shared_ptr<engine::Texture> PlayerPicture(engine::Engine& e) {
    constexpr const char* kPath = "Texture/MapPlayerArrow";
    engine::Resources& resources = engine::Resources::Get(e);
    if (auto picture = resources.Load<engine::Texture>(kPath)) return picture;
    auto picture = MakePlayerArrowPicture();
    resources.Add(kPath, picture);
    return picture;
}

}  // namespace

std::shared_ptr<Zembla::MapSettingsData> CityMapSettings() {
    auto d = std::make_shared<Zembla::MapSettingsData>();
    // One reveal clears the street the car is on and the buildings on both sides: a street is
    // 22 m wide and a block 46 m deep, so 55 m with the fog's soft rim (the inner 60 % of each
    // hole is clear) shows the next street's kerb faintly. The grid (about 10 m by 5 m over the
    // 780 m by 391 m zone) stays fine against that radius, and a whole city of it is a few
    // thousand points at most.
    d->fog_reveal_radius = 55;
    d->fog_precision = 80;
    // From the whole city (zoom 0) to street level: at zoom 1 the full map window shows about
    // 50 m from top to bottom.
    d->zoom_max = 8;
    return d;
}

Zembla::MapIcon& AddMapIcon(engine::Transform& parent, const std::string& id,
                            std::shared_ptr<engine::Texture> picture, const std::string& title,
                            const std::string& desc, Zembla::MapIconType type) {
    Zembla::MapIcon& icon =
        Zembla::MapIcon::Create(parent.gameObject().engine(), id, std::move(picture), parent, type);
    icon.title = title;
    icon.desc = desc;
    return icon;
}

Zembla::MapIcon& CreatePlayerMapIcon(engine::GameObject& car) {
    // Only the player's icons go: deleting every icon would take the races' and shops' markers
    // (and whatever object they ride on) with it.
    for (Zembla::MapIcon* icon : Zembla::MapIcon::GetAll())
        if (icon->type == Zembla::MapIconType::Player) car.engine().Destroy(&icon->gameObject());
    Zembla::MapIcon& icon =
        Zembla::MapIcon::Create(car.engine(), car.name, PlayerPicture(car.engine()),
                                car.transform(), Zembla::MapIconType::Player);
    icon.autorotate = true;  // the arrow shows which way the car points
    icon.priority = 100;
    return icon;
}

void BuildMapContent(engine::Engine& e, const std::vector<MapPlace>& places) {
    const MapViewSizes sizes = MapViewSizesFor(engine::QualitySettings::GetQualityLevel(e));

    auto& zoneObject = e.CreateObject("MapZone");
    auto& zone = zoneObject.AddComponent<Zembla::MapZone>();
    auto& settingsObject = e.CreateObject("MapLevelSettings");
    auto& settings = settingsObject.AddComponent<Zembla::MapLevelSettings>();
    settings.zone = zone;
    settings.data = CityMapSettings();

    auto& captureObject = e.CreateObject("MapCapture");
    auto& capture = captureObject.AddComponent<Zembla::MapCapture>();
    capture.mode = Zembla::MapCaptureMode::Runtime;
    capture.save_mode = Zembla::MapSaveMode::RenderTexture;
    capture.zone = zone;
    capture.file_size = sizes.capture_rows;
    // The picture shows the streets, not the car that happened to stand there at the start.
    capture.culling_mask = ~(1u << layers::kVehicles);

    // The controls come before the manager and the views, so each frame's input is gathered
    // before anything reads it.
    auto& controlsObject = e.CreateObject("MapControls");
    controlsObject.AddComponent<Zembla::MapControls>();
    controlsObject.AddComponent<Zembla::InputSystemWrap>();

    auto& managerObject = e.CreateObject("MapManager");
    auto& manager = managerObject.AddComponent<Zembla::MapManager>();
    manager.map_ui = MakeMapUiTemplate(sizes);
    manager.event_system = MakeEventSystemTemplate();
    managerObject.AddComponent<FullMapRestsTheCamera>();
    managerObject.AddComponent<MapAutosave>();
    managerObject.AddComponent<MinimapTurnSetting>();

    BuildMinimap(e, sizes);

    // The pause menu's map button opens the full map.
    if (engine::GameObject* control = e.Find("GameControl"))
        if (auto* boi = control->GetComponent<game::MappyBoi>())
            boi->openFullMap = [] {
                if (Zembla::MapManager* m = Zembla::MapManager::Get()) m->OpenMap();
            };

    auto& markers = e.CreateObject("MapMarkers");
    for (const MapPlace& p : places) {
        auto& marker = e.CreateObject(std::string("MapMarker-") + p.id, &markers);
        marker.transform().SetPosition(p.position);
        AddMapIcon(marker.transform(), p.id, MakeBadgePicture(p.symbol, p.colour), p.title, p.desc,
                   p.type);
    }
}

}  // namespace game
