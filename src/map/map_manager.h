#pragma once

#include <functional>
#include <memory>
#include <string>

#include "map/fog_index.h"
#include "map/map_icon.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace Zembla {

class MapSceneData;

// Keeps the map running: makes sure the full map panel and a UI event system exist, loads the
// current map data, picks the scene's fog set every frame, lifts the fog around the player icon
// and the reveal markers at a slow rate, marks icons as discovered, and opens and closes the
// full map.
class MapManager : public engine::Component {
public:
    engine::Template map_ui;        // the full map panel, object name "MapUI"
    engine::Template event_system;  // the UI event dispatcher
    std::function<void()> onOpenMap, onCloseMap;
    bool show_player_warning = true;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OpenMap();
    void CloseMap();
    void RevealAt(engine::Vec3 pos, float radius);
    void RevealAllMap();
    bool IsRevealed(engine::Vec3 world_pos);
    bool IsRevealedMap(engine::Vec2 map_pos);
    MapIcon& AddIcon(const std::string& id, std::shared_ptr<engine::Texture> icon,
                     engine::Vec3 world_pos, MapIconType type);
    MapIcon& AddIcon(const std::string& id, std::shared_ptr<engine::Texture> icon,
                     engine::Transform& parent, MapIconType type);
    void DeleteIcon(const std::string& id);
    std::shared_ptr<MapSceneData> GetMapSceneData() const { return scene_data_; }

    // The slow update: fog reveal, then icon discovery.
    void SlowUpdate();
    int32_t iconRevealIndex() const { return icon_reveal_index_; }

    static MapManager* Get();
    static void ClearInstance();

private:
    void RevealFog();
    void DiscoverIcons();

    std::shared_ptr<MapSceneData> scene_data_;
    float update_timer_ = 0;
    int32_t icon_reveal_index_ = 0;
    FogIndex fog_index_;
};

}  // namespace Zembla
