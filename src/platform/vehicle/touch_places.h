#pragma once

#include <array>

#include "platform/engine/math.h"
#include "platform/ui/rect.h"
#include "platform/vehicle/vehicle_settings.h"

namespace engine {
class RectTransform;
}

namespace vehicle {

// The on-screen driving controls that can be placed, in this order.
enum class TouchControl { Left, Right, Gas, Brake, Handbrake, SteeringPad };
inline constexpr int kTouchControlCount = 6;

// The name of the control's object under "MobileButtons": "Left", "Right", "Gas", "Brake",
// "Handbrake", "SteeringPad".
const char* TouchControlName(TouchControl control);
// The text on the control ("<", "GAS", ...; none on the steering pad).
const char* TouchControlLabel(TouchControl control);
// Whether the control shows in a layout: the steering pad in place of left and right for the
// steering wheel and the joystick.
bool LayoutShows(MobileLayout layout, TouchControl control);

// A control's stock place in canvas units: the corner of the screen it hangs from ((0, 0) lower
// left, (1, 0) lower right, also its pivot), its offset from that corner and its size.
struct StockTouchPlace {
    engine::Vec2 corner;
    engine::Vec2 offset;
    engine::Vec2 size;
};
const StockTouchPlace& StockTouchPlaceOf(TouchControl control);

// Where each control sits, as shares of the screen: the lower-left corner (x, y) and the size,
// with the origin at the bottom-left like the pointer positions.
using TouchPlaces = std::array<engine::Rect, kTouchControlCount>;

// The stock places on a screen of this size, for a canvas that draws `pixelsPerUnit` pixels per
// canvas unit: the steering in the lower left corner, the pedals and the handbrake in the lower
// right, the same size in canvas units on every screen.
TouchPlaces StockTouchPlaces(engine::Vec2 screen, float pixelsPerUnit);

// Pins a widget by its corners to a share of its parent (the whole screen for the controls), so
// it keeps its place at any screen size.
void PinToShare(engine::RectTransform& rect, const engine::Rect& share);

}  // namespace vehicle
