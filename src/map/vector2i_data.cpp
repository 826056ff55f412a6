/*
 * Builds the text form of a grid point, keeping minus signs.
 */
#include "map/vector2i_data.h"

namespace Zembla {

std::string Vector2IData::ToString() const {
    return "[" + std::to_string(x) + ", " + std::to_string(y) + "]";
}

}  // namespace Zembla
