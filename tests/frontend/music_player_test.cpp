#include "frontend/music_player.h"

#include <gtest/gtest.h>

#include <map>

#include "frontend_test_util.h"
#include "platform/sound/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

using frontendtest::Game;

namespace {

std::vector<engine::ClipRef> Tracks(int n, double seconds = 0.5) {
    std::vector<engine::ClipRef> out;
    for (int i = 0; i < n; ++i)
        out.push_back(engine::MakeClip(
            "Track " + std::to_string(i),
            std::vector<float>(static_cast<size_t>(seconds * engine::AudioClip::kSampleRate))));
    return out;
}

// A music object as the title builds it, with short tracks.
game::MusicPlayer& Music(engine::Engine& e, std::vector<engine::ClipRef> tracks) {
    engine::Engine::AwakeBatch batch(e);
    auto& o = e.CreateObject("Music");
    o.tag = "music";
    auto& source = o.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    auto& player = o.AddComponent<game::MusicPlayer>();
    player.myAudio = source;
    player.myMusic = std::move(tracks);
    return player;
}

int Position(const std::vector<engine::ClipRef>& list, const engine::ClipRef& clip) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == clip) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Every track leaves its place, and following old place -> new place visits all of them in
// one round: a single cycle, for any seed.
TEST(MusicPlayer, ShuffleIsOneSingleCycle) {
    for (int n : {2, 3, 5, 8}) {
        for (uint32_t seed : {1u, 7u, 42u}) {
            SCOPED_TRACE(testing::Message() << n << " tracks, seed " << seed);
            Game g;
            g.e().random().Seed(seed);
            auto original = Tracks(n);
            auto& player = Music(g.e(), original);
            std::vector<int> to(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                int now = Position(player.myMusic, original[static_cast<size_t>(i)]);
                EXPECT_NE(now, i) << "track " << i << " stayed";
                to[static_cast<size_t>(i)] = now;
            }
            int steps = 0, at = 0;
            do {
                at = to[static_cast<size_t>(at)];
                ++steps;
            } while (at != 0 && steps <= n);
            EXPECT_EQ(steps, n);
        }
    }
}

// The first track is position 1 of the shuffled list, position 0 comes last, and the order
// wraps round; tracks advance by themselves when they end.
TEST(MusicPlayer, PlaysInOrderAdvancesAndWraps) {
    Game g;
    auto& player = Music(g.e(), Tracks(3));
    const auto list = player.myMusic;
    EXPECT_EQ(player.index, 1);
    EXPECT_EQ(player.myAudio->clip, list[1]);
    EXPECT_EQ(player.songName, list[1]->name());
    std::vector<int> order{player.index};
    for (int i = 0; i < 4; ++i) {
        int before = player.index;
        for (int f = 0; f < 200 && player.index == before; ++f) g.Step(1);
        order.push_back(player.index);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1, 2}));
}

TEST(MusicPlayer, OneTrackReplaysItself) {
    Game g;
    auto& player = Music(g.e(), Tracks(1));
    EXPECT_EQ(player.index, 0);
    player.Next();
    EXPECT_EQ(player.index, 0);
    EXPECT_TRUE(player.myAudio->isPlaying());
}

TEST(MusicPlayer, PlayWhilePlayingOnlyLogs) {
    Game g;
    auto& player = Music(g.e(), Tracks(2, 5));
    g.Step(30);
    const double at = player.myAudio->time();
    engine::LogCapture log;
    player.Play();
    EXPECT_EQ(log.Count("already playing"), 1);
    EXPECT_DOUBLE_EQ(player.myAudio->time(), at) << "the track is not restarted";
}

// The menu's stop is remembered (the next run starts silent, unshuffled); the player's own stop
// and every start store 0.
TEST(MusicPlayer, MenuStopIsRememberedPlayerStopIsNot) {
    Game g;
    auto& player = Music(g.e(), Tracks(3));
    auto& control = g.e().CreateObject("MusicButtons").AddComponent<game::MusicPlayerControl>();
    g.Step(1);
    ASSERT_EQ(control.manager.get(), &player);
    player.Stop();
    EXPECT_EQ(g.e().prefs().GetInt("MusicDisabled", -1), 0);
    control.Play();
    EXPECT_TRUE(player.myAudio->isPlaying());
    control.Stop();
    EXPECT_EQ(g.e().prefs().GetInt("MusicDisabled", -1), 1);
    EXPECT_FALSE(player.myAudio->isPlaying());
    g.Step(60);
    EXPECT_FALSE(player.myAudio->isPlaying()) << "stopped music does not advance";

    // The next start, same store.
    auto again = Tracks(3);
    auto& next = Music(g.e(), again);
    EXPECT_TRUE(next.Stopped);
    EXPECT_FALSE(next.myAudio->isPlaying());
    EXPECT_EQ(next.myMusic, again) << "not shuffled";
    next.Next();
    EXPECT_EQ(next.myAudio->clip, again[1]);
    control.Next();
    EXPECT_EQ(g.e().prefs().GetInt("MusicDisabled", -1), 0);
}

// From the title into the city the same music keeps playing; the city's own music object
// removes itself.
TEST(MusicPlayer, OneMusicCarriesFromTitleIntoTheCity) {
    Game g;
    g.Load(game::world::kTitleScene);
    auto* title = g.e().FindObjectOfType<game::MusicPlayer>();
    ASSERT_NE(title, nullptr);
    engine::Ref<game::MusicPlayer> first = title;
    const std::string song = title->songName;
    g.in().TapKey(engine::Key::Space, g.next());
    for (int i = 0; i < 300 && g.e().scenes().activeIndex() != game::world::kCityScene; ++i)
        g.Step(1);
    g.Step(3);
    ASSERT_EQ(g.e().scenes().activeIndex(), game::world::kCityScene);
    EXPECT_EQ(g.e().FindGameObjectsWithTag("music").size(), 1u);
    ASSERT_TRUE(first) << "the title's music survives the load";
    EXPECT_EQ(first->songName, song);
    EXPECT_TRUE(first->myAudio->isPlaying());
    // The pause menu's buttons find it and show its track.
    g.Step(1);
    g.e().Find("Options")->GetComponent<engine::Button>()->onClick.Invoke();
    g.Step(2);
    auto* control = g.e().FindObjectOfType<game::MusicPlayerControl>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->manager.get(), first.get());
    EXPECT_EQ(control->song->text, song);
}
