/*
 * Decides where a control may go, working in pixels with y pointing up. Fit brings a rectangle
 * within the size limits and the usable area, and Clear tests it against the other visible
 * controls. Move searches for a free spot nearby when the wanted one is taken, while Resize gives
 * up and keeps the current rectangle. The places passed in are not modified; callers store the
 * result.
 */
#include "touch/touch_layout_rules.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game::touch {
namespace {

using engine::Rect;
using vehicle::kTouchControlCount;
using vehicle::TouchControl;

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

Rect Grown(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// Measures between lower left corners, which is enough for Move because its candidates all have
// the same size.
float Distance(const Rect& a, const Rect& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

Rect TouchLayoutRules::Fit(Rect r) const {
    const float h = screen.y, w = screen.x;
    const float top = h * (1 - topStripShare);
    // Capped at the usable height so a very flat screen stays solvable. The inner max calls keep
    // each upper limit from falling below the lower one, which std::clamp requires.
    const float minSide = std::min(h * minSideShare, top);
    const Rect before = r;
    r.width = std::clamp(r.width, minSide, std::max(minSide, std::min(w, w * maxWidthShare)));
    r.height = std::clamp(r.height, minSide, std::max(minSide, std::min(top, h * maxHeightShare)));
    // A clamped size stays about the centre asked for.
    r.x = before.center().x - r.width * 0.5f;
    r.y = before.center().y - r.height * 0.5f;
    // Position is clamped after size, since the limits depend on the final width and height.
    r.x = std::clamp(r.x, 0.0f, std::max(0.0f, w - r.width));
    r.y = std::clamp(r.y, 0.0f, std::max(0.0f, top - r.height));
    return r;
}

bool TouchLayoutRules::Clear(const vehicle::TouchPlaces& pixels, TouchControl which, Rect r) const {
    const float gap = screen.y * gapShare;
    for (int i = 0; i < kTouchControlCount; ++i) {
        const auto other = static_cast<TouchControl>(i);
        if (other == which || !vehicle::LayoutShows(layout, other)) continue;
        // Only the other control is grown, so the gap counts once between the two.
        if (Overlap(Grown(pixels[static_cast<std::size_t>(i)], gap), r)) return false;
    }
    return true;
}

Rect TouchLayoutRules::Move(const vehicle::TouchPlaces& pixels, TouchControl which,
                            Rect wanted) const {
    const Rect current = pixels[static_cast<std::size_t>(which)];
    wanted.width = current.width;
    wanted.height = current.height;
    const Rect first = Fit(wanted);
    if (Clear(pixels, which, first)) return first;
    // Beside each control in the way, then beside what is in the way of that: two steps reach
    // every free corner of a layout of a few controls.
    const float gap = screen.y * gapShare + 0.5f;
    // The extra half pixel in gap keeps a candidate from failing Clear through rounding. With a
    // gap of 10.5, a control spanning 400 to 500 and a moved one 80 wide, the side candidates
    // start at 309.5 and 510.5.
    std::vector<Rect> tries{first}, found;
    for (int round = 0; round < 2; ++round) {
        std::vector<Rect> next;
        for (const Rect& t : tries) {
            for (int i = 0; i < kTouchControlCount; ++i) {
                const auto other = static_cast<TouchControl>(i);
                if (other == which || !vehicle::LayoutShows(layout, other)) continue;
                const Rect o = pixels[static_cast<std::size_t>(i)];
                if (!Overlap(Grown(o, gap - 0.5f), t)) continue;
                for (Rect c : {Rect{o.x - gap - t.width, t.y, t.width, t.height},
                               Rect{o.xMax() + gap, t.y, t.width, t.height},
                               Rect{t.x, o.y - gap - t.height, t.width, t.height},
                               Rect{t.x, o.yMax() + gap, t.width, t.height}}) {
                    // Fitting can push a candidate back onto a control, so it is tested again.
                    // Those that fail seed the second round.
                    const Rect fitted = Fit(c);
                    (Clear(pixels, which, fitted) ? found : next).push_back(fitted);
                }
            }
        }
        tries = std::move(next);
    }
    // With no free spot the control stays put; otherwise the spot nearest the wanted position
    // wins.
    if (found.empty()) return current;
    return *std::min_element(found.begin(), found.end(), [&](const Rect& a, const Rect& b) {
        return Distance(a, wanted) < Distance(b, wanted);
    });
}

Rect TouchLayoutRules::Resize(const vehicle::TouchPlaces& pixels, TouchControl which,
                              Rect wanted) const {
    const Rect current = pixels[static_cast<std::size_t>(which)];
    const Rect fitted = Fit(wanted);
    // All or nothing: a size that would crowd a neighbour is refused, not shrunk to fit.
    return Clear(pixels, which, fitted) ? fitted : current;
}

vehicle::TouchPlaces TouchLayoutRules::ToPixels(const vehicle::TouchPlaces& shares) const {
    vehicle::TouchPlaces out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Rect& s = shares[i];
        out[i] = {s.x * screen.x, s.y * screen.y, s.width * screen.x, s.height * screen.y};
    }
    return out;
}

vehicle::TouchPlaces TouchLayoutRules::ToShares(const vehicle::TouchPlaces& pixels) const {
    vehicle::TouchPlaces out{};
    // At least 1, so a screen without a size does not divide by zero.
    const float w = std::max(screen.x, 1.0f), h = std::max(screen.y, 1.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Rect& p = pixels[i];
        out[i] = {p.x / w, p.y / h, p.width / w, p.height / h};
    }
    return out;
}

}  // namespace game::touch
