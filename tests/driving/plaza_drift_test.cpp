// A player on the keyboard chains handbrake slides round a race plaza of the real city: the
// keys are pressed the way a person would, from what the car does, each frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "city/city_layout.h"
#include "core/preference_keys.h"
#include "driving/autopilot.h"
#include "driving/drift_manager.h"
#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "world/city_plan.h"
#include "world/game_scenes.h"

namespace {

using engine::Key;
using engine::Vec3;

// Drives round the corners of a square with W, A, D and Space only: steer towards the next
// corner, pull the handbrake for a moment at a corner or when the next one is far round to the
// side, counter-steer when the rear swings out too far, and ease off the throttle above a
// cruising speed.
class KeyboardDriver : public engine::InputSource {
public:
    KeyboardDriver(engine::Engine& e, std::vector<Vec3> corners)
        : e_(e), corners_(std::move(corners)) {}

    void Poll(engine::Input& input, unsigned long long) override {
        for (Key k : {Key::W, Key::A, Key::D, Key::Space}) input.SetKey(k, false);
        vehicle::Car* car = vehicle::VehicleManager::Get(e_).registeredPlayer();
        if (!car) return;
        Vec3 to = corners_[next_] - car->transform().position();
        to.y = 0;
        if (to.Length() < 10.0f) {
            next_ = (next_ + 1) % corners_.size();
            ++cornersPassed;
            handbrake_ = 12;
            to = corners_[next_] - car->transform().position();
            to.y = 0;
        }
        // Aimed by where the car goes, as a driver in a slide does.
        Vec3 way = car->rigidbody().velocity();
        way.y = 0;
        if (way.Length() < 5.0f) way = car->transform().forward();
        way.y = 0;
        way = way.Normalized();
        const Vec3 dir = to.Normalized();
        const float angle = std::atan2(way.z * dir.x - way.x * dir.z, Vec3::Dot(way, dir));
        float steer = angle > 0.15f ? 1.0f : angle < -0.15f ? -1.0f : 0.0f;
        const float slide = car->slideAngle();
        // The corner is well round to the side and the car is not sliding yet: throw it in.
        if (std::fabs(angle) > 1.0f && std::fabs(slide) < 20.0f && car->speed() > 25)
            handbrake_ = std::max(handbrake_, 6);
        // The rear is out past 35 degrees: catch it with the other key.
        if (std::fabs(slide) > 35.0f) steer = slide > 0 ? 1.0f : -1.0f;
        if (steer > 0) input.SetKey(Key::D, true);
        if (steer < 0) input.SetKey(Key::A, true);
        // On the throttle below a cruising speed, but off it while a slide carries the car wide
        // of the corner, so the rear grips and the line tightens.
        const bool wide = std::fabs(slide) > 15.0f && std::fabs(angle) > 0.6f;
        if (car->speed() < 55.0f && !wide) input.SetKey(Key::W, true);
        if (handbrake_ > 0) {
            --handbrake_;
            input.SetKey(Key::Space, true);
        }
    }

    int cornersPassed = 0;

private:
    engine::Engine& e_;
    std::vector<Vec3> corners_;
    size_t next_ = 0;
    int handbrake_ = 0;
};

}  // namespace

TEST(PlazaDrift, AKeyboardPlayerChainsSlidesRoundAPlaza) {
    engine::SetLogEcho(false);
    engine::HostOptions o;
    o.inMemoryPreferences = true;
    engine::HeadlessHost host(o);
    engine::Engine& e = host.engine();
    game::world::RegisterGameScenes(e);
    // A returning player: the first-run tutorial would hold the car.
    e.prefs().SetInt(game::keys::kHasPlayedBefore, 1);
    e.scenes().LoadScene(game::world::kCityScene);
    host.Step(3);
    // The city opens at the dealer's showroom: take the car on show.
    if (engine::GameObject* select = e.Find("SelectButton"))
        if (auto* button = select->GetComponent<engine::Button>()) button->onClick.Invoke();
    const game::city::OpenSpot& plaza = game::world::KeySpots()[0];
    KeyboardDriver driver(e, game::Autopilot::SquareLoop(plaza.position, 15));
    e.SetInputSource(&driver);
    vehicle::Car* car = vehicle::VehicleManager::Get(e).registeredPlayer();
    ASSERT_NE(car, nullptr);
    car->transform().SetPositionAndRotation(plaza.position + Vec3{-15, 0.3f, -8},
                                            engine::Quat::Identity());
    auto* drift = e.FindObjectOfType<game::DriftManager>();

    int banks = 0, drifting = 0, frames = 0;
    float farthest = 0, slowestLater = 1e9f;
    while (e.time().time < 40) {
        const float before = drift->totalDriftScore;
        host.Step(1);
        banks += drift->totalDriftScore > before;
        drifting += drift->isDrifting;
        ++frames;
        Vec3 off = car->transform().position() - plaza.position;
        off.y = 0;
        farthest = std::max(farthest, off.Length());
        if (e.time().time > 5) slowestLater = std::min(slowestLater, car->speed());
        if (std::getenv("PLAZA_TRACE") && host.engine().time().frameCount % 30 == 0)
            std::printf("t=%.1f off=%.0f v=%.0f slide=%.0f total=%.0f corners=%d hits=%d\n",
                        e.time().time, off.Length(), car->speed(), car->slideAngle(),
                        drift->totalDriftScore, driver.cornersPassed, car->lastImpact().count);
    }
    EXPECT_GE(driver.cornersPassed, 8) << "two laps or more";
    EXPECT_GT(drifting, frames / 2) << "sliding most of the way: corner after corner";
    EXPECT_GE(banks, 2) << "and the chains of slides are banked";
    EXPECT_GT(drift->totalDriftScore, 1000);
    EXPECT_LT(farthest, plaza.radius + 20) << "round the plaza, not off down a street";
    EXPECT_EQ(car->lastImpact().count, 0) << "no wall on the way";
    EXPECT_GT(slowestLater, 10.0f) << "never stuck";
    engine::SetLogEcho(true);
}
