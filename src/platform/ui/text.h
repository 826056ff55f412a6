#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace engine {

// Where text sits in its box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A text label in a widget's rectangle. Sizes are in canvas units.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    bool bold = false;
    bool italic = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Best fit: the drawn size is the largest between the two bounds at which the text fits the
    // rectangle, instead of fontSize.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // A rim of outlineColor this many canvas units wide around every glyph (0: none), so the
    // text reads over a sky as well as over a road.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 0.9f};
};

}  // namespace engine
