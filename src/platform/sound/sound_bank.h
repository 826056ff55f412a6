#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine_module.h"
#include "platform/sound/audio_clip.h"
#include "platform/sound/sound_names.h"

namespace engine {

class Engine;

// Every sound the game makes, by name (see sound_names.h). Clips are synthesized the first
// time they are asked for and then shared. Main thread only.
class SoundBank : public EngineModule {
public:
    // The engine's bank, installed on first use.
    static SoundBank& Of(Engine& engine);

    // The clip of this name; an unknown name logs a warning and gives nullptr.
    ClipRef Get(std::string_view name);
    bool Has(std::string_view name) const;
    // All names the bank knows, effects first, then the music tracks.
    std::vector<std::string> Names() const;
    // The music tracks in their fixed order.
    std::vector<ClipRef> MusicTracks();

private:
    std::map<std::string, ClipRef, std::less<>> made_;
};

}  // namespace engine
