#include "driving/drift_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/number_format.h"
#include "core/preference_keys.h"
#include "driving/drift_collision.h"
#include "driving/drift_hud.h"
#include "driving/number_caption.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "test_support.h"

using game::DriftManager;
using game::DriftMode;

namespace {

// Plays the car's part of the drift feed from a script: slide or not, at a speed.
struct ScriptedFeed : engine::Component {
    engine::Ref<DriftManager> manager;
    bool slide = false;
    float speedKmh = 0;
    void Update() override {
        if (!manager) return;
        if (slide)
            manager->StartDrfit();
        else
            manager->StopDrift();
        manager->isDriftingTemp = slide;
        manager->speed = speedKmh;
    }
};

// The feed script, then "VexaCanvas" with the drift HUD; `configure` sets scene values before
// the manager wakes.
DriftManager& BuildDriftScene(engine::Engine& e, ScriptedFeed*& feed, DriftMode mode,
                              const std::function<void(DriftManager&)>& configure = {}) {
    feed = &e.CreateObject("PlayerCar").AddComponent<ScriptedFeed>();
    auto& canvas = engine::CreateUIObject(e, "VexaCanvas", nullptr);
    canvas.AddComponent<engine::Canvas>();
    engine::Engine::AwakeBatch batch(e);
    DriftManager& drift = game::BuildDriftHud(e, canvas);
    drift.driftMode = mode;
    if (configure) configure(drift);
    feed->manager = drift;
    return drift;
}

class DriftFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // `configure` sets scene values before the first frame.
    void Build(DriftMode mode, const std::function<void(DriftManager&)>& configure = {}) {
        drift = &BuildDriftScene(e, feed, mode, configure);
        e.Step(kFrame);
    }
    void Slide(int frames, float kmh) {
        feed->slide = true;
        feed->speedKmh = kmh;
        e.StepFrames(frames, kFrame);
    }
    void Coast(int frames) {
        feed->slide = false;
        e.StepFrames(frames, kFrame);
    }

    engine::Engine e{testsupport::InMemoryOptions()};
    ScriptedFeed* feed = nullptr;
    DriftManager* drift = nullptr;
};

}  // namespace

TEST_F(DriftFixture, FirstFrameBanksNothingAndShowsAnEmptyTotal) {
    Build(DriftMode::Normal);
    EXPECT_TRUE(drift->saved);
    EXPECT_EQ(drift->totalDriftScoreText->text, "");
    EXPECT_FALSE(drift->driftScoreMenu->activeSelf());
    EXPECT_FALSE(drift->healthSlider->gameObject().activeSelf());
    EXPECT_FALSE(drift->delaySliderImage->gameObject().activeSelf());
}

TEST_F(DriftFixture, NormalSlideScoresSpeedOver85AndMultiplierSteps) {
    Build(DriftMode::Normal);
    Slide(1, 100);
    EXPECT_TRUE(drift->driftScoreMenu->activeSelf());
    EXPECT_EQ(drift->driftFactorText->text, "1x");
    Slide(59, 100);
    EXPECT_NEAR(drift->driftScore, 60 * 100.0f / 85.0f, 1e-3);  // about 70.6 a second
    EXPECT_EQ(drift->driftScoreText->text, "70");
    Slide(10, 100);
    EXPECT_EQ(drift->driftFactorText->text, "2x");
    EXPECT_FLOAT_EQ(drift->driftFactor, 2);

    // The slide ends: after driftTime the drift is over and the next frame banks it once. The
    // multiplier keeps counting while the slide is ending, so 3x is banked: it stepped at 1 s
    // and 2 s after the drift began, and the drift ended 1 s after the 1.2 s slide.
    float slideScore = drift->driftScore;
    Coast(30);
    EXPECT_TRUE(drift->isDrifting) << "still within driftTime";
    EXPECT_FLOAT_EQ(drift->totalDriftScore, 0);
    Coast(40);
    EXPECT_FALSE(drift->isDrifting);
    const float factor = 3;
    EXPECT_NEAR(drift->totalDriftScore, slideScore * factor, 1e-2);
    EXPECT_FLOAT_EQ(drift->driftFactor, 1);
    EXPECT_TRUE(drift->CurrentScoreMenu->activeSelf());
    EXPECT_EQ(drift->currentDriftScoreText->text,
              game::FormatScore(static_cast<int>(std::floor(slideScore * factor))));
    float banked = drift->totalDriftScore;
    Coast(60);
    EXPECT_FLOAT_EQ(drift->totalDriftScore, banked) << "banking happens once per drift";
    Coast(3 * 60);
    EXPECT_FALSE(drift->CurrentScoreMenu->activeSelf()) << "last-drift panel clears after 3 s";
    EXPECT_FLOAT_EQ(drift->currentDriftScore, 0);
}

TEST_F(DriftFixture, ShortPauseKeepsOneDriftAndItsMultiplier) {
    Build(DriftMode::Normal);
    Slide(70, 100);
    ASSERT_FLOAT_EQ(drift->driftFactor, 2);
    Coast(30);  // half a second: less than driftTime
    Slide(40, 100);
    EXPECT_TRUE(drift->isDrifting);
    EXPECT_FLOAT_EQ(drift->driftFactor, 3) << "one drift: the multiplier kept counting";
    EXPECT_FLOAT_EQ(drift->totalDriftScore, 0) << "nothing banked in the pause";
    EXPECT_NEAR(drift->driftScore, 110 * 100.0f / 85.0f, 1e-2);
}

TEST_F(DriftFixture, WallHitWipesSlideScoreButNotMultiplier) {
    Build(DriftMode::Normal);
    auto& car = e.CreateObject("Car").AddComponent<game::DriftCollision>();
    EXPECT_EQ(car.manager.get(), drift);
    Slide(70, 100);
    engine::GameObject& wall = e.CreateObject("Wall_North");
    engine::Collision hit;
    hit.gameObject = &wall;
    wall.tag = "Pavement";
    car.OnCollisionEnter(hit);
    EXPECT_GT(drift->driftScore, 0) << "only walls wipe the slide";
    wall.tag = "Wall";
    car.OnCollisionEnter(hit);
    EXPECT_FLOAT_EQ(drift->driftScore, 0);
    EXPECT_FLOAT_EQ(drift->driftFactor, 2);
    EXPECT_TRUE(drift->isDrifting);
    Slide(10, 85);
    EXPECT_NEAR(drift->driftScore, 10, 1e-3) << "the rest of the slide still scores";
}

TEST_F(DriftFixture, TotalIsStoredEveryThreeSeconds) {
    Build(DriftMode::Normal);
    drift->totalDriftScore = 1234.9f;
    e.RunFor(2.9, kFrame);
    EXPECT_EQ(e.prefs().GetInt(game::keys::kTotalScores, -1), -1) << "lags by up to 3 s";
    e.RunFor(0.2, kFrame);
    EXPECT_EQ(e.prefs().GetInt(game::keys::kTotalScores, -1), 1234);
}

struct ModeCase {
    DriftMode mode;
    float perFrameAt100;  // score added per counted frame at 100 km/h
    bool heatShown;
    bool delayShown;
};

class DriftModes : public DriftFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DriftModes, DivisorsAndGaugeSetUp) {
    const ModeCase c = GetParam();
    Build(c.mode);
    EXPECT_EQ(drift->healthSlider->gameObject().activeSelf(), c.heatShown);
    EXPECT_FALSE(drift->damageIcon->activeSelf());
    EXPECT_FLOAT_EQ(drift->healthSlider->maxValue(), drift->maxHealth);
    Slide(1, 100);
    // The delay gauge shows only while a drift charges it.
    EXPECT_EQ(drift->delaySliderImage->gameObject().activeSelf(), c.delayShown);
    if (c.mode == DriftMode::Delay || c.mode == DriftMode::DelayPower) {
        // The delay gauge has to run empty first: 1 - t * 0.1 * 10 * 1 * 2 hits 0 at t = 0.5 s.
        EXPECT_FLOAT_EQ(drift->driftScore, 0);
        Slide(40, 100);
        EXPECT_TRUE(drift->canDrift);
        float before = drift->driftScore;
        Slide(10, 100);
        EXPECT_NEAR(drift->driftScore - before, 10 * c.perFrameAt100, 1e-3);
    } else {
        Slide(9, 100);
        EXPECT_NEAR(drift->driftScore, 10 * c.perFrameAt100, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(AllModes, DriftModes,
                         ::testing::Values(ModeCase{DriftMode::Normal, 100.0f / 85.0f, false,
                                                    false},
                                           ModeCase{DriftMode::Power, 1.0f, true, false},
                                           ModeCase{DriftMode::Delay, 1.0f, false, true},
                                           ModeCase{DriftMode::DelayPower, 1.0f, true, true}));

TEST_F(DriftFixture, HeatGaugeStepsByOneAndColoursByLevel) {
    Build(DriftMode::Power);
    auto* slider = drift->healthSlider.get();
    Slide(5, 100);
    EXPECT_FLOAT_EQ(slider->value(), 5);
    Coast(3);
    EXPECT_FLOAT_EQ(slider->value(), 2);
    Coast(10);
    EXPECT_FLOAT_EQ(slider->value(), 0) << "never below 0";

    struct Level {
        float value;
        engine::Color colour;
        bool iconBefore;
        bool iconAfter;
    };
    const engine::Color red{1, 0, 0, 1}, yellow{1, 0.92156863f, 0.015686275f, 1}, green{0, 1, 0, 1};
    const Level levels[] = {
        {280, red, false, true},
        {250, yellow, true, true},
        {250, yellow, false, false},
        {100, green, true, false},
        {300, red, false, true},
        // Exactly 90 and exactly 70 are not above their level.
        {270, yellow, false, false},
        {270, yellow, true, true},
        {210, green, true, false},
    };
    drift->isDrifting = false;
    feed->manager = nullptr;  // hold the gauge still: no feed, no drift
    drift->isDriftingTemp = true;
    for (const auto& l : levels) {
        SCOPED_TRACE(l.value);
        slider->SetValue(l.value);
        drift->damageIcon->SetActive(l.iconBefore);
        e.Step(kFrame);
        EXPECT_EQ(drift->healthSliderImage->color, l.colour);
        EXPECT_EQ(drift->damageIcon->activeSelf(), l.iconAfter);
    }
    slider->SetValue(300);
    Slide(5, 100);
    EXPECT_FLOAT_EQ(slider->value(), 300) << "never above maxHealth";
}

TEST_F(DriftFixture, DelayGaugeNeverEmptiesAtSpeedZero) {
    Build(DriftMode::Delay);
    Slide(300, 0);
    EXPECT_FALSE(drift->canDrift);
    EXPECT_FLOAT_EQ(drift->delaySliderImage->fillAmount(), 1);
    EXPECT_FLOAT_EQ(drift->driftScore, 0);
    Coast(70);
    EXPECT_FALSE(drift->delaySliderImage->gameObject().activeSelf());
}

TEST_F(DriftFixture, RoadCheckCountsOnlyOverRoadAndKeepsItsResultOnAMiss) {
    engine::InstallPhysics(e);
    auto ground = [&](const char* name, const char* tag, engine::Vec3 at) {
        auto& o = e.CreateObject(name);
        o.tag = tag;
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>().SetSize({5, 1, 5});
    };
    ground("Asphalt", "Road", {0, -0.5f, 0});
    ground("Grass", "Untagged", {10, -0.5f, 0});
    engine::GameObject& spot = e.CreateObject("RaycastSpot");
    Build(DriftMode::Normal, [&](DriftManager& d) {
        d.roadDetection = true;
        d.raycastSpot = spot;
        d.showDebug = true;  // the road-check routine starts by switching it off
    });
    EXPECT_FALSE(drift->showDebug);

    const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    const struct {
        const char* where;
        engine::Vec3 position;
        float pitch;
        bool onRoad;
    } steps[] = {
        {"over the road", {0, 2, 0}, 0, true},
        {"over grass", {10, 2, 0}, 0, false},
        {"above the road, beyond 100 m: a miss keeps the result", {0, 150, 0}, 0, false},
        {"under the road, upside down: along the spot's own up", {0, -3, 0}, 180, true},
        {"over nothing: a miss keeps the result", {100, 2, 0}, 0, true},
    };
    engine::LogCapture log;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.where);
        spot.transform().SetPositionAndRotation(s.position, engine::Quat::Euler(s.pitch, 0, 0));
        e.RunFor(0.15, kFrame);
        EXPECT_EQ(drift->isOnRoad, s.onRoad);
        EXPECT_EQ(drift->color, s.onRoad ? red : green);
    }
    EXPECT_EQ(log.CountContaining("Ground Name : "), 0) << "hits are logged only with showDebug";

    // Off the road a drift still shows its panel and multiplier but banks nothing.
    spot.transform().SetPositionAndRotation({10, 2, 0}, engine::Quat::Identity());
    e.RunFor(0.15, kFrame);
    Slide(30, 100);
    EXPECT_TRUE(drift->driftScoreMenu->activeSelf());
    EXPECT_EQ(drift->driftFactorText->text, "1x");
    EXPECT_FLOAT_EQ(drift->driftScore, 0);
    Coast(90);
    EXPECT_FALSE(drift->isDrifting);
    EXPECT_FLOAT_EQ(drift->totalDriftScore, 0);

    spot.transform().SetPositionAndRotation({0, 2, 0}, engine::Quat::Identity());
    drift->showDebug = true;
    e.RunFor(0.15, kFrame);
    EXPECT_GE(log.Count("Ground Name : Asphalt"), 1);
    Slide(10, 100);
    EXPECT_NEAR(drift->driftScore, 10 * 100.0f / 85.0f, 1e-3);
}

TEST_F(DriftFixture, MissingLivePanelDoesNotPileUpMultiplierRoutines) {
    Build(DriftMode::Normal);
    drift->driftScoreMenu = nullptr;
    Slide(120, 100);
    EXPECT_EQ(drift->RunningRoutines("DriftFactor"), 0);
    EXPECT_NEAR(drift->driftScore, 120 * 100.0f / 85.0f, 1e-2) << "the slide still scores";
}

// A scene of its own for each frame rate: the feed script and the drift HUD.
struct TickScene {
    engine::Engine e{testsupport::InMemoryOptions()};
    ScriptedFeed* feed = nullptr;
    DriftManager* drift;

    explicit TickScene(DriftMode mode) : drift(&BuildDriftScene(e, feed, mode)) {}
};

// The same slide, played at three frame rates, banks the same total: the handler pays per tick
// of game time, not per rendered frame.
TEST(DriftTicks, OneSlideScoresTheSameAt30And60And144FramesPerSecond) {
    const float perTick = 100.0f / 85.0f;
    // 2.5 s of sliding: 150 ticks; the drift ends 1 s later, after the multiplier reached 4x.
    const float expected = 150 * perTick * 4;
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE(fps);
        TickScene s(DriftMode::Normal);
        const float frame = 1.0f / static_cast<float>(fps);
        s.e.RunFor(0.5, frame);
        const long long ticksBefore = s.drift->ticks();
        s.feed->slide = true;
        s.feed->speedKmh = 100;
        s.e.RunFor(2.5, frame);
        EXPECT_NEAR(static_cast<double>(s.drift->ticks() - ticksBefore), 150, 1);
        s.feed->slide = false;
        s.e.RunFor(2.5, frame);
        ASSERT_FALSE(s.drift->isDrifting);
        // Within one tick's increment (times the multiplier it was banked with).
        EXPECT_NEAR(s.drift->totalDriftScore, expected, 4 * perTick + 1e-3);
        if (fps == 60) {
            EXPECT_NEAR(s.drift->totalDriftScore, expected, 1e-2) << "exact at 60 fps";
        }
    }
}

// A long frame runs several ticks, a short one none; the heat gauge still moves by exactly 1
// per tick and the remainder of a frame is carried over.
TEST(DriftTicks, HeatStepsOncePerTickWhateverTheFrameLength) {
    const struct {
        float frame;
        int frames;
    } cases[] = {
        {1.0f / 60.0f, 30},   // one tick a frame
        {1.0f / 20.0f, 10},   // three ticks a frame
        {1.0f / 120.0f, 60},  // a tick every other frame
        {0.025f, 20},         // 1.5 ticks a frame: the half carries over
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        TickScene s(DriftMode::Power);
        s.feed->slide = true;
        s.feed->speedKmh = 100;
        s.e.StepFrames(c.frames, c.frame);
        EXPECT_NEAR(s.drift->healthSlider->value(), 30, 1.0f) << "half a second is 30 ticks";
        EXPECT_FLOAT_EQ(s.drift->driftScore, s.drift->healthSlider->value())
            << "Power mode pays 1 per tick at 100 km/h, like the gauge";
    }
}

// "TOTAL" labels a number, so it shows only while there is one, and steps aside while another
// label of the total (a race's "SCORE" box) is up.
TEST_F(DriftFixture, TheTotalCaptionShowsOnlyBesideATotalAndNotBesideAnotherLabel) {
    Build(DriftMode::Normal);
    auto* caption = e.Find("TotalCaption")->GetComponent<engine::Text>();
    EXPECT_FALSE(caption->enabled()) << "an empty total has no caption";
    Slide(60, 100);
    Coast(80);
    ASSERT_NE(drift->totalDriftScoreText->text, "");
    EXPECT_TRUE(caption->enabled());

    engine::GameObject& raceLabel = e.CreateObject("RaceTotalScore");
    caption->gameObject().GetComponent<game::NumberCaption>()->yieldTo.emplace_back(raceLabel);
    e.Step(kFrame);
    EXPECT_FALSE(caption->enabled()) << "the race's own label is up";
    raceLabel.SetActive(false);
    e.Step(kFrame);
    EXPECT_TRUE(caption->enabled());
}

// The panel's two numbers carry captions that say which is the banked total and which the
// running slide; the numbers keep their places, and no caption covers them, even a long one.
TEST_F(DriftFixture, CaptionsNameTheTotalAndTheRunningSlide) {
    Build(DriftMode::Normal);
    Slide(1, 100);  // the live panel, and so its caption, shows while drifting
    struct Label {
        const char* caption;
        const char* text;
        const char* number;
        engine::Vec2 numberAt;
    };
    for (const Label& l : {Label{"TotalCaption", "TOTAL", "TotalDriftScore", {0, -80}},
                           Label{"DriftCaption", "DRIFT", "DriftScore", {0, -91.57f}}}) {
        SCOPED_TRACE(l.caption);
        engine::GameObject* caption = e.Find(l.caption);
        engine::GameObject* number = e.Find(l.number);
        ASSERT_TRUE(caption && number);
        EXPECT_EQ(caption->GetComponent<engine::Text>()->text, l.text);
        EXPECT_EQ(caption->transform().parent(), number->transform().parent());
        auto* numberRect = number->GetComponent<engine::RectTransform>();
        EXPECT_EQ(numberRect->anchoredPosition(), l.numberAt) << "the number stays where it was";
        // Where the digits of "99,999,999" go: centred, at most 0.7 em a character.
        const auto* text = number->GetComponent<engine::Text>();
        const engine::Rect box = numberRect->ScreenRect({1920, 1080});
        const float half = 0.7f * static_cast<float>(text->fontSize) * 10 / 2;
        const float mid = box.x + box.width / 2;
        const engine::Rect digits =
            engine::Rect::MinMax(std::max(box.xMin(), mid - half), box.yMin(),
                                 std::min(box.xMax(), mid + half), box.yMax());
        const engine::Rect a =
            caption->GetComponent<engine::RectTransform>()->ScreenRect({1920, 1080});
        const bool overlap = a.xMin() < digits.xMax() && digits.xMin() < a.xMax() &&
                             a.yMin() < digits.yMax() && digits.yMin() < a.yMax();
        EXPECT_FALSE(overlap);
    }
}
