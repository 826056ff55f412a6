/*
 * Decides anew each frame, after the Updates, whether the label on its own object may show.
 */
#include "driving/number_caption.h"

#include "platform/engine/game_object.h"

namespace game {

void NumberCaption::LateUpdate() {
    auto* caption = gameObject().GetComponent<engine::Text>();
    if (!caption) return;
    bool show = number && number->gameObject().activeInHierarchy() && !number->text.empty();
    for (const auto& other : yieldTo)
        if (other && other->activeInHierarchy()) show = false;
    // Only the text component is switched: deactivating the object would stop this LateUpdate, and
    // the caption could not return by itself.
    if (caption->enabled() != show) caption->SetEnabled(show);
}

}  // namespace game
