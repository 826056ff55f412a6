#pragma once

#include "platform/engine/math.h"

// The game's icon as a picture function: the colour at a point of the unit square (x right,
// y up, both 0..1). A dark tile with a car sliding out of a yellow drift line over two skid
// marks, in the HUD's colours.
engine::Color IconColorAt(float x, float y);
