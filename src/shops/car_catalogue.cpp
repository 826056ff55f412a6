#include "shops/car_catalogue.h"

#include <array>

#include "core/preference_keys.h"

namespace game {

namespace {

constexpr std::array<CatalogueCar, kCatalogueSize> kCatalogue = {{
    {"Ya Mum's Car", "No", "Stolen", keys::kOwnsStartingCar, 0},
    {"The Suss Bus", "Yes", "$500", keys::kOwnsTheSussBus, 500},
    // The key name is older than the car's name; the pizza mission wants this car.
    {"Pizza Boi", "Yes", "$750", keys::kOwnsYourFirstCar, 750},
    {"Experiment 18-A", "Yes", "$1000", keys::kOwnsExperiment18A, 1000},
    {"Driftbergen", "Yes", "$1250", keys::kOwnsDriftbergen, 1250},
    {"The Elroy", "No", "$2000", keys::kOwnsTheEloy, 2000},
}};

}  // namespace

const CatalogueCar* CatalogueEntry(int index) {
    if (index < 0 || index >= kCatalogueSize) return nullptr;
    return &kCatalogue[static_cast<size_t>(index)];
}

}  // namespace game
