/*
 * Plays the shuffled track list and lets the pause menu control it. Update() starts the next track
 * whenever the source falls silent, unless Stopped is set, so that flag separates a wanted silence
 * from a track's end. MusicPlayerControl forwards the buttons to the player and stores the choice
 * that Awake() reads at the next start.
 */
#include "frontend/music_player.h"

#include <utility>

#include "core/preference_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/sound/audio_source.h"
#include "platform/ui/text.h"

namespace game {

void MusicPlayer::Awake() {
    // A second music object that is removing itself stays silent.
    if (gameObject().IsDestroyed()) return;
    if (engine().prefs().GetInt(keys::kMusicDisabled, 0) == 1) {
        Stopped = true;
        return;
    }
    Shuffle();
    playRandomMusic();
}

void MusicPlayer::Shuffle() {
    const int n = static_cast<int>(myMusic.size());
    // With A, B, C and picks j = 2, then j = 2, the order becomes C, B, A and then C, A, B. An
    // empty or one-track list is left alone.
    for (int i = 0; i + 1 < n; ++i) {
        int j = engine().random().Range(i + 1, n);  // i + 1 <= j <= n - 1, never i itself
        std::swap(myMusic[static_cast<size_t>(i)], myMusic[static_cast<size_t>(j)]);
    }
}

void MusicPlayer::playRandomMusic() {
    const int n = static_cast<int>(myMusic.size());
    if (n == 0) return;
    // Steps on and wraps: with three tracks and index at 0, successive calls play 1, 2, 0. An
    // index out of range restarts at 0.
    index = (index >= n - 1 || index < 0) ? 0 : index + 1;
    const engine::ClipRef& clip = myMusic[static_cast<size_t>(index)];
    songName = clip ? clip->name() : std::string();
    if (!myAudio) return;
    myAudio->clip = clip;
    myAudio->Play();
}

void MusicPlayer::Update() {
    if (song) song->text = songName;
    if (!Stopped && myAudio && !myAudio->isPlaying()) playRandomMusic();
}

void MusicPlayer::Next() {
    Stopped = false;
    playRandomMusic();
}

void MusicPlayer::Stop() {
    // Without the flag, Update() would take the silence for the end of a track and start the next.
    Stopped = true;
    if (myAudio) myAudio->Stop();
    engine().prefs().SetInt(keys::kMusicDisabled, 0);
}

void MusicPlayer::Play() {
    if (myAudio && myAudio->isPlaying()) {
        engine::LogInfo("already playing");
        return;
    }
    Stopped = false;
    // Plays the clip already on the source; index does not move.
    if (myAudio) myAudio->Play();
}

void DontKillTheMusic::Awake() {
    if (engine().FindGameObjectsWithTag("music").size() > 1) engine().Destroy(&gameObject());
    engine().DontDestroyOnLoad(gameObject());
}

void MusicPlayerControl::Start() {
    manager = engine().FindObjectOfType<MusicPlayer>();
}

void MusicPlayerControl::Update() {
    if (manager && song) song->text = manager->songName;
}

void MusicPlayerControl::Play() {
    if (manager) manager->Play();
    engine().prefs().SetInt(keys::kMusicDisabled, 0);
}

void MusicPlayerControl::Stop() {
    if (manager) manager->Stop();
    // Has to follow manager->Stop(), which writes 0 to the same key; the other way round the stop
    // would be forgotten.
    engine().prefs().SetInt(keys::kMusicDisabled, 1);
}

void MusicPlayerControl::Next() {
    if (manager) {
        manager->Stopped = false;
        manager->playRandomMusic();
    }
    engine().prefs().SetInt(keys::kMusicDisabled, 0);
}

}  // namespace game
