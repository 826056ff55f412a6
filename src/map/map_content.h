#pragma once

#include <memory>
#include <string>
#include <vector>

#include "map/map_icon.h"
#include "map/map_pictures.h"
#include "map/map_settings.h"
#include "platform/engine/engine.h"

namespace engine {
class Texture;
}

namespace game {

// A place worth finding on the map: its icon's id, title, description and badge, and where it is.
struct MapPlace {
    const char* id;
    const char* title;
    const char* desc;
    MapSymbol symbol;
    engine::Color colour;
    Zembla::MapIconType type;
    engine::Vec3 position;
};

// The city's values of the map settings: the reveal radius and fog grid, the zoom range.
std::shared_ptr<Zembla::MapSettingsData> CityMapSettings();

// The city's map: level settings with the zone fitted around the city by a one-time capture from
// above, the map controls with the gamepad bridge, the map manager with the full map panel, the
// minimap, and an icon for each of `places`, in their order. The icons sit on small marker
// objects ("MapMarker-<id>") at the places, so they can later ride on the real race and shop
// objects. The pause menu's map button ("GameControl"'s MappyBoi) opens the full map.
void BuildMapContent(engine::Engine& engine, const std::vector<MapPlace>& places);

// Puts an icon with a picture, a title and a description on the map, riding on `parent`.
Zembla::MapIcon& AddMapIcon(engine::Transform& parent, const std::string& id,
                            std::shared_ptr<engine::Texture> picture, const std::string& title,
                            const std::string& desc, Zembla::MapIconType type);

// Replaces every map icon with the player's arrow on the given car: the dealer's hand-over step.
Zembla::MapIcon& CreatePlayerMapIcon(engine::GameObject& car);

}  // namespace game
