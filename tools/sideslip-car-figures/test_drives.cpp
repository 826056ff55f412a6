/*
 * Runs scripted drives and boils each down to a few numbers. Each drive builds its own host, so no
 * car, clock or preference carries over from one to the next. The flat-ground drives share one
 * pattern: a rig settles the car, a replaceable function presses the controls, and a per-frame
 * callback samples the car while the clock runs. The race drive loads the city instead, works its
 * menus and start button as a player would, and only then hands the car to one of three drivers.
 */
#include "test_drives.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "driving/autopilot.h"
#include "driving/drift_pilot.h"
#include "events/drift_race.h"
#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "shops/car_table.h"
#include "world/game_scenes.h"

namespace figures {

namespace {

using engine::Key;
using engine::Vec3;

// An input source made of a function: the keys or pad a drive holds each frame.
class Hands : public engine::InputSource {
public:
    // Runs on every poll after the five driving keys are released, so it only has to press what it
    // wants held. It can be swapped in the middle of a drive.
    std::function<void(engine::Input&)> hold = [](engine::Input&) {};
    void Poll(engine::Input& input, unsigned long long) override {
        // Without this release, a key from the previous `hold` would stay down after a swap, such
        // as Space once the kick is over.
        for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::Space}) input.SetKey(k, false);
        hold(input);
    }
    void Keys(std::initializer_list<Key> keys) {
        // Copied because the initializer list's array dies with the call, while the lambda lives
        // on.
        std::vector<Key> held(keys);
        hold = [held](engine::Input& in) {
            for (Key k : held) in.SetKey(k, true);
        };
    }
};

// Called while the host is being initialised, so the echo is already off when the engine starts
// up.
engine::HostOptions Quiet() {
    engine::SetLogEcho(false);
    engine::HostOptions o;
    o.inMemoryPreferences = true;
    return o;
}

// The game's cars on a big flat road, one of them the player's, driven by `hands`.
struct Flat {
    engine::HeadlessHost host{Quiet()};
    Hands hands;
    vehicle::Car* car = nullptr;

    // The ground box is 1 high and centred at -0.5, which puts its top at y = 0. From the middle
    // to an edge is 4000 m, as far as an average of 240 km/h goes in a minute. The engine gets a
    // pointer to `hands`, so a Flat has to stay where it was built.
    explicit Flat(int model) {
        engine::Engine& e = host.engine();
        game::GiveCatalogueCars(e);
        auto& ground = e.CreateObject("Ground");
        ground.tag = "Road";
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({8000, 1, 8000});
        car = vehicle::VehicleManager::Get(e).Spawn(model, {0, 0.8f, 0}, engine::Quat::Identity(),
                                                    true, true, true);
        e.SetInputSource(&hands);
        // Half a second to drop from 0.8 and settle before a drive takes its start time.
        host.Step(30);
    }
    double Now() { return host.engine().time().time; }
    // `done` is asked before each step, the first time with no time elapsed. A callback that
    // always returns false therefore serves as a per-frame sampler for the full duration.
    void Until(double seconds, const std::function<bool()>& done) {
        const double end = Now() + seconds;
        while (Now() < end && !done()) host.Step(1);
    }
};

}  // namespace

Acceleration Accelerate(int model, float extraTorque, float extraTopSpeed) {
    Flat f(model);
    f.car->SetMaximumTorque(f.car->maximumTorque() + extraTorque);
    f.car->SetMaximumSpeed(f.car->maximumSpeed() + extraTopSpeed);
    f.hands.Keys({Key::W});
    Acceleration a;
    const double start = f.Now();
    f.Until(60, [&] {
        const float v = f.car->speed(), t = static_cast<float>(f.Now() - start);
        // The -1 default marks "not reached yet", so only the first crossing is stored.
        if (a.to60 < 0 && v >= 60) a.to60 = t;
        if (a.to100 < 0 && v >= 100) a.to100 = t;
        // Overwritten each frame until 3 s have passed, which leaves the last sample taken by
        // then.
        if (t <= 3) a.at3 = v;
        if (t <= 6) a.at6 = v;
        return false;
    });
    a.top = f.car->speed();
    return a;
}

float SlalomRoll(int model, float extraDamping) {
    Flat f(model);
    f.car->SetFrontDampers(f.car->frontDamper() + extraDamping);
    f.car->SetRearDampers(f.car->rearDamper() + extraDamping);
    f.hands.Keys({Key::W});
    f.Until(30, [&] { return f.car->speed() >= 60; });
    float peak = 0;
    int frame = 0;
    f.hands.hold = [&](engine::Input& in) {
        // Integer division switches keys every 30 frames: D for 0 to 29, A for 30 to 59, then D
        // again. The sampler below advances `frame`.
        in.SetKey((frame / 30) % 2 == 0 ? Key::D : Key::A, true);
        in.SetKey(Key::W, f.car->speed() < 60);
    };
    f.Until(6, [&] {
        // Leaves out the first second, one full right-left swing, so the entry into the slalom
        // doesn't set the peak.
        if (++frame > 60) {
            // The height of the unit right vector is the sine of the roll. The clamp keeps asin
            // from returning NaN if rounding takes it just past 1.
            const float side = f.car->transform().right().y;
            peak = std::max(peak, std::fabs(std::asin(std::clamp(side, -1.0f, 1.0f))));
        }
        return false;
    });
    return peak * engine::kRad2Deg;
}

float DonutSpeed(int model) {
    Flat f(model);
    f.hands.Keys({Key::W, Key::D, Key::Space});
    f.host.Step(30);
    f.hands.Keys({Key::W, Key::D});
    f.host.RunFor(20);
    return f.car->speed();
}

HeldKick KickAt80(int model, bool keys) {
    Flat f(model);
    f.hands.Keys({Key::W});
    f.Until(60, [&] { return f.car->speed() >= 80; });
    f.hands.Keys({Key::W, Key::D, Key::Space});
    // 18 frames are 0.3 s of handbrake; the clock for the hold starts after them.
    f.host.Step(18);
    game::DriftPilot pilot(f.host.engine());
    if (keys) {
        f.hands.Keys({Key::W, Key::A});
    } else {
        f.hands.hold = [&](engine::Input& in) { pilot.Poll(in, 0); };
    }
    HeldKick k;
    const double start = f.Now();
    bool broken = false;
    f.Until(10, [&] {
        const float t = static_cast<float>(f.Now() - start);
        // Frames are 1/60 s apart, so 5.99 lies between frame 359 (5.983) and frame 360, and still
        // catches the latter if rounding puts it just under 6.
        if (t > 5.99f && k.kmhAt6 == 0) k.kmhAt6 = f.car->speed();
        if (t < 0.5f) return false;  // the kick swings the rear out
        const bool sliding = std::fabs(f.car->RearSidewaysSlip()) > 0.25f;
        // Latched: once the slide stops or speed falls to 50, a later slide adds nothing.
        broken = broken || !sliding || f.car->speed() <= 50;
        if (!broken) k.secondsAbove50 = t;
        return false;
    });
    return k;
}

Circle DriftCircle(int model) {
    Flat f(model);
    constexpr float kRadius = 18;
    const Vec3 centre{kRadius, 0, 0};  // on the car's right as it starts
    game::DriftPilot pilot(f.host.engine(), {centre, kRadius, true});
    f.hands.hold = [&](engine::Input& in) { pilot.Poll(in, 0); };
    Circle c;
    double speed = 0, spread = 0;
    int frames = 0, sliding = 0;
    const double start = f.Now();
    f.Until(70, [&] {
        if (f.Now() - start < 10) return false;
        Vec3 off = f.car->transform().position() - centre;
        off.y = 0;
        // Signed error, squared below: 20 m and 16 m from the centre both add 4, so running wide
        // and cutting in can't cancel out.
        const double d = off.Length() - kRadius;
        speed += f.car->speed();
        spread += d * d;
        sliding += std::fabs(f.car->RearSidewaysSlip()) > 0.25f;
        ++frames;
        return false;
    });
    c.averageKmh = static_cast<float>(speed / frames);
    c.slidingShare = static_cast<float>(sliding) / static_cast<float>(frames);
    c.spreadMetres = static_cast<float>(std::sqrt(spread / frames));
    c.kicks = pilot.kicks();
    return c;
}

RaceRun Race1(int model, const std::string& how) {
    engine::HeadlessHost host(Quiet());
    engine::Engine& e = host.engine();
    game::world::RegisterGameScenes(e);
    e.prefs().SetInt("HasPlayedBefore", 1);
    e.prefs().SetInt("SelectedVexaVehicle", model);
    if (const game::CarRow* row = game::CarRowAt(model)) e.prefs().SetInt(row->ownedKey, 1);
    e.scenes().LoadScene(game::world::kCityScene);
    host.Step(3);
    // The player's car is registered only once it is chosen in the showroom, so this must come
    // before registeredPlayer().
    for (engine::Button* b : e.FindObjectsOfType<engine::Button>(true))
        if (b->gameObject().name == "SelectButton") b->onClick.Invoke();
    host.Step(1);
    auto* race = e.FindObjectOfType<game::Race01Trigger>();
    vehicle::Car* car = vehicle::VehicleManager::Get(e).registeredPlayer();
    // A missing race or car gives zeros, the same as a run that scored nothing.
    if (!race || !car) return {};

    // Into the start zone from the south, stop, and press the start button with the mouse.
    const Vec3 start = race->row().start;
    car->transform().SetPositionAndRotation({start.x, 0.8f, start.z - 18},
                                            engine::Quat::Identity());
    host.input().SetKeyNow(Key::W, true);
    // Drives north until the start button shows, for 10 s at most; S then brakes for one second.
    for (int i = 0; i < 600 && !race->raceStartButton->activeSelf(); ++i) host.Step(1);
    host.input().SetKeyNow(Key::W, false);
    host.input().SetKeyNow(Key::S, true);
    host.Step(60);
    host.input().SetKeyNow(Key::S, false);
    const engine::Rect r =
        race->raceStartButton->GetComponent<engine::RectTransform>()->ScreenRect();
    host.input().ClickMouse(engine::MouseButton::Left,
                            {(r.xMin() + r.xMax()) / 2, (r.yMin() + r.yMax()) / 2},
                            host.nextFrame());
    for (int i = 0; i < 600 && race->phase() != game::RunPhase::Running; ++i) host.Step(1);

    Vec3 plaza = start;
    plaza.y = 0;
    Hands donut;
    int frame = 0;
    donut.hold = [&](engine::Input& in) {
        in.SetKey(Key::W, true);
        in.SetKey(Key::D, true);
        // `frame` counts polls, which begin when this driver is installed, so the handbrake covers
        // the first half second of the race.
        in.SetKey(Key::Space, ++frame <= 30);
    };
    game::DriftPilot circle(e, {plaza, 18, true});
    game::Autopilot linked(e, game::Autopilot::SquareLoop(plaza, 14), 75);
    // The casts give the three driver types one common pointer type. Any `how` other than "donut"
    // or "circle" picks the linked slides.
    engine::InputSource* driver = how == "donut"    ? static_cast<engine::InputSource*>(&donut)
                                  : how == "circle" ? static_cast<engine::InputSource*>(&circle)
                                                    : static_cast<engine::InputSource*>(&linked);
    e.SetInputSource(driver);
    while (race->phase() == game::RunPhase::Running) host.Step(1);
    // The drivers are locals declared after the host and are destroyed before it, so the engine
    // must stop pointing at them.
    e.SetInputSource(&host.input());
    // Waits up to 20 s for the end menu, since the pay is read only after the results are up.
    for (int i = 0; i < 60 * 20 && !race->RaceEndMenu->activeSelf(); ++i) host.Step(1);
    host.RunFor(2.5);  // the payout line
    RaceRun run;
    run.score = race->DriftAccess ? static_cast<int>(race->DriftAccess->totalDriftScore) : 0;
    run.paid = race->CashTemp;
    return run;
}

}  // namespace figures
