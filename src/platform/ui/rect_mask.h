#pragma once

#include "platform/engine/component.h"

namespace engine {

// Clips everything drawn below its object (not the object's own graphics' surroundings) to the
// object's rectangle on screen, as an axis-aligned box; masks nest by intersection. Windows onto
// something larger than themselves, such as the minimap, use it.
class RectMask2D : public Component {};

}  // namespace engine
