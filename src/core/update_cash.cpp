/*
 * Reads the stored cash, taking 0 when the key is missing, and writes one and the same text to the
 * three labels through SetAll, so they can't disagree.
 */
#include "core/update_cash.h"

#include "core/number_format.h"
#include "core/preference_keys.h"
#include "platform/engine/engine.h"

namespace game {

namespace {
// Null labels are skipped, so a scene may lack some of them.
void SetAll(engine::Text* a, engine::Text* b, engine::Text* c, const std::string& text) {
    for (engine::Text* t : {a, b, c})
        if (t) t->text = text;
}
}  // namespace

void UpdateCash::UpdateCashAmount() {
    int cash = engine().prefs().GetInt(keys::kTotalCash, 0);
    if (cash <= 0) {
        // Never the bare prefix that the format would give for 0.
        SetAll(DealerCashText.get(), MenuCashText.get(), UpgradesCashText.get(), "Cash: $0");
        return;
    }
    SetAll(DealerCashText.get(), MenuCashText.get(), UpgradesCashText.get(), FormatCash(cash));
}

}  // namespace game
