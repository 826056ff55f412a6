/*
 * Runs two map panels that share one wiring step, a full map opened on demand and a minimap. On
 * awake each panel puts itself in a static slot and looks up the viewer among its children; on
 * start StartPanel connects that viewer's clicks, so the lookup has to come first. After Show the
 * full map leaves the view to the viewer, while the minimap pushes position, zoom and turn into
 * its viewer on each update.
 */
#include "map/map_ui.h"

#include "map/map_controls.h"
#include "map/map_icon.h"
#include "map/map_manager.h"
#include "map/map_viewer.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/graphics/camera.h"
#include "platform/ui/canvas.h"

namespace Zembla {
namespace {
// Filled on awake, so the panel that awoke last is the one Get returns.
engine::Ref<MapUI> g_map_ui;
engine::Ref<Minimap> g_minimap;
constexpr const char* kNoManager =
    "There are no MapManager in the scene, make sure to add the prefab to the scene!";

// Forwards the viewer's clicks to the panel's own callback, and switches a panel without a map
// manager off.
template <class Panel>
void StartPanel(Panel& panel, MapViewer* viewer) {
    if (viewer) {
        // The handler holds a Ref and tests it at click time. It also reads the panel's onClick
        // then, so a callback set after start still works.
        engine::Ref<Panel> self(&panel);
        viewer->onClick = [self](engine::Vec2 pos) {
            if (self && self->onClick) self->onClick(pos);
        };
    }
    if (!MapManager::Get()) {
        engine::LogError(kNoManager);
        panel.gameObject().SetActive(false);
    }
}
}  // namespace

void MapUI::OnPanelAwake() {
    g_map_ui = this;
    canvas_ = GetComponent<engine::Canvas>();
    viewer_ = gameObject().GetComponentInChildren<MapViewer>(true);
    Hide(true);
}

void MapUI::OnPanelStart() {
    // A camera already assigned to the canvas is kept.
    if (engine::Canvas* c = canvas_.get(); c && !c->worldCamera)
        c->worldCamera = engine::Camera::main(engine());
    StartPanel(*this, viewer_.get());
}

void MapUI::OnPanelUpdate() {
    MapControls* controls = MapControls::Get();
    if (IsVisible() && controls && controls->IsPressCancel()) Hide(false);
}

void MapUI::Show(bool instant) {
    UIPanel::Show(instant);
    if (MapViewer* v = viewer_.get()) {
        // RefreshMap puts the zoom back to 0.5, so the panel's own zoom has to be set after it.
        v->RefreshMap();
        v->SetMapZoom(map_zoom);
    }
}

MapUI* MapUI::Get() {
    return g_map_ui.get();
}

void MapUI::ClearInstance() {
    g_map_ui.reset();
}

void Minimap::OnPanelAwake() {
    g_minimap = this;
    viewer_ = gameObject().GetComponentInChildren<MapViewer>(true);
    Show(true);
}

void Minimap::OnPanelStart() {
    StartPanel(*this, viewer_.get());
}

void Minimap::OnPanelUpdate() {
    if (MapViewer* v = viewer_.get()) {
        // Both calls set current and target values alike, so the minimap follows the player
        // without easing.
        v->UpdateMapPosition();
        v->SetMapZoom(map_zoom);
        MapIcon* player = MapIcon::GetPlayer();
        v->SetTurn(turn_with_player && player ? player->GetRotation() : 0);
    }
}

void Minimap::OnClickMap() {
    if (!open_on_click) return;
    if (MapManager* m = MapManager::Get()) m->OpenMap();
}

Minimap* Minimap::Get() {
    return g_minimap.get();
}

void Minimap::ClearInstance() {
    g_minimap.reset();
}

}  // namespace Zembla
