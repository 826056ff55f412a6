#pragma once

#include <string_view>

namespace game {

// What the dealer knows of each car, by its place in the vehicle controller's list of models.
// The price text and the price in cash are separate constants that must agree.
struct CatalogueCar {
    std::string_view name;       // what the dealer's panel calls it
    std::string_view turbo;      // "Yes" / "No"
    std::string_view priceText;  // "Stolen" for the starting car
    std::string_view ownedKey;   // int, 1 = owned
    int price;                   // whole dollars; 0 = not for sale
};

inline constexpr int kCatalogueSize = 6;
// The car whose tyres neither smoke nor leave marks while it is shown or driven.
inline constexpr int kNoSmokeCar = 5;

// The catalogue entry at `index`, or null outside 0..5.
const CatalogueCar* CatalogueEntry(int index);

}  // namespace game
