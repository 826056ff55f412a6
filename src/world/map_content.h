#pragma once

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "world/city_layout.h"

namespace engine {
class Texture;
}
namespace Zembla {
class MapIcon;
enum class MapIconType : int32_t;
}  // namespace Zembla

namespace game::world {

// The city's map: level settings with the zone fitted around the city by a one-time capture from
// above, the map controls with the gamepad bridge, the map manager with the full map panel, the
// minimap, and the icons of the places worth finding. The icons sit on small marker objects
// ("MapMarker-<id>") at the key spots, so they can later ride on the real race and shop objects.
void BuildMapContent(engine::Engine& engine, const CityLayout& layout);

// Puts an icon with a picture, a title and a description on the map, riding on `parent`.
Zembla::MapIcon& AddMapIcon(engine::Transform& parent, const std::string& id,
                            std::shared_ptr<engine::Texture> picture, const std::string& title,
                            const std::string& desc, Zembla::MapIconType type);

// Replaces every map icon with the player's arrow on the given car: the dealer's hand-over step.
Zembla::MapIcon& CreatePlayerMapIcon(engine::GameObject& car);

}  // namespace game::world
