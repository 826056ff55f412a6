/*
 * Drives two signals about the player's cash: a lasting dim on the buy button and a timed message
 * panel. Refused fills the line and starts the countdown in left_, Update runs it down, and Hide
 * ends it early or on time.
 */
#include "shops/cash_short_notice.h"

#include "core/number_format.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {
namespace {

constexpr float kDimmed = 0.4f;  // the dimmed button's share of its colour
constexpr float kDimmedLabel = 0.55f;

}  // namespace

void CashShortNotice::SetInReach(bool inReach) {
    inReach_ = inReach;
    engine::Button* b = buy.get();
    if (!b) return;
    // The colour is scaled from buyColor and not from the image's present colour, so repeated
    // calls never darken it further.
    if (auto* image = b->GetComponent<engine::Image>()) {
        const float k = inReach ? 1.0f : kDimmed;
        image->color = {buyColor.r * k, buyColor.g * k, buyColor.b * k, buyColor.a};
    }
    if (auto* label = b->GetComponentInChildren<engine::Text>())
        label->color.a = inReach ? 1.0f : kDimmedLabel;
}

void CashShortNotice::Refused(int shortBy) {
    if (!line) return;
    line->text = "Not enough cash: " + FormatResultMoney(shortBy) + " short";
    if (panel) panel->SetActive(true);
    left_ = kSeconds;
}

void CashShortNotice::Hide() {
    left_ = 0;
    if (panel) panel->SetActive(false);
}

void CashShortNotice::Update() {
    if (left_ <= 0) return;
    // Real time: the showroom may stand while the game is slowed or paused.
    left_ -= engine().time().unscaledDeltaTime;
    if (left_ <= 0) Hide();
}

}  // namespace game
