/*
 * Looks a sound up by name and builds its clip on first request. Get tries the cache, then the
 * effect table, then the music tracks, and keeps what it made so later calls share one clip. Has
 * and Names read the same table and track list without calling a maker, so an effect becomes known
 * to them through its row.
 */
#include "platform/sound/sound_bank.h"

#include <functional>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/sound/music_tracks.h"
#include "platform/sound/sound_effects.h"

namespace engine {

namespace {

struct Effect {
    const char* name;
    ClipRef (*make)();
};

constexpr Effect kEffects[] = {
    {sound_names::kEngineLow, sfx::MakeEngineLow},
    {sound_names::kEngineHigh, sfx::MakeEngineHigh},
    {sound_names::kTyreSqueal, sfx::MakeTyreSqueal},
    {sound_names::kCountdownBeep, sfx::MakeCountdownBeep},
    {sound_names::kCountdownGo, sfx::MakeCountdownGo},
    {sound_names::kDenied, sfx::MakeDenied},
    {sound_names::kExplosion, sfx::MakeExplosion},
    {sound_names::kCrunch, sfx::MakeCrunch},
};

bool IsTrack(std::string_view name) {
    for (const std::string& t : music::TrackNames())
        if (t == name) return true;
    return false;
}

}  // namespace

SoundBank& SoundBank::Of(Engine& engine) {
    if (auto* bank = engine.Module<SoundBank>()) return *bank;
    return engine.AddModule<SoundBank>();
}

ClipRef SoundBank::Get(std::string_view name) {
    if (auto it = made_.find(name); it != made_.end()) return it->second;
    ClipRef clip;
    for (const Effect& e : kEffects)
        if (name == e.name) clip = e.make();
    // Checking IsTrack first keeps an unknown name from reaching MakeTrack, which logs its own
    // warning.
    if (!clip && IsTrack(name)) clip = music::MakeTrack(name);
    if (!clip) {
        LogWarning("SoundBank: no sound is called \"" + std::string(name) + "\"");
        return nullptr;
    }
    // Reached only with a real clip, so a failed name is tried again next time. The key is an
    // owned string because the view may not outlive the call.
    made_.emplace(std::string(name), clip);
    return clip;
}

bool SoundBank::Has(std::string_view name) const {
    for (const Effect& e : kEffects)
        if (name == e.name) return true;
    return IsTrack(name);
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    for (const Effect& e : kEffects) names.emplace_back(e.name);
    for (std::string& t : music::TrackNames()) names.push_back(std::move(t));
    return names;
}

// Goes through Get, so the first call renders whichever tracks are not cached yet.
std::vector<ClipRef> SoundBank::MusicTracks() {
    std::vector<ClipRef> tracks;
    for (const std::string& t : music::TrackNames()) tracks.push_back(Get(t));
    return tracks;
}

}  // namespace engine
