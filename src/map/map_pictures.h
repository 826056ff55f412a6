#pragma once

#include <memory>

#include "platform/engine/math.h"

namespace engine {
class Texture;
}

namespace game {

// Small pictures for the map, drawn in code so the game needs no image files.
enum class MapSymbol {
    Flag,      // a race start
    Dollar,    // the dealer
    Wrench,    // the garage
    Pizza,     // the pizza shop
    Question,  // a street not explored yet
    // A number from one to six (a race start's), in the order of the numbers.
    One,
    Two,
    Three,
    Four,
    Five,
    Six,
};

// The symbol of a number from 1 to 6; the flag for any other.
constexpr MapSymbol NumberSymbol(int n) {
    return n >= 1 && n <= 6 ? static_cast<MapSymbol>(static_cast<int>(MapSymbol::One) + n - 1)
                            : MapSymbol::Flag;
}

// A round badge in `fill` with a white rim and a white symbol, `size` pixels square.
std::shared_ptr<engine::Texture> MakeBadgePicture(MapSymbol symbol, engine::Color fill,
                                                  int size = 64);
// The player's arrow, pointing up (the car's heading once rotated).
std::shared_ptr<engine::Texture> MakePlayerArrowPicture(int size = 64);
// A ring round an icon picked on the map: white with a dark edge, open in the middle.
std::shared_ptr<engine::Texture> MakeSelectionRingPicture(int size = 64);
// A crosshair for the full map's aim.
std::shared_ptr<engine::Texture> MakeCrosshairPicture(int size = 32);

}  // namespace game
