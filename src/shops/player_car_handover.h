#pragma once

namespace vehicle {
class Car;
}

namespace game {

class DealerCarSelection;

// The hand-over of the player's car, in one place. Every component that holds a reference to
// the player's car gets it from here and nowhere else.
//
// First frame: finds each receiver of the scene in turn and hands it the shown car at once
// (the menu controller gets the car only then).
void FindCarReceivers(DealerCarSelection& dealer, vehicle::Car* shown);
// Every show: the receivers already found, in order, get the shown car.
void HandOverShownCar(DealerCarSelection& dealer, vehicle::Car& shown);
// Every show, last: the player's map icon goes onto the shown car.
void MovePlayerMapIcon(DealerCarSelection& dealer, vehicle::Car& shown);

}  // namespace game
