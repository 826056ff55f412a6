#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/text.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// Text placed in the world, drawn at its object's Transform like any other scene object (not on
// a canvas): distance labels and signs. A line is fontSize × characterSize / 10 world units
// high.
class TextMesh : public Component {
public:
    std::string text;
    Color color = Color::White();
    float characterSize = 1;
    int fontSize = 13;
    bool bold = false;
    // Which point of the text block sits at the object's position.
    TextAnchor anchor = TextAnchor::UpperLeft;
    // How lines of different length line up with each other.
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1;
    // A rim of outlineColor this wide around every glyph, in the text's own units (a line is
    // fontSize * characterSize / 10 units tall); 0 draws none.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 0.9f};

protected:
    void OnBecameLive() override;
    void OnBecameDormant() override;
};

}  // namespace engine
