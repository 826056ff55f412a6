#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// What a shop's BUY button says about the cash: dimmed while the price is out of reach, and a
// line on the panel ("Not enough cash: $250 short") for a few seconds when it is pressed anyway.
// The button stays usable, so the keys, the pad and the pointer all get the answer.
class CashShortNotice : public engine::Component {
public:
    static constexpr float kSeconds = 2.5f;

    engine::Ref<engine::Button> buy;
    engine::Ref<engine::GameObject> panel;  // shown while the line is
    engine::Ref<engine::Text> line;
    engine::Color buyColor{1, 1, 1, 1};  // the button's colour while the price is in reach

    void SetInReach(bool inReach);
    bool inReach() const { return inReach_; }
    // The press that was refused for lack of `short` dollars.
    void Refused(int shortBy);
    void Hide();

    void Update() override;

private:
    bool inReach_ = true;
    float left_ = 0;
};

}  // namespace game
