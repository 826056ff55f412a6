// The hand-over table of the player's car.
//
// In order: the see-through camera's target, the garage zone, the menu controller (first frame
// only), the world end, the dealer zone, the timed events in table order (races 1 to 6, the
// delivery mission); the player's map icon last.
#include "world/player_car_handover.h"

#include "camera/see_through_controller.h"
#include "driving/end_of_the_world.h"
#include "frontend/ui_control_helper.h"
#include "map/map_content.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/car.h"
#include "shops/dealer_car_selection.h"
#include "shops/shop_triggers.h"

namespace game::world {
namespace {

// First frame: finds each receiver of the scene in turn and hands it the shown car at once (the
// menu controller gets the car only then).
void FindCarReceivers(DealerCarSelection& dealer, vehicle::Car* shown) {
    engine::Engine& e = dealer.engine();
    dealer.cam = e.FindObjectOfType<SeeThroughController>(true);
    if (dealer.cam && shown) dealer.cam->target = shown->gameObject();
    dealer.pause = e.FindObjectOfType<GarageTrigger>(true);
    if (dealer.pause && shown) dealer.pause->pause = shown;
    // The menu controller gets the car this once; browsing does not update it.
    dealer.paused = e.FindObjectOfType<UIControlHelper>(true);
    if (dealer.paused && shown) dealer.paused->paused = shown;
    dealer.eotw = e.FindObjectOfType<EndOfTheWorld>(true);
    if (dealer.eotw && shown) dealer.eotw->player = shown;
    dealer.player1 = e.FindObjectOfType<DealerTrigger>(true);
    if (dealer.player1 && shown) dealer.player1->player1 = shown;
    dealer.FindEventReceivers(e, shown);
}

// Every show: the receivers already found, in order, get the shown car.
void HandOverShownCar(DealerCarSelection& dealer, vehicle::Car& shown) {
    if (dealer.cam) dealer.cam->target = shown.gameObject();
    if (dealer.pause) dealer.pause->pause = &shown;
    if (dealer.eotw) dealer.eotw->player = &shown;
    if (dealer.player1) dealer.player1->player1 = &shown;
    for (TimedEvent* event : dealer.eventReceivers())
        if (event) event->SetPlayerCar(&shown);
}

}  // namespace

void WirePlayerCarHandOver(DealerCarSelection& dealer) {
    dealer.findCarReceivers = FindCarReceivers;
    dealer.handOverShownCar = HandOverShownCar;
    // The player's icon goes onto the shown car, replacing the one before.
    dealer.makePlayerIcon = [](vehicle::Car& car) { CreatePlayerMapIcon(car.gameObject()); };
}

}  // namespace game::world
