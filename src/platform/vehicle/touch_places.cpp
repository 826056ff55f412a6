/*
 * Holds one stock place per driving control and turns it into shares of the screen.
 * StockTouchPlaces scales the canvas units to pixels and divides by the screen size, and
 * PinToShare anchors a widget to such a share. The tables are indexed straight by the enum's
 * value, so their rows must keep TouchControl's order.
 */
#include "platform/vehicle/touch_places.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace vehicle {
namespace {

constexpr engine::Vec2 kLowerLeft{0, 0}, kLowerRight{1, 0};
// The steering in the lower left corner, the pedals and the handbrake in the lower right.
constexpr StockTouchPlace kStock[kTouchControlCount] = {
    {kLowerLeft, {40, 40}, {190, 190}},      // Left
    {kLowerLeft, {250, 40}, {190, 190}},     // Right
    {kLowerRight, {-40, 40}, {190, 240}},    // Gas
    {kLowerRight, {-250, 40}, {190, 190}},   // Brake
    {kLowerRight, {-250, 250}, {190, 130}},  // Handbrake
    {kLowerLeft, {40, 40}, {400, 190}},      // SteeringPad
};

}  // namespace

const StockTouchPlace& StockTouchPlaceOf(TouchControl control) {
    return kStock[static_cast<int>(control)];
}

const char* TouchControlName(TouchControl control) {
    static const char* const kNames[kTouchControlCount] = {"Left",  "Right",     "Gas",
                                                           "Brake", "Handbrake", "SteeringPad"};
    return kNames[static_cast<int>(control)];
}

const char* TouchControlLabel(TouchControl control) {
    static const char* const kLabels[kTouchControlCount] = {"<", ">", "GAS", "BRAKE", "HAND", ""};
    return kLabels[static_cast<int>(control)];
}

bool LayoutShows(MobileLayout layout, TouchControl control) {
    // The pad spans x 40 to 440, the strip that Left (40 to 230) and Right (250 to 440) fill, so a
    // layout shows either the pad or the two buttons.
    const bool pad = layout == MobileLayout::SteeringWheel || layout == MobileLayout::Joystick;
    switch (control) {
        case TouchControl::Left:
        case TouchControl::Right:
            return !pad;
        case TouchControl::SteeringPad:
            return pad;
        default:
            return true;
    }
}

TouchPlaces StockTouchPlaces(engine::Vec2 screen, float pixelsPerUnit) {
    TouchPlaces places{};
    // A zero screen side becomes 1, which keeps the divisions below finite.
    const float w = std::max(screen.x, 1.0f), h = std::max(screen.y, 1.0f);
    for (int i = 0; i < kTouchControlCount; ++i) {
        const StockTouchPlace& s = kStock[i];
        // Pivoted at its corner: the offset places that corner of the control.
        const float x = s.corner.x * w + (s.offset.x - s.corner.x * s.size.x) * pixelsPerUnit;
        const float y = s.offset.y * pixelsPerUnit;
        // Gas on a 1920 pixel wide screen at one pixel per unit: x = 1920 + (-40 - 190) = 1690, so
        // its right edge is at 1880, 40 pixels in.
        places[static_cast<std::size_t>(i)] = {x / w, y / h, s.size.x * pixelsPerUnit / w,
                                               s.size.y * pixelsPerUnit / h};
    }
    return places;
}

void PinToShare(engine::RectTransform& rt, const engine::Rect& r) {
    rt.anchorMin = {r.x, r.y};
    rt.anchorMax = {r.x + r.width, r.y + r.height};
    rt.pivot = {0.5f, 0.5f};
    // The anchors already carry the whole rectangle; a leftover size or offset would move the
    // widget off its share.
    rt.sizeDelta = {0, 0};
    rt.SetAnchoredPosition({0, 0});
}

}  // namespace vehicle
