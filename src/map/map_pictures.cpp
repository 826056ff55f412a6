/*
 * Draws the map's small pictures from formulas instead of image files. Each Make function hands
 * Paint a function that gives the colour at a point of a square from -1 to 1, and Paint samples it
 * and averages the samples into pixels. The shapes therefore do not depend on the pixel size, and
 * their edges come out smooth. Badges also go through Symbol, which hands the numbers on to Digit.
 */
#include "map/map_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/graphics/texture.h"

namespace game {
namespace {

using engine::Color;

// Paints every pixel from a coverage function over (-1..1)² with y up, 4×4 samples per pixel.
std::shared_ptr<engine::Texture> Paint(int size,
                                       const std::function<Color(float x, float y)>& shade) {
    auto t = std::make_shared<engine::Texture>(size, size);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the centres of a 4×4 grid: at size 64 the first one of pixel
                    // 0 is at 0.125 / 64 × 2 - 1, about -0.996. Row 0 is the bottom, as y points
                    // up.
                    const float x = ((px + (sx + 0.5f) / 4) / size) * 2 - 1;
                    const float y = ((py + (sy + 0.5f) / 4) / size) * 2 - 1;
                    const Color c = shade(x, y);
                    // Colours are weighted by alpha, so clear samples do not darken an edge: 8
                    // opaque white samples of 16 give pure white at alpha 0.5.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            const Color out = a > 0 ? Color{r / a, g / a, b / a, a / 16} : Color{0, 0, 0, 0};
            t->SetPixel(px, py, out);
        }
    t->Apply();
    return t;
}

bool InBox(float x, float y, float x0, float y0, float x1, float y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// A digit of seven bars, as on a clock: a to g are the top, upper right, lower right, bottom,
// lower left, upper left and middle bars.
bool Digit(int n, float x, float y) {
    static constexpr const char* kBars[] = {"bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc"};
    // Keeps n - 1 inside the table of six entries.
    if (n < 1 || n > 6) return false;
    constexpr float w = 0.3f, h = 0.5f, t = 0.14f;
    // The point belongs to the digit as soon as one of its bars covers it; a 1 is made of just the
    // two right bars.
    for (const char* bar = kBars[n - 1]; *bar; ++bar) {
        bool on = false;
        switch (*bar) {
            case 'a':
                on = InBox(x, y, -w, h - t, w, h);
                break;
            case 'b':
                on = InBox(x, y, w - t, 0, w, h);
                break;
            case 'c':
                on = InBox(x, y, w - t, -h, w, 0);
                break;
            case 'd':
                on = InBox(x, y, -w, -h, w, -h + t);
                break;
            case 'e':
                on = InBox(x, y, -w, -h, -w + t, 0);
                break;
            case 'f':
                on = InBox(x, y, -w, 0, -w + t, h);
                break;
            case 'g':
                on = InBox(x, y, -w, -t / 2, w, t / 2);
                break;
        }
        if (on) return true;
    }
    return false;
}

bool Symbol(MapSymbol s, float x, float y) {
    switch (s) {
        case MapSymbol::Flag:
            // A pole, and a cloth of 4×2 cells, filled where column plus row is even. The box test
            // comes first, so both indices start at 0: the point (0, 0.1) is in column 1, row 0,
            // and stays empty.
            return InBox(x, y, -0.38f, -0.5f, -0.28f, 0.5f) ||
                   (InBox(x, y, -0.28f, 0.05f, 0.42f, 0.5f) &&
                    (static_cast<int>(std::floor((x + 0.28f) / 0.175f)) +
                     static_cast<int>(std::floor((y - 0.05f) / 0.225f))) %
                            2 ==
                        0);
        case MapSymbol::Dollar: {
            // Scaling y by 1.6 flattens the ring to about 0.28 high against 0.45 wide; the gap
            // next to the upright keeps the two apart.
            const float ring = std::hypot(x, y * 1.6f);
            return InBox(x, y, -0.05f, -0.55f, 0.05f, 0.55f) ||
                   (ring > 0.3f && ring < 0.45f && std::fabs(x) > 0.08f);
        }
        case MapSymbol::Wrench: {
            // A bar at 45° with an open ring at its top end.
            const float u = (x + y) * 0.7071f, v = (x - y) * 0.7071f;
            // u runs along the bar to the upper right and v across it; the ring's centre lies just
            // past the bar's end at u = 0.2.
            const float head = std::hypot(u - 0.3f, v);
            return (InBox(u, v, -0.5f, -0.08f, 0.2f, 0.08f)) || (head < 0.25f && head > 0.1f);
        }
        case MapSymbol::Pizza:
            // A wedge with its tip up: half its width goes from 0 at y = 0.35 to about 0.47 at y =
            // -0.5. The small disc is left out, so the fill shows through.
            return y < 0.35f && y > -0.5f && std::fabs(x) < (0.35f - y) * 0.55f &&
                   !(std::hypot(x - 0.05f, y - 0.05f) < 0.07f);
        case MapSymbol::One:
        case MapSymbol::Two:
        case MapSymbol::Three:
        case MapSymbol::Four:
        case MapSymbol::Five:
        case MapSymbol::Six:
            // Relies on One to Six being consecutive in the enum: Four gives 3 + 1 = 4.
            return Digit(static_cast<int>(s) - static_cast<int>(MapSymbol::One) + 1, x, y);
        case MapSymbol::Question: {
            // A hook over a short stem, and the dot below.
            const float hook = std::hypot(x, y - 0.2f);
            // The ring without its lower left quarter makes the hook.
            return (hook > 0.16f && hook < 0.32f && (y > 0.2f || x > 0)) ||
                   InBox(x, y, -0.08f, -0.2f, 0.08f, 0.06f) || std::hypot(x, y + 0.42f) < 0.1f;
        }
    }
    return false;
}

}  // namespace

std::shared_ptr<engine::Texture> MakeBadgePicture(MapSymbol symbol, Color fill, int size) {
    return Paint(size, [&](float x, float y) -> Color {
        const float d = std::hypot(x, y);
        // Tested from the outside in: clear corners, the white rim, then the symbol, which stays
        // within the 0.8 radius.
        if (d > 0.97f) return {0, 0, 0, 0};
        if (d > 0.8f) return Color::White();
        if (Symbol(symbol, x, y)) return Color::White();
        return fill;
    });
}

std::shared_ptr<engine::Texture> MakePlayerArrowPicture(int size) {
    return Paint(size, [](float x, float y) -> Color {
        // An arrowhead: the tip at the top, a notch at the bottom; a dark edge keeps it readable
        // on any ground.
        const auto inside = [](float px, float py, float grow) {
            const float w = (0.85f - py) * 0.55f + grow;
            const float notch = -0.45f + std::fabs(px) * 0.6f - grow;
            return py < 0.85f + grow && py > notch && std::fabs(px) < w;
        };
        // The second test uses the outline grown by 0.12, so only the band outside the yellow
        // shape turns dark.
        if (inside(x, y, 0)) return {1.0f, 0.82f, 0.2f, 1};
        if (inside(x, y, 0.12f)) return {0.1f, 0.1f, 0.1f, 1};
        return {0, 0, 0, 0};
    });
}

std::shared_ptr<engine::Texture> MakeSelectionRingPicture(int size) {
    return Paint(size, [](float x, float y) -> Color {
        const float d = std::hypot(x, y);
        // White must be tested first: the dark band is wider on both sides, and shows as an edge
        // of 0.06 inside and outside the white ring.
        if (d > 0.8f && d < 0.92f) return Color::White();
        if (d > 0.74f && d < 0.98f) return {0.05f, 0.05f, 0.08f, 1};
        return {0, 0, 0, 0};
    });
}

std::shared_ptr<engine::Texture> MakeCrosshairPicture(int size) {
    return Paint(size, [](float x, float y) -> Color {
        const float d = std::hypot(x, y);
        // A ring and four arms that start 0.3 from the centre, which leaves the aimed point itself
        // open.
        if ((d > 0.55f && d < 0.72f) || (std::fabs(x) < 0.07f && std::fabs(y) > 0.3f) ||
            (std::fabs(y) < 0.07f && std::fabs(x) > 0.3f))
            return Color::White();
        return {0, 0, 0, 0};
    });
}

}  // namespace game
