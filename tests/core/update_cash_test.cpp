/*
 * Writes cash values into in-memory preferences, calls the display's refresh by hand and compares
 * the texts it fills. Three text components are wired for the amount, and a fourth, Temp, holds a
 * marker that must survive the refreshes.
 */
#include <gtest/gtest.h>

#include "core/preference_keys.h"
#include "core/update_cash.h"
#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

TEST(UpdateCash, ShowsTheStoredCashInAllThreeTexts) {
    engine::EngineOptions o;
    o.inMemoryPreferences = true;
    engine::Engine e(o);
    auto& cash = e.CreateObject("CashDisplay").AddComponent<game::UpdateCash>();
    auto text = [&](const char* name) -> engine::Text& {
        return engine::CreateUIObject(e, name, nullptr).AddComponent<engine::Text>();
    };
    cash.MenuCashText = text("MenuCash");
    cash.DealerCashText = text("DealerCash");
    cash.UpgradesCashText = text("UpgradesCash");
    cash.Temp = text("Temp");
    cash.Temp->text = "untouched";

    // Zero, a negative amount and a missing key all come out as "Cash: $0", although FormatCash(0)
    // alone gives "Cash: $".
    const struct {
        int stored;
        bool present;
        const char* shown;
    } cases[] = {
        {2500, true, "Cash: $2,500"},     {1234567, true, "Cash: $1,234,567"},
        {7, true, "Cash: $7"},            {0, true, "Cash: $0"},
        {-300, true, "Cash: $0"},         {0, false, "Cash: $0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The previous row's value must go first: otherwise the last row would find -300 still
        // stored and show $0 without testing an absent key.
        e.prefs().DeleteKey(game::keys::kTotalCash);
        if (c.present) e.prefs().SetInt(game::keys::kTotalCash, c.stored);
        cash.UpdateCashAmount();
        EXPECT_EQ(cash.MenuCashText->text, c.shown);
        EXPECT_EQ(cash.DealerCashText->text, c.shown);
        EXPECT_EQ(cash.UpgradesCashText->text, c.shown);
    }
    EXPECT_EQ(cash.Temp->text, "untouched");
    // A wrongly typed cash key reads as no cash.
    e.prefs().SetString(game::keys::kTotalCash, "lots");
    cash.UpdateCashAmount();
    EXPECT_EQ(cash.MenuCashText->text, "Cash: $0");
}
