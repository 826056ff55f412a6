#pragma once

#include "map/dictionary.h"
#include "map/vector2i_data.h"

namespace Zembla {

// The fog of war of one scene: revealed circles, each a fog grid point with the largest radius
// (world units) ever revealed around it.
class MapSceneData {
public:
    Dictionary<Vector2IData, float> fog_reveal;

    // Stores the radius when the point is new or the radius is larger; a radius never shrinks.
    void Reveal(Vector2IData pos, float radius);
    // The point has been revealed, whatever its radius.
    bool IsRevealed(Vector2IData pos) const;
    // Mends what a save file can leave out. The reader already gives a missing fog_reveal as an
    // empty one, so there is nothing left to mend here; kept so every map type mends alike.
    void FixData();
};

}  // namespace Zembla
