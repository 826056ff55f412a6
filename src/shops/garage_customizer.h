#pragma once

#include <array>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "shops/upgrade_table.h"

namespace engine {
class Text;
}

namespace game {

class UIControlHelper;
class UpdateCash;

// The garage's upgrade panel: three tiers each of torque, top speed and suspension damping for
// the active player car, each bought once per car. Each tier shows exactly one of its three
// buttons: Owned once bought for this car, too-poor while the cash is short, else Buy.
class GarageCustomizer : public engine::Component {
public:
    engine::Ref<engine::GameObject> plus25aTorqueBuyButton, plus25aTorqueBuyButtonOwned,
        plus25aTorqueBuyButtonToPoor;
    engine::Ref<engine::GameObject> plus25bTorqueBuyButton, plus25bTorqueBuyButtonOwned,
        plus25bTorqueBuyButtonToPoor;
    engine::Ref<engine::GameObject> plus50TorqueBuyButton, plus50TorqueBuyButtonOwned,
        plus50TorqueBuyButtonToPoor;
    engine::Ref<engine::GameObject> plus10SpeedBuyButton, plus10SpeedBuyButtonOwned,
        plus10SpeedBuyButtonToPoor;
    engine::Ref<engine::GameObject> plus15SpeedBuyButton, plus15SpeedBuyButtonOwned,
        plus15SpeedBuyButtonToPoor;
    engine::Ref<engine::GameObject> plus25SpeedBuyButton, plus25SpeedBuyButtonOwned,
        plus25SpeedBuyButtonToPoor;
    engine::Ref<engine::GameObject> plus25aSuspensionBuyButton, plus25aSuspensionBuyButtonOwned,
        plus25aSuspensionBuyButtonToPoor;
    engine::Ref<engine::GameObject> plus25bSuspensionBuyButton, plus25bSuspensionBuyButtonOwned,
        plus25bSuspensionBuyButtonToPoor;
    engine::Ref<engine::GameObject> plus50SuspensionBuyButton, plus50SuspensionBuyButtonOwned,
        plus50SuspensionBuyButtonToPoor;

    engine::Ref<engine::Text> CurrentTorqueLabel, CurrentSpeedLabel, CurrentSuspensionLabel;
    engine::Ref<game::UIControlHelper> UIControlHelper;  // found on the first frame
    // The cash texts, the garage's among them, refreshed after each purchase.
    engine::Ref<game::UpdateCash> cash;

    void Start() override;

    // Labels and buttons from the active player car and the cash.
    void CheckUIs();
    void ButtonDisabledList();
    void ButtonDisabled(std::string_view UpgradePerfTag, int Price, engine::GameObject* Buy,
                        engine::GameObject* Owned, engine::GameObject* TooPoor);

    // Tier 1, 2 or 3; any other tier changes nothing.
    void UpgradeTorque(int upgrade);
    void UpgradeSpeed(int upgrade);
    void UpgradeSuspension(int upgrade);

    void SaveStats();
    void LoadStats();
    void ResetStats();
    void RepairCar();
    void SetCustomizationMode(bool state);

private:
    void Upgrade(UpgradeLine line, int tier);
};

// The Buy, Owned and too-poor fields of each tier, in the order of kUpgradeTiers.
struct TierButtonFields {
    engine::Ref<engine::GameObject> GarageCustomizer::*buy;
    engine::Ref<engine::GameObject> GarageCustomizer::*owned;
    engine::Ref<engine::GameObject> GarageCustomizer::*tooPoor;
};
const std::array<TierButtonFields, kUpgradeTiers.size()>& TierButtons();

}  // namespace game
