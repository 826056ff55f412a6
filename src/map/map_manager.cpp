/*
 * Drives the map during play: it loads the save, follows the current scene's fog set, lifts fog
 * and marks icons as discovered. Awake attaches the runtime before loading and leaves a usable
 * scene_data_ behind; Start then hooks the panel's show and hide events to the manager's own
 * callbacks. Update polls the map key each frame but runs SlowUpdate only at the level's fog rate.
 * Fog is written through RevealAt into scene_data_ and read back through fog_index_, which is how
 * icons learn that their spot is uncovered.
 */
#include "map/map_manager.h"

#include "map/map_controls.h"
#include "map/map_data.h"
#include "map/map_runtime.h"
#include "map/map_scene_data.h"
#include "map/map_settings.h"
#include "map/map_tool.h"
#include "map/map_ui.h"
#include "platform/engine/log.h"
#include "platform/ui/event_system.h"

namespace Zembla {
namespace {
engine::Ref<MapManager> g_manager;
}

void MapManager::Awake() {
    // Set before the panel is instantiated, so that Get already finds this manager while the panel
    // is being built.
    g_manager = this;
    if (!engine().FindObjectOfType<MapUI>(true) && map_ui) engine().Instantiate(map_ui);
    if (!engine().FindObjectOfType<engine::EventSystem>(true) && event_system)
        engine().Instantiate(event_system);
    // Saves, the last-save key and the scene name all come from this engine.
    MapRuntime::Attach(engine());
    MapData::LoadLast();
    if (auto data = MapData::Get()) scene_data_ = data->GetSceneData(MapTool::GetCurrentScene());
    // RevealAt and RevealAllMap use the pointer without a test, so an empty set stands in when
    // loading gave none.
    if (!scene_data_) scene_data_ = std::make_shared<MapSceneData>();
}

void MapManager::Start() {
    if (MapUI* ui = MapUI::Get()) {
        // The callbacks hold a Ref and test it on each call, so they do nothing once the manager
        // is gone. They read onOpenMap and onCloseMap when they fire, so handlers assigned later
        // still run.
        engine::Ref<MapManager> self(this);
        ui->onShow = [self] {
            if (self && self->onOpenMap) self->onOpenMap();
        };
        ui->onHide = [self] {
            if (self && self->onCloseMap) self->onCloseMap();
        };
    }
    if (!MapLevelSettings::Get())
        engine::LogInfo("There are no MapLevelSettings in the scene, make sure to add one!");
    if (!MapIcon::GetPlayer() && show_player_warning && MapReveal::GetAll().empty())
        engine::LogInfo(
            "There is no MapReveal or MapIcon set to player in the scene, map fog won't be "
            "revealed!");
}

void MapManager::Update() {
    if (auto data = MapData::Get()) scene_data_ = data->GetSceneData(MapTool::GetCurrentScene());
    MapControls* controls = MapControls::Get();
    if (controls && controls->IsPressMap())
        if (MapUI* ui = MapUI::Get()) ui->Toggle(false);
    update_timer_ += engine().time().deltaTime;
    MapLevelSettings* s = MapLevelSettings::Get();
    // The comparison is strict and the excess is dropped: with a rate of 0.5 and frames of 0.2 the
    // update runs on the third frame, at 0.6, and counting restarts from 0. Time also adds up
    // while settings are absent.
    if (s && s->data && update_timer_ > s->data->fog_update_rate) {
        update_timer_ = 0;
        SlowUpdate();
    }
}

void MapManager::SlowUpdate() {
    // Fog goes first, so the icon tests of the same pass see the points just added.
    RevealFog();
    DiscoverIcons();
}

void MapManager::RevealFog() {
    MapLevelSettings* s = MapLevelSettings::Get();
    MapIcon* player = MapIcon::GetPlayer();
    if (!s || !s->IsValid() || !s->data->fog || !player) return;
    const float r = s->data->fog_reveal_radius;
    RevealAt(player->GetWorldPos(), r);
    for (MapReveal* m : MapReveal::GetAll()) RevealAt(m->GetWorldPos(), r);
}

void MapManager::DiscoverIcons() {
    MapLevelSettings* s = MapLevelSettings::Get();
    MapIcon* player = MapIcon::GetPlayer();
    if (!s || !s->IsValid() || !player) return;
    const std::vector<MapIcon*> icons = MapIcon::GetAll();
    const int32_t start = icon_reveal_index_;
    const int32_t end = start + s->data->icon_refresh_count;
    // Fog lookups are spread over passes. With 10 icons and a count of 4 the windows start at 0, 4
    // and 8, then return to 0, the last one covering only icons 8 and 9. If icons vanish and the
    // index lies past the end, that pass looks up none and the next starts at 0.
    icon_reveal_index_ = end < static_cast<int32_t>(icons.size()) ? end : 0;
    const engine::Vec3 p = player->GetWorldPos();
    const float r = s->data->fog_reveal_radius;
    for (int32_t i = 0; i < static_cast<int32_t>(icons.size()); ++i) {
        MapIcon* icon = icons[static_cast<size_t>(i)];
        if (icon->IsRevealed() || icon->IsImportant()) continue;
        if (start <= i && i < end) icon->RefreshRevealed();
        // Distance is tested for each undiscovered icon on every pass, window or not. It has to
        // follow RefreshRevealed, which overwrites the flag with the fog's answer and would undo a
        // Reveal made before it.
        if (engine::Vec3::Distance(p, icon->GetWorldPos()) < r) icon->Reveal();
    }
}

void MapManager::OpenMap() {
    if (MapUI* ui = MapUI::Get()) ui->Show(false);
}

void MapManager::CloseMap() {
    if (MapUI* ui = MapUI::Get()) ui->Hide(false);
}

void MapManager::RevealAt(engine::Vec3 pos, float radius) {
    scene_data_->Reveal(MapTool::GetClosestFogPoint(pos), radius);
}

void MapManager::RevealAllMap() {
    scene_data_->Reveal({0, 0}, 100000.0f);
}

bool MapManager::IsRevealed(engine::Vec3 world_pos) {
    return fog_index_.IsRevealed(scene_data_, world_pos);
}

bool MapManager::IsRevealedMap(engine::Vec2 map_pos) {
    return IsRevealed(MapTool::MapToWorldPos(map_pos));
}

MapIcon& MapManager::AddIcon(const std::string& id, std::shared_ptr<engine::Texture> icon,
                             engine::Vec3 world_pos, MapIconType type) {
    return MapIcon::Create(engine(), id, std::move(icon), world_pos, type);
}

MapIcon& MapManager::AddIcon(const std::string& id, std::shared_ptr<engine::Texture> icon,
                             engine::Transform& parent, MapIconType type) {
    return MapIcon::Create(engine(), id, std::move(icon), parent, type);
}

void MapManager::DeleteIcon(const std::string& id) {
    MapIcon::Delete(engine(), id);
}

MapManager* MapManager::Get() {
    return g_manager.get();
}

void MapManager::ClearInstance() {
    g_manager.reset();
}

}  // namespace Zembla
