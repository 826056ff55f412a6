#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class Texture;
class Transform;
}  // namespace engine

namespace Zembla {

class MapZone;

// Tuning values of the whole map system, shared by every level. A fresh asset has these values.
struct MapSettingsData {
    float zoom_max = 4.0f;             // largest magnification of the map views
    int32_t icon_size = 32;            // base icon edge, in render-texture pixels
    int32_t icon_refresh_count = 100;  // icons given a fog test per slow update
    bool fog = true;                   // fog of war on or off
    float fog_reveal_radius = 10.0f;   // world units around the player and reveal markers
    int32_t fog_precision = 100;       // grid points per zone edge (the grid has this + 1 per axis)
    float fog_update_rate = 0.5f;      // seconds between slow updates of the map manager
};

// One per level: the map picture, the zone it shows and the shared settings. The last one
// created is the one the map code uses.
class MapLevelSettings : public engine::Component {
public:
    // The picture of the zone; its width/height ratio is the map's aspect ratio.
    std::shared_ptr<engine::Texture> map;
    engine::Ref<MapZone> zone;
    std::shared_ptr<MapSettingsData> data;

    void Awake() override;

    // Both the zone and the settings are set.
    bool IsValid() const;

    // The instance in the static slot, or null (none created, or destroyed since).
    static MapLevelSettings* Get();
    static void ClearInstance();
};

// Optional marker the map views centre on when there is no player icon.
class MapCenter : public engine::Component {
public:
    engine::Transform* trans = nullptr;

    void Awake() override;

    engine::Vec3 GetWorldPos() const;

    static MapCenter* Get();
    static void ClearInstance();
};

}  // namespace Zembla
