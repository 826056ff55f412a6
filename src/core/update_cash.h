#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/text.h"

namespace game {

// Shows the player's cash in the pause menu, the dealer and the garage.
class UpdateCash : public engine::Component {
public:
    engine::Ref<engine::Text> MenuCashText;
    engine::Ref<engine::Text> DealerCashText;
    engine::Ref<engine::Text> UpgradesCashText;
    engine::Ref<engine::Text> Temp;  // set in the scene, never used

    // Refreshes the three cash texts from "TotalCash".
    void UpdateCashAmount();
};

}  // namespace game
