/*
 * Turns a string into placed lines and then into textured triangles. BreakLines decodes the text
 * and splits it; LayoutText, BestFitSize and MeasureBlock all build on it, so they agree on where
 * lines end. LayoutText gives each line an x and a baseline in the rectangle's units with y up,
 * and TextVertices walks those lines, looking up glyphs in an atlas chosen for the size on the
 * target. The size passed to TextVertices must match the one used for layout, or the glyphs will
 * not fill the measured widths.
 */
#include "platform/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/font.h"

namespace engine::render {

namespace {

int Column(const TextStyle& s) {
    if (s.alignOverride >= 0) return s.alignOverride;
    switch (s.anchor) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 1;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return 2;
        default:
            return 0;
    }
}

int Row(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 1;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return 2;
        default:
            return 0;
    }
}

// Sums the advances of [from, to), which are per unit of font size, and scales once at the end. An
// empty range is 0 wide.
float Width(const Font& f, const std::vector<uint32_t>& cps, size_t from, size_t to, float size) {
    float w = 0;
    for (size_t i = from; i < to; ++i) w += f.Advance(cps[i]);
    return w * size;
}

// Splits at newlines, then wraps each paragraph to maxWidth (no wrapping when maxWidth <= 0).
std::vector<TextLine> BreakLines(const Font& f, const std::string& text, float size,
                                 float maxWidth) {
    std::vector<TextLine> lines;
    std::vector<uint32_t> cps = DecodeUtf8(text);
    size_t start = 0;
    // The index runs one past the end so that the last paragraph is closed without a newline.
    // Empty text therefore gives one empty line, and "a\n" gives two lines, the second empty.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != '\n') continue;
        size_t end = i;
        if (end > start && cps[end - 1] == '\r') --end;
        // Wrap the paragraph [start, end).
        size_t lineStart = start;
        // Each turn either emits the rest of the paragraph and stops, or cuts off at least one
        // character, so the loop ends even in a very narrow box.
        while (true) {
            if (maxWidth <= 0 || Width(f, cps, lineStart, end, size) <= maxWidth) {
                TextLine l;
                l.codepoints.assign(cps.begin() + static_cast<long>(lineStart),
                                    cps.begin() + static_cast<long>(end));
                lines.push_back(std::move(l));
                break;
            }
            // Longest prefix that fits, cut at the last space when there is one.
            size_t fit = lineStart;
            // With characters 10 wide and a maximum of 55, "abc defgh" fits five characters, up to
            // the d. The search back finds the space at index 3, so the lines become "abc" and
            // "defgh".
            float w = 0;
            while (fit < end && w + f.Advance(cps[fit]) * size <= maxWidth)
                w += f.Advance(cps[fit++]) * size;
            if (fit == lineStart) fit = lineStart + 1;  // not even one character fits
            // Break at the last space within what fits, or just after the fit when a space
            // follows it.
            size_t cut = fit;
            if (cps[fit] != ' ') {
                for (size_t k = fit - 1; k > lineStart; --k)
                    if (cps[k] == ' ') {
                        cut = k;
                        break;
                    }
            }
            if (cut <= lineStart) cut = fit;
            TextLine l;
            size_t trimmed = cut;
            while (trimmed > lineStart && cps[trimmed - 1] == ' ') --trimmed;
            l.codepoints.assign(cps.begin() + static_cast<long>(lineStart),
                                cps.begin() + static_cast<long>(trimmed));
            lines.push_back(std::move(l));
            // Spaces at the break belong to neither line. When only spaces remain, the paragraph
            // ends here without adding an empty line.
            lineStart = cut;
            while (lineStart < end && cps[lineStart] == ' ') ++lineStart;
            if (lineStart >= end) break;
        }
        start = i + 1;
    }
    return lines;
}

float LineHeight(const Font& f, const TextStyle& s) {
    return (f.ascent() - f.descent() + f.lineGap()) * s.size * s.lineSpacing;
}

}  // namespace

std::vector<TextLine> LayoutText(const Font& font, const std::string& text, const Rect& rect,
                                 const TextStyle& style) {
    std::vector<TextLine> lines =
        BreakLines(font, text, style.size, style.wrap ? rect.width : 0.0f);
    const float lh = LineHeight(font, style);
    if (style.truncate && lh > 0) {
        // The small addition keeps a line that fits exactly from being lost to float rounding. A
        // height of 50 with lines of 20 keeps two lines.
        size_t fits = static_cast<size_t>(std::max(1.0f, std::floor(rect.height / lh + 1e-3f)));
        if (lines.size() > fits) lines.resize(fits);
    }
    // Measured after truncation, so the anchor places only the lines that remain. With y up, a 40
    // high block centred in a box from 0 to 100 has its top at 70.
    const float block = lh * static_cast<float>(lines.size());
    float top;
    switch (Row(style.anchor)) {
        case 1:
            top = rect.y + rect.height * 0.5f + block * 0.5f;
            break;
        case 2:
            top = rect.y + block;
            break;
        default:
            top = rect.y + rect.height;
            break;
    }
    const int column = Column(style);
    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine& l = lines[i];
        l.width = Width(font, l.codepoints, 0, l.codepoints.size(), style.size);
        // The first baseline lies one ascent below the top of the block, and each further line
        // lies one line height lower.
        l.baseline = top - font.ascent() * style.size - lh * static_cast<float>(i);
        if (column == 1)
            l.x = rect.x + (rect.width - l.width) * 0.5f;
        else if (column == 2)
            l.x = rect.x + rect.width - l.width;
        else
            l.x = rect.x;
    }
    return lines;
}

// Tries whole sizes from the largest down and wraps the text afresh at each one, so a wide range
// costs many layouts. The width test matters when wrapping is off or a single character is wider
// than the box. minSize is returned untested, and the style is a copy, so the caller's size stays
// as it was.
float BestFitSize(const Font& font, const std::string& text, const Rect& rect, TextStyle style,
                  int minSize, int maxSize) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    for (int s = maxSize; s > minSize; --s) {
        style.size = static_cast<float>(s);
        std::vector<TextLine> lines =
            BreakLines(font, text, style.size, style.wrap ? rect.width : 0.0f);
        float h = LineHeight(font, style) * static_cast<float>(lines.size());
        bool fits = h <= rect.height + 1e-3f;
        for (const TextLine& l : lines)
            if (Width(font, l.codepoints, 0, l.codepoints.size(), style.size) > rect.width + 1e-3f)
                fits = false;
        if (fits) return style.size;
    }
    return static_cast<float>(minSize);
}

Vec2 MeasureBlock(const Font& font, const std::string& text, const TextStyle& style) {
    // A maximum width of 0 turns wrapping off, so only newlines split the block. Empty text still
    // measures one line high.
    std::vector<TextLine> lines = BreakLines(font, text, style.size, 0);
    float w = 0;
    for (const TextLine& l : lines)
        w = std::max(w, Width(font, l.codepoints, 0, l.codepoints.size(), style.size));
    return {w, LineHeight(font, style) * static_cast<float>(lines.size())};
}

GLuint TextVertices(Font& font, const std::vector<TextLine>& lines, float size,
                    const Mat4& toTarget, float pixelsPerUnit, Color color,
                    std::vector<MeshVertex>& out) {
    const Font::Atlas& atlas = font.AtlasFor(size * pixelsPerUnit);
    // Converts atlas pixels to layout units: a size of 16 drawn from a 32 pixel atlas gives 0.5.
    const float k = size / static_cast<float>(atlas.pixelSize);
    auto b = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    const uint8_t col[4] = {b(color.r), b(color.g), b(color.b), b(color.a)};
    auto vertex = [&](float x, float y, float u, float v) {
        Vec3 p = toTarget.MultiplyPoint({x, y, 0});
        MeshVertex mv{{p.x, p.y, p.z}, {0, 0, 1}, {u, v}, {col[0], col[1], col[2], col[3]}};
        return mv;
    };
    for (const TextLine& l : lines) {
        float pen = l.x;
        for (uint32_t cp : l.codepoints) {
            const Glyph& g = font.GlyphOf(atlas, cp);
            // Glyphs with an empty box, such as a space, add no triangles but still move the pen.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                float x0 = pen + g.x0 * k, x1 = pen + g.x1 * k;
                // Glyph boxes count y downwards from the baseline while the layout counts it
                // upwards, hence the subtraction.
                float yTop = l.baseline - g.y0 * k, yBottom = l.baseline - g.y1 * k;
                MeshVertex a = vertex(x0, yBottom, g.u0, g.v1), bb = vertex(x0, yTop, g.u0, g.v0);
                MeshVertex c = vertex(x1, yTop, g.u1, g.v0), d = vertex(x1, yBottom, g.u1, g.v1);
                out.insert(out.end(), {a, bb, c, a, c, d});
            }
            // Uses the same advance and size as Width, not atlas pixels, so the drawn line is as
            // long as the one that was measured whatever atlas was picked.
            pen += font.Advance(cp) * size;
        }
    }
    return atlas.texture;
}

}  // namespace engine::render
