#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

class Canvas;
class RectTransform;

// Multiplies two colours channel by channel.
inline Color MultiplyColors(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Something drawn in a widget's rectangle: the base of Text, Image and RawImage. It needs a
// RectTransform on its object and a canvas above it to be drawn.
class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether the pointer can hit this graphic (and so the widget it belongs to). A hit graphic
    // also stops the pointer from reaching anything below it.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;  // the root canvas above, or null

    // The alpha that the canvas groups above give this graphic.
    float GroupAlpha() const;
    // The colour to draw with: color, tinted by the state of the widget that uses this graphic
    // as its target (normal, highlighted, pressed, selected, disabled), times the group alpha.
    Color DrawColor() const;
};

}  // namespace engine
