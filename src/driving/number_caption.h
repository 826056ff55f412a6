#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/text.h"

namespace game {

// The small caption beside a number: shown only while the number shows something, and hidden
// while another label of the same number is on screen (a race puts up its own "SCORE" box).
class NumberCaption : public engine::Component {
public:
    engine::Ref<engine::Text> number;
    std::vector<engine::Ref<engine::GameObject>> yieldTo;

    void LateUpdate() override;
};

}  // namespace game
