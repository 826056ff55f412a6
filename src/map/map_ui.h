#pragma once

#include <functional>

#include "map/ui_panel.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class Canvas;
}

namespace Zembla {

class MapViewer;

// The full-screen map: hidden at start, opened on demand centred on the player, closed with the
// cancel key, the map key or its "Close" button.
class MapUI : public UIPanel {
public:
    float map_zoom = 0.5f;
    std::function<void(engine::Vec2)> onClick;

    void Show(bool instant) override;
    MapViewer* GetViewer() const { return viewer_.get(); }

    static MapUI* Get();
    static void ClearInstance();

protected:
    void OnPanelAwake() override;
    void OnPanelStart() override;
    void OnPanelUpdate() override;

private:
    engine::Ref<MapViewer> viewer_;
    engine::Ref<engine::Canvas> canvas_;
};

// The corner map of the driving screen: always centred on the player at a fixed zoom, north up or
// turned so the player's heading points up; a click or tap opens the full map.
class Minimap : public UIPanel {
public:
    float map_zoom = 0.5f;
    bool open_on_click = true;
    bool turn_with_player = false;
    std::function<void(engine::Vec2)> onClick;

    // For the minimap's button.
    void OnClickMap();
    MapViewer* GetViewer() const { return viewer_.get(); }

    static Minimap* Get();
    static void ClearInstance();

protected:
    void OnPanelAwake() override;
    void OnPanelStart() override;
    void OnPanelUpdate() override;

private:
    engine::Ref<MapViewer> viewer_;
};

}  // namespace Zembla
