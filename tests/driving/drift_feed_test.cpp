#include <gtest/gtest.h>

#include <vector>

#include "core/number_format.h"
#include "driving/drift_collision.h"
#include "driving/drift_hud.h"
#include "driving/drift_manager.h"
#include "platform/host/headless_host.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "shops/car_table.h"

namespace {

using engine::Key;

// A flat road, the drift HUD on "VexaCanvas", and the player's car with the real drift feed.
struct DriftTrack {
    const double fps;
    engine::HeadlessHost host;
    game::DriftManager* drift = nullptr;
    vehicle::Car* car = nullptr;
    bool everDrifted = false;
    float bankedBySteps = 0;  // what the frames that banked added, worked out from the frame before

    explicit DriftTrack(double framesPerSecond = 60)
        : fps(framesPerSecond), host([this] {
              engine::HostOptions o;
              o.inMemoryPreferences = true;
              o.frameSeconds = static_cast<float>(1.0 / fps);
              return o;
          }()) {
        engine::Engine& e = host.engine();
        game::GiveCatalogueCars(e);
        {
            engine::Engine::AwakeBatch batch(e);  // wire fields before Awake, like a scene build
            auto& ground = e.CreateObject("Ground");
            ground.tag = "Road";
            ground.transform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<engine::BoxCollider>().SetSize({3000, 1, 3000});
            auto& canvas = engine::CreateUIObject(e, "VexaCanvas", nullptr);
            canvas.AddComponent<engine::Canvas>();
            drift = &game::BuildDriftHud(e, canvas);
            car = vehicle::VehicleManager::Get(e).Spawn(0, {0, 0.8f, 0}, engine::Quat::Identity(),
                                                        true, true, true);
            car->gameObject().tag = "Player";
            car->gameObject().AddComponent<game::DriftFeed>();
            car->gameObject().AddComponent<game::DriftCollision>();
        }
        host.Step(1);
    }

    void Run(double seconds) {
        const double end = host.engine().time().time + seconds - 1e-9;
        while (host.engine().time().time < end) {
            float before = drift->totalDriftScore;
            float pending = drift->driftScore * drift->driftFactor;
            host.Step(1);
            everDrifted |= drift->isDrifting;
            if (drift->totalDriftScore != before) {
                EXPECT_NEAR(drift->totalDriftScore - before, pending, 1e-3)
                    << "a bank adds exactly the slide score times the multiplier";
                bankedBySteps += drift->totalDriftScore - before;
            }
        }
    }
    // Holds keys from the next frame for the given time.
    void Hold(std::initializer_list<Key> keys, double seconds) {
        int frames = static_cast<int>(seconds * fps + 0.5);
        for (Key k : keys) host.input().HoldKey(k, host.nextFrame(), frames);
        Run(seconds);
    }
};

}  // namespace

TEST(DriftFeed, AHandbrakeSlideAtSpeedBanksItsScore) {
    DriftTrack t;
    t.Hold({Key::W}, 4.0);
    ASSERT_GT(t.car->speed(), 50) << "the car needs speed for a slide";
    EXPECT_FALSE(t.everDrifted) << "a straight run is no drift";
    t.Hold({Key::W, Key::D, Key::Space}, 0.6);
    t.Hold({Key::W, Key::D}, 1.2);
    EXPECT_TRUE(t.everDrifted);
    t.Run(3.0);  // let the drift end and bank
    EXPECT_FALSE(t.drift->isDrifting);
    EXPECT_GT(t.drift->totalDriftScore, 10);
    EXPECT_FLOAT_EQ(t.drift->totalDriftScore, t.bankedBySteps);
    EXPECT_EQ(t.drift->totalDriftScoreText->text,
              game::FormatScore(static_cast<int>(t.drift->totalDriftScore)));
}

TEST(DriftFeed, AStraightRunBanksNothingAndOnlyThePlayerFeeds) {
    DriftTrack t;
    t.Hold({Key::W}, 5.0);
    EXPECT_FALSE(t.everDrifted);
    EXPECT_FLOAT_EQ(t.drift->totalDriftScore, 0);
    EXPECT_GT(t.drift->speed, 50) << "the feed reports the speed in km/h";

    // A car without the "Player" tag works out its slide but leaves the manager alone.
    t.car->gameObject().tag = "Untagged";
    t.drift->speed = -1;
    t.Run(0.5);
    EXPECT_FLOAT_EQ(t.drift->speed, -1);
}

// The manager sits on "VexaCanvas", made before the car as in the city, yet it scores the
// report of the frame it runs in: the first frame the feed reports a slide already shows the
// live panel and pays the slide's first increment.
TEST(DriftFeed, TheManagerScoresThisFramesReport) {
    DriftTrack t;
    t.Hold({Key::W}, 4.0);
    auto* feed = t.car->GetComponent<game::DriftFeed>();
    const int frames = 60;
    for (Key k : {Key::W, Key::D, Key::Space})
        t.host.input().HoldKey(k, t.host.nextFrame(), frames);
    bool sawStart = false;
    for (int i = 0; i < frames && !sawStart; ++i) {
        t.host.Step(1);
        if (!feed->sliding) continue;
        sawStart = true;
        EXPECT_TRUE(t.drift->isDriftingTemp);
        EXPECT_TRUE(t.drift->driftScoreMenu->activeSelf()) << "shown in the slide's first frame";
        EXPECT_NEAR(t.drift->driftScore, t.drift->speed / 85.0f, 1e-3);
        EXPECT_FLOAT_EQ(t.drift->speed, t.car->speed());
    }
    EXPECT_TRUE(sawStart);
}

// The same drive on the keyboard, played at 30, 60 and 144 frames per second, banks the same
// drift total: the physics steps at its own fixed rate and the manager pays per 1/60 s tick,
// so a fast machine no longer scores more for the same slide.
TEST(DriftFeed, TheSameSlideScoresTheSameAtAnyFrameRate) {
    std::vector<float> totals;
    for (double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        DriftTrack t(fps);
        t.Hold({Key::W}, 4.0);
        t.Hold({Key::W, Key::D, Key::Space}, 1.0);
        t.Hold({Key::W, Key::D}, 4.0);
        t.Run(4.0);
        ASSERT_FALSE(t.drift->isDrifting);
        totals.push_back(t.drift->totalDriftScore);
    }
    ASSERT_GT(totals[1], 100);
    for (float total : totals) EXPECT_NEAR(total, totals[1], totals[1] * 0.02f) << total;
}
