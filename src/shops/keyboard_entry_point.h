#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace game {

// Lets keys and a gamepad into a shop's panel in touch mode too: when the panel shows (and when
// its visible action changes, Buy giving way to Select), the first of its candidates that is
// shown becomes the event system's first selected object, so the first arrow, W A S D, stick or
// d-pad press selects it and Enter or South presses it. It offers once per change, so a menu
// opened over the shop can make its own offer. (In gamepad mode the shops give the focus
// themselves.) Hidden panels offer nothing, so the driving keys never land on a widget while
// driving.
class KeyboardEntryPoint : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> candidates;

    void LateUpdate() override;

private:
    uint64_t lastFrame_ = 0;  // the last frame this panel was shown
    engine::Ref<engine::GameObject> offered_;
};

}  // namespace game
