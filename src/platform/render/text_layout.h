#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/gpu_cache.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"

namespace engine::render {

class Font;

struct TextStyle {
    float size = 14;  // em size in the rectangle's units
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncate = true;
    float lineSpacing = 1;
    // Lines line up by this instead of the anchor's column when set (3D text).
    int alignOverride = -1;  // 0 left, 1 centre, 2 right
};

// One line of laid-out text: its code points and where its baseline starts.
struct TextLine {
    std::vector<uint32_t> codepoints;
    float x = 0, baseline = 0, width = 0;
};

// Breaks text into lines inside `rect` (units of the rectangle, y up) and places them by the
// anchor. Words wrap at spaces; a word wider than the box breaks where it must. With truncate,
// lines that do not fit the box's height are dropped (the first line always stays).
std::vector<TextLine> LayoutText(const Font& font, const std::string& text, const Rect& rect,
                                 const TextStyle& style);
// The largest size in [minSize, maxSize] at which the text fits the box (minSize when none).
float BestFitSize(const Font& font, const std::string& text, const Rect& rect, TextStyle style,
                  int minSize, int maxSize);
// Size of the block the text takes without a box (for 3D text): widest line, and height.
Vec2 MeasureBlock(const Font& font, const std::string& text, const TextStyle& style);

// Turns laid-out lines into textured triangles through `toTarget` (rectangle units to the
// target's space), rasterised for `pixelsPerUnit` target pixels per unit. Returns the atlas
// texture to draw them with.
GLuint TextVertices(Font& font, const std::vector<TextLine>& lines, float size,
                    const Mat4& toTarget, float pixelsPerUnit, Color color,
                    std::vector<MeshVertex>& out);

}  // namespace engine::render
