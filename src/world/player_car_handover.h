#pragma once

namespace game {
class DealerCarSelection;
}

namespace game::world {

// Gives the dealer the city's hand-over of the player's car, the one table of everything that
// holds the car: every component that needs it gets it from here and nowhere else.
void WirePlayerCarHandOver(DealerCarSelection& dealer);

}  // namespace game::world
