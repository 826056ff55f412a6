#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/preferences.h"
#include "platform/vehicle/touch_places.h"

namespace game::touch {

// The player's places of the on-screen controls are kept per layout choice (buttons, tilt,
// wheel, joystick) and per screen shape, so a phone and a tablet each keep their own: the key is
// "TouchLayout" + the layout's number + "-" + the screen's width over its height in tenths
// ("TouchLayout0-18" for buttons on a 16:9 screen).
std::string TouchLayoutKey(vehicle::MobileLayout layout, engine::Vec2 screen);

// "Left=x,y,w,h;Right=...": every control's place as shares of the screen.
std::string EncodeTouchPlaces(const vehicle::TouchPlaces& places);
// Nothing for a text that is not a full set of places inside the screen.
std::optional<vehicle::TouchPlaces> DecodeTouchPlaces(std::string_view text);

// The stored places for this layout and screen, or nothing (the stock places apply). A stored
// value that does not read is ignored with one log line.
std::optional<vehicle::TouchPlaces> LoadTouchPlaces(const engine::Preferences& store,
                                                    vehicle::MobileLayout layout,
                                                    engine::Vec2 screen);
void SaveTouchPlaces(engine::Preferences& store, vehicle::MobileLayout layout, engine::Vec2 screen,
                     const vehicle::TouchPlaces& places);
// Back to the stock places (kept as an empty text: the game never deletes a key).
void SaveStockPlaces(engine::Preferences& store, vehicle::MobileLayout layout, engine::Vec2 screen);

}  // namespace game::touch
