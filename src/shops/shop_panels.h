#pragma once

#include "platform/engine/engine.h"

namespace game {

class DealerCarSelection;
class GarageCustomizer;
class GarageTrigger;
class UpdateCash;

// The dealer's panel objects that its zone shows when the player drives in.
struct DealerPanel {
    engine::GameObject* selector = nullptr;  // arrows, Buy, Select and the cash panel
    engine::GameObject* carname = nullptr;
    engine::GameObject* cardeets = nullptr;  // top speed, torque, turbo, price, upgraded marker
};

// Builds the dealer's panel on its own canvas and wires its texts, buttons, cash panel,
// upgraded marker and refusal sound into the dealer. Select hands the car over and gives way
// to the full dashboard.
DealerPanel BuildDealerPanel(engine::Engine& e, DealerCarSelection& dealer, UpdateCash& cash);

// Builds the garage's upgrade panel: nine tiers with their Buy, Owned and too-poor buttons,
// the three "Current: ..." labels, the cash and the close button "garageButton", which puts the
// full dashboard back and gives the car back. The panel shows while the dashboard is in its
// customization mode.
struct GaragePanel {
    engine::GameObject* panel = nullptr;
    engine::GameObject* closeButton = nullptr;  // "garageButton"
};
GaragePanel BuildGaragePanel(engine::Engine& e, GarageCustomizer& garage, GarageTrigger& zone,
                             UpdateCash& cash);

}  // namespace game
