#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/audio_clip.h"

// The background music: short procedural tunes, each with its own tempo, key, chords, drums
// and instruments. Each track is 20 to 40 seconds long and is made on first use.
namespace engine::music {

// The track names, in a fixed order.
std::vector<std::string> TrackNames();
// Renders a track; an unknown name logs a warning and gives nullptr.
ClipRef MakeTrack(std::string_view name);

}  // namespace engine::music
