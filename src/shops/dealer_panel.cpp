/*
 * Builds the dealer's screen in code and wires it to the dealer: a name banner, a details box, and
 * a selector layer with the arrows, Buy, Select and the cash lines. The widgets are stored in the
 * dealer's fields, which DealerCarSelection later fills and switches, and the buttons call back
 * into the dealer. The returned DealerPanel points at the three top parts.
 */
#include "core/update_cash.h"
#include "platform/sound/audio_source.h"
#include "platform/sound/sound_bank.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "shops/cash_short_notice.h"
#include "shops/dealer_car_selection.h"
#include "shops/keyboard_entry_point.h"
#include "shops/shop_panels.h"
#include "shops/shop_widgets.h"

namespace game {

namespace {

using shop_ui::Box;
using shop_ui::kBuy;
using shop_ui::MakeButton;
using shop_ui::MakePanel;
using shop_ui::MakeText;

const engine::Color kArrow{0.22f, 0.24f, 0.3f, 0.95f};
const engine::Color kSelect{0.1f, 0.6f, 0.25f, 1};
const engine::Color kBadge{0.15f, 0.55f, 0.95f, 1};
const engine::Color kBanner{0.04f, 0.05f, 0.08f, 1};

// One "label  value" line of the car's details; returns the value text.
engine::Text& DetailRow(engine::Engine& e, engine::GameObject& panel, const char* name,
                        const char* label, float y) {
    // The label starts at 30 and is 230 wide, so it ends at 260, where the value's box begins.
    MakeText(e, panel, std::string(name) + "Label", {{0, 1}, {230, 60}, {30, y}}, label, 34,
             engine::TextAnchor::MiddleLeft, {0.75f, 0.78f, 0.85f, 1});
    return MakeText(e, panel, name, {{0, 1}, {260, 60}, {260, y}}, "", 40,
                    engine::TextAnchor::MiddleLeft);
}

}  // namespace

DealerPanel BuildDealerPanel(engine::Engine& e, DealerCarSelection& dealer, UpdateCash& cash) {
    engine::GameObject& canvas = shop_ui::MakeCanvas(e, "DealerCanvas", 5);
    DealerPanel panel;

    engine::GameObject& name =
        // Opaque: it lies over the drift total's place at the top of the screen.
        MakePanel(e, canvas, "carname", {{0.5f, 1}, {1000, 130}, {0, -40}}, kBanner);
    dealer.CarName = MakeText(e, name, "CarName", {{0.5f, 0.5f}, {980, 120}, {0, 0}}, "", 80,
                              engine::TextAnchor::MiddleCenter, shop_ui::kGold);
    panel.carname = &name;

    engine::GameObject& deets =
        MakePanel(e, canvas, "cardeets", {{0, 0.5f}, {540, 470}, {40, 40}}, shop_ui::kShade);
    MakeText(e, deets, "Title", {{0.5f, 1}, {500, 70}, {0, -10}}, "THE CAR", 40,
             engine::TextAnchor::MiddleCenter, shop_ui::kGold);
    // The rows are 60 high and 70 apart. The last one ends 360 below the top of the 470 high box,
    // and the badge's upper edge lies at 396, so they stay clear of each other.
    dealer.maxSpeed = DetailRow(e, deets, "MaxSpeed", "Top speed", -90);
    dealer.maxTorque = DetailRow(e, deets, "MaxTorque", "Torque", -160);
    dealer.hasTurbo = DetailRow(e, deets, "HasTurbo", "Turbo", -230);
    dealer.price = DetailRow(e, deets, "Price", "Price", -300);
    engine::GameObject& upgraded =
        // Below the price row, never over it.
        MakePanel(e, deets, "Upgraded", {{0.5f, 0}, {300, 56}, {0, 18}}, kBadge);
    MakeText(e, upgraded, "Text", {{0.5f, 0.5f}, {300, 56}, {0, 0}}, "UPGRADED", 34);
    dealer.Upgraded = upgraded;
    panel.cardeets = &deets;

    engine::GameObject& selector = engine::CreateUIObject(e, "selector", &canvas);
    selector.GetComponent<engine::RectTransform>()->StretchToParent();
    // The button callbacks hold the dealer by reference, so it must outlive this canvas.
    MakeButton(e, selector, "PreviousVehicle", {{0.5f, 0}, {150, 150}, {-560, 60}}, "<", kArrow,
               [&dealer] { dealer.PreviousVehicle(); });
    MakeButton(e, selector, "NextVehicle", {{0.5f, 0}, {150, 150}, {560, 60}}, ">", kArrow,
               [&dealer] { dealer.NextVehicle(); });
    dealer.BuyButton = MakeButton(e, selector, "BuyButton", {{0.5f, 0}, {420, 130}, {0, 70}}, "BUY",
                                  kBuy, [&dealer] { dealer.BuyCar(); })
                           .gameObject();
    // Choosing a car closes the dealer: the panel gives way to the full dashboard.
    engine::Ref<engine::GameObject> sel = &selector, nameRef = &name, deetsRef = &deets;
    // Select takes the same box as Buy, which works because ShowBuy leaves just one of them
    // active. The callback runs after this function has returned, so it keeps its own copies of
    // the Refs and tests each before hiding it.
    dealer.SelectButton =
        MakeButton(e, selector, "SelectButton", {{0.5f, 0}, {420, 130}, {0, 70}}, "SELECT", kSelect,
                   [&dealer, sel, nameRef, deetsRef] {
                       dealer.SelectVehicle();
                       for (const auto& o : {sel, nameRef, deetsRef})
                           if (o) o->SetActive(false);
                       shop_ui::ShowFullDashboard(dealer.engine());
                   })
            .gameObject();
    engine::GameObject& cashPanel =
        MakePanel(e, selector, "Cash", {{0.5f, 0}, {420, 60}, {0, 215}}, shop_ui::kShade);
    // This text goes to the UpdateCash component and not to the dealer, which only shows and hides
    // the panel around it.
    cash.DealerCashText =
        MakeText(e, cashPanel, "DealerCashText", {{0.5f, 0.5f}, {400, 56}, {0, 0}}, "Cash: $0", 36);
    dealer.Cash = cashPanel;
    // Above the cash, clear of the car's details on the left.
    engine::GameObject& shortPanel =
        MakePanel(e, selector, "NotEnoughCash", {{0.5f, 0}, {760, 64}, {0, 285}}, shop_ui::kShade);
    engine::Text& shortLine = MakeText(e, shortPanel, "Text", {{0.5f, 0.5f}, {740, 60}, {0, 0}}, "",
                                       36, engine::TextAnchor::MiddleCenter, {1, 0.62f, 0.5f, 1});
    shortPanel.SetActive(false);
    // The notice sits on the selector, so hiding its message panel does not switch the component
    // off too.
    auto& notice = selector.AddComponent<CashShortNotice>();
    notice.buy = dealer.BuyButton->GetComponent<engine::Button>();
    notice.panel = shortPanel;
    notice.line = shortLine;
    // Must be the colour the button was made with, since SetInReach writes it back when the price
    // is in reach.
    notice.buyColor = kBuy;
    dealer.cashShort = notice;
    panel.selector = &selector;
    // Both buttons are listed because which one is active depends on the car shown.
    selector.AddComponent<KeyboardEntryPoint>().candidates = {dealer.SelectButton,
                                                              dealer.BuyButton};

    auto& denied = canvas.AddComponent<engine::AudioSource>();
    // The sound is left for BuyCar to play on a refusal; it must not play when the canvas appears.
    denied.playOnAwake = false;
    denied.clip = engine::SoundBank::Of(e).Get(engine::sound_names::kDenied);
    dealer.denied = denied;
    return panel;
}

}  // namespace game
