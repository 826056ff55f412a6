/*
 * Lays out the garage's upgrade shop once and wires it up; after that it runs only through button
 * callbacks. Each upgrade line gets a column, and each tier in it gets a buy, an owned and a
 * too-poor button stacked in the same place. The widgets are stored in the GarageCustomizer and
 * UpdateCash passed in, which therefore must exist first. A purchase goes from a button through
 * BuyTier to the customizer, while closing restores the dashboard and then the car's controls. The
 * panel starts hidden and follows the dashboard's mode.
 */
#include <array>

#include "core/number_format.h"
#include "core/update_cash.h"
#include "platform/ui/button.h"
#include "shops/garage_customizer.h"
#include "shops/keyboard_entry_point.h"
#include "shops/shop_panels.h"
#include "shops/shop_triggers.h"
#include "shops/shop_widgets.h"
#include "shops/show_with_dashboard_mode.h"
#include "shops/upgrade_table.h"

namespace game {

namespace {

using shop_ui::Box;
using shop_ui::kBuy;
using shop_ui::MakeButton;
using shop_ui::MakePanel;
using shop_ui::MakeText;

const engine::Color kOwned{0.1f, 0.5f, 0.22f, 1};
const engine::Color kTooPoor{0.35f, 0.12f, 0.12f, 0.95f};
const engine::Color kClose{0.22f, 0.24f, 0.3f, 1};

struct Column {
    UpgradeLine line;
    const char* title;
    const char* unit;
    const char* name;  // object-name stem, as the tier buttons are named
};
// The order here is the order on screen, left to right. Tiers and labels are matched by line, not
// by position, so columns can be reordered freely.
const std::array<Column, 3> kColumns = {{
    {UpgradeLine::Torque, "TORQUE", "Nm", "Torque"},
    {UpgradeLine::Speed, "TOP SPEED", "km/h", "Speed"},
    {UpgradeLine::Suspension, "SUSPENSION", "damping", "Suspension"},
}};

// "plus25aTorque", "plus10Speed", ... : the name stem of a tier's buttons.
std::string TierStem(const UpgradeTier& t) {
    // "_plus25aTorqueOwned" becomes "plus25aTorqueOwned", then loses its last five characters to
    // give "plus25aTorque". The ending is cut by length without a check, so each suffix in the
    // table must start with "_" and end in "Owned".
    std::string s(t.ownedSuffix.substr(1));  // drop the leading "_"
    return s.substr(0, s.size() - std::string("Owned").size());
}

// Makes no check of price or ownership; the tier number goes straight to the customizer's method
// for that line.
void BuyTier(GarageCustomizer& garage, const UpgradeTier& t) {
    switch (t.line) {
        case UpgradeLine::Torque:
            garage.UpgradeTorque(t.tier);
            break;
        case UpgradeLine::Speed:
            garage.UpgradeSpeed(t.tier);
            break;
        case UpgradeLine::Suspension:
            garage.UpgradeSuspension(t.tier);
            break;
    }
}

}  // namespace

GaragePanel BuildGaragePanel(engine::Engine& e, GarageCustomizer& garage, GarageTrigger& zone,
                             UpdateCash& cash) {
    // The customizer must already sit on the canvas object, because the panel is built as a child
    // of its object.
    engine::GameObject& canvas = garage.gameObject();
    // In the bottom right corner, below the minimap, with the dashboard's CUSTOMIZATION read-out
    // at the left edge: the three stay apart on every screen from 5:4 to 21:9.
    engine::GameObject& panel =
        MakePanel(e, canvas, "Garage", {{1, 0}, {980, 690}, {-24, 14}}, shop_ui::kShade);
    MakeText(e, panel, "Title", {{0.5f, 1}, {800, 80}, {0, -10}}, "GARAGE", 56,
             engine::TextAnchor::MiddleCenter, shop_ui::kGold);
    garage.cash = cash;
    cash.UpgradesCashText = MakeText(e, panel, "UpgradesCashText", {{1, 1}, {380, 60}, {-30, -20}},
                                     "Cash: $0", 34, engine::TextAnchor::MiddleRight);

    for (size_t c = 0; c < kColumns.size(); ++c) {
        const Column& col = kColumns[c];
        // Gives centres at -315, 0 and 315. With buttons 295 wide, 20 units stay free between
        // columns.
        const float x = -315.0f + 315.0f * static_cast<float>(c);
        MakeText(e, panel, std::string(col.name) + "Title", {{0.5f, 1}, {300, 60}, {x, -96}},
                 col.title, 40);
        engine::Text& current = MakeText(e, panel, std::string("Current") + col.name + "Label",
                                         {{0.5f, 1}, {300, 50}, {x, -148}}, "Current: ", 32,
                                         engine::TextAnchor::MiddleCenter, shop_ui::kGold);
        if (col.line == UpgradeLine::Torque) garage.CurrentTorqueLabel = current;
        if (col.line == UpgradeLine::Speed) garage.CurrentSpeedLabel = current;
        if (col.line == UpgradeLine::Suspension) garage.CurrentSuspensionLabel = current;

        // Two counters run here: i is the tier's place in the whole table and picks its button
        // slots, while row counts only this column's tiers and sets the height.
        int row = 0;
        for (size_t i = 0; i < kUpgradeTiers.size(); ++i) {
            const UpgradeTier& t = kUpgradeTiers[i];
            if (t.line != col.line) continue;
            // Rows fall at -214, -326 and -438; a step of 112 with buttons 100 high leaves a gap
            // of 12.
            const float y = -214.0f - 112.0f * static_cast<float>(row++);
            const Box box{{0.5f, 1}, {295, 100}, {x, y}};
            const std::string stem = TierStem(t) + "BuyButton";
            const std::string effect =
                "+" + PlainFloat(t.amount) + " " + col.unit + "   " + FormatMoney(t.price);
            // The callback keeps references, so both targets must outlive the button: t lies in
            // the global tier table, and garage sits on the canvas that holds the panel.
            engine::Button& buy = MakeButton(
                e, panel, stem, box, effect, kBuy, [&garage, &t] { BuyTier(garage, t); }, 30);
            engine::Button& owned =
                MakeButton(e, panel, stem + "Owned", box, "OWNED", kOwned, {}, 30);
            engine::Button& poor =
                MakeButton(e, panel, stem + "ToPoor", box, effect, kTooPoor, {}, 30);
            poor.GetComponentInChildren<engine::Text>()->color = {1, 0.6f, 0.55f, 0.75f};
            // Owned and too-poor only show a state: navigation passes them by.
            owned.interactable = poor.interactable = false;
            // Each TierButtons() entry holds pointers to members of GarageCustomizer, and .*
            // applies them to this garage. The entries must stay in the same order as
            // kUpgradeTiers, or a tier's buttons land in another tier's fields.
            garage.*TierButtons()[i].buy = buy.gameObject();
            garage.*TierButtons()[i].owned = owned.gameObject();
            garage.*TierButtons()[i].tooPoor = poor.gameObject();
        }
    }

    // The zone is an object apart from this canvas, so the callback holds a Ref and tests it
    // before use.
    engine::Ref<GarageTrigger> zoneRef = &zone;
    engine::Button& close = MakeButton(e, panel, "garageButton", {{0.5f, 0}, {360, 90}, {0, 24}},
                                       "CLOSE", kClose, [&e, zoneRef] {
                                           shop_ui::ShowFullDashboard(e);
                                           if (zoneRef) zoneRef->IsUnPaused();
                                       });

    // Close is the sole candidate because it is there whatever the player owns or can afford,
    // unlike a tier's buttons.
    panel.AddComponent<KeyboardEntryPoint>().candidates = {&close.gameObject()};

    // Sits on the canvas rather than on the panel, which is switched off just below and has to be
    // brought back from outside.
    auto& follow = canvas.AddComponent<ShowWithDashboardMode>();
    follow.panel = &panel;
    panel.SetActive(false);
    return {&panel, &close.gameObject()};
}

}  // namespace game
