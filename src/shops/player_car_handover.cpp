// The hand-over table of the player's car.
//
// In order: the see-through camera's target, the garage zone, the menu controller (first frame
// only), the world end, the dealer zone, races 1 to 6, the delivery mission; the player's map
// icon last (MovePlayerMapIcon).
#include "shops/player_car_handover.h"

#include <initializer_list>
#include <type_traits>

#include "camera/see_through_controller.h"
#include "driving/end_of_the_world.h"
#include "events/drift_race.h"
#include "events/pizza_boi_tigger.h"
#include "frontend/ui_control_helper.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/car.h"
#include "shops/dealer_car_selection.h"
#include "shops/shop_triggers.h"

namespace game {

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
    auto find = [&](auto& field) {
        using Event = std::remove_reference_t<decltype(*field)>;
        field = e.FindObjectOfType<Event>(true);
        if (field && shown) field->SetPlayerCar(shown);
    };
    find(dealer.race01pause);
    find(dealer.race02pause);
    find(dealer.race03pause);
    find(dealer.race04pause);
    find(dealer.race05pause);
    find(dealer.race06pause);
    find(dealer.racePBpause);
}

void HandOverShownCar(DealerCarSelection& dealer, vehicle::Car& shown) {
    if (dealer.cam) dealer.cam->target = shown.gameObject();
    if (dealer.pause) dealer.pause->pause = &shown;
    if (dealer.eotw) dealer.eotw->player = &shown;
    if (dealer.player1) dealer.player1->player1 = &shown;
    const std::initializer_list<TimedEvent*> events = {
        dealer.race01pause.get(), dealer.race02pause.get(), dealer.race03pause.get(),
        dealer.race04pause.get(), dealer.race05pause.get(), dealer.race06pause.get(),
        dealer.racePBpause.get()};
    for (TimedEvent* event : events)
        if (event) event->SetPlayerCar(&shown);
}

void MovePlayerMapIcon(DealerCarSelection& dealer, vehicle::Car& shown) {
    if (dealer.makePlayerIcon) dealer.makePlayerIcon(shown);
}

}  // namespace game
