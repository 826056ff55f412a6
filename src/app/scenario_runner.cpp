/*
 * Plays a parsed scenario against the game in a headless host, one command at a time, and stops at
 * the first that fails. RunScenario loads the script and gives it to a Runner, whose Run passes
 * commands to Execute, which hands the map and route ones on to ExecuteMap. An input command
 * schedules its input for the frame next() names and then usually steps the host so that the game
 * reads it. An expectation compares the present state and leaves what it found in `seen`, which
 * Run prints only on failure. A platform change or a restart replaces the host, and its engine and
 * input with it.
 */
#include "app/scenario_runner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>

#include "app/game_queries.h"
#include "app/scenario_map.h"
#include "app/scenario_readings.h"
#include "app/scenario_script.h"
#include "driving/autopilot.h"
#include "driving/drift_pilot.h"
#include "map/map_runtime.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/printable.h"
#include "platform/host/headless_host.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/car.h"
#include "platform/vehicle/vehicle_manager.h"
#include "world/game_scenes.h"

namespace {

// MakeHost gives the host this same step, so the frames counted by Frames and the game's own clock
// agree.
constexpr float kStep = 1.0f / 60.0f;
constexpr double kDriveToLimitSeconds = 60;
// Measured over the ground only: DriveTo drops the height before it takes the length.
constexpr float kArrivedMetres = 8;
constexpr double kStopSeconds = 3;  // the longest drive-to brakes after arriving

std::string Shown(const std::string& text) {
    return engine::Printable(text);
}

// Rounds to the nearest frame. The float step is slightly above 1/60, so 1 s divides to about
// 59.9999969, and cutting that off would lose a frame. Very short times give 0 (0.004 s is 0.24 of
// a frame), which is why the input commands take at least 1.
int Frames(double seconds) {
    return static_cast<int>(std::lround(seconds / kStep));
}

// Works for numbers and for strings, where < and > go by character order. The last line stands for
// ">=": the parser lets only the six operators through, so nothing else can reach it.
template <class T>
bool Compare(const std::string& op, const T& seen, const T& wanted) {
    if (op == "=") return seen == wanted;
    if (op == "!=") return seen != wanted;
    if (op == "<") return seen < wanted;
    if (op == "<=") return seen <= wanted;
    if (op == ">") return seen > wanted;
    return seen >= wanted;
}

// Holds what outlives a single host: the window, the log capture, the data folders to delete, the
// platform and the counters. Whatever belongs to a host is reached through host_ and is gone once
// that is reset.
class Runner {
public:
    // The window has to exist before MakeHost, which installs a renderer only when there is one.
    // Failing to get a window is just a warning: the commands still run, and Shot reports each
    // picture as skipped.
    Runner(const LaunchOptions& options, std::string file)
        : options_(options), file_(std::move(file)) {
        if (!options_.shotsDir.empty()) {
            engine::WindowOptions wo;
            wo.offscreen = true;
            wo.vsync = false;
            wo.width = options_.width;
            wo.height = options_.height;
            window_ = engine::Window::Create(wo);
            if (!window_)
                engine::LogWarning("No offscreen OpenGL: the scenario's shots are skipped.");
        }
        MakeHost(options_.dataDir);
    }
    // The host goes first, so that the game has shut down before its folders are deleted under it.
    // The error code keeps a failed removal from throwing out of the destructor.
    ~Runner() {
        host_.reset();
        std::error_code ec;
        if (!ownedDataDir_.empty()) std::filesystem::remove_all(ownedDataDir_, ec);
        for (const std::filesystem::path& other : otherDataDirs_)
            std::filesystem::remove_all(other, ec);
    }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Runs the commands in order and returns a status for the process. While started_ is false,
    // platform and pad-connect are dealt with here and set-pref runs without starting the game;
    // the first command of another kind starts it. A set-pref further down therefore writes into a
    // game that is already running.
    int Run(const ScenarioScript& script) {
        int expectations = 0;
        for (const ScenarioCommand& c : script.commands) {
            // Leading set-pref and pad-connect lines give the scenario its starting state
            // before the title's first frame; a platform line comes before them all.
            if (!started_ && c.name == "platform") {
                SetPlatform(c.args[0] == "android" ? engine::Platform::AndroidLike
                                                   : engine::Platform::Desktop);
                continue;
            }
            // No frame has run yet, so the pad is set at once; after the start, Execute schedules
            // the same command for the next frame.
            if (!started_ && c.name == "pad-connect") {
                in().SetGamepadPresentNow(true);
                continue;
            }
            if (!started_ && c.name != "set-pref") Start();
            std::string seen;
            if (!Execute(c, seen)) {
                // The line and what the game showed may hold any bytes: shown escaped.
                std::fprintf(stderr, "%s:%d: failed: %s\n  seen: %s\n", Shown(file_).c_str(),
                             c.line, Shown(c.source).c_str(), Shown(seen).c_str());
                return kScenarioFailed;
            }
            // Adds 1 for a name that begins with "expect-" and 0 otherwise. A failed command has
            // returned above, so the sum counts only expectations that held.
            expectations += c.name.starts_with("expect-");
        }
        // A script with no commands, or with preferences alone, still has to bring up the title to
        // pass.
        if (!started_) Start();
        std::printf("%s: %d expectations held over %.2f s of game time\n", Shown(file_).c_str(),
                    expectations, e().time().time);
        return kScenarioPassed;
    }

private:
    // Looked up through host_ on each call. A reference kept across SetPlatform or Restart would
    // point into a destroyed host.
    engine::Engine& e() { return host_->engine(); }
    engine::ScriptedInput& in() { return host_->input(); }
    // The frame that the next Step will run first. Input is stamped with it, so it must be
    // scheduled before the Step that is meant to see it.
    unsigned long long next() const { return host_->nextFrame(); }
    void Step(int frames) { host_->Step(frames); }

    // The game again, as on another platform (before anything has run).
    void SetPlatform(engine::Platform platform) {
        // Kept in a member so that the hosts made by later restarts run on the same platform. The
        // input source and the renderer pointer are let go before the host they belong to is
        // destroyed.
        platform_ = platform;
        e().SetInputSource(nullptr);
        renderer_ = nullptr;
        host_.reset();
        MakeHost(options_.dataDir);
    }

    // Every host starts without the game's scenes, so they are registered here, before Start asks
    // for the title. The renderer is installed anew as well, on the one window that lasts the
    // whole run.
    void MakeHost(const std::filesystem::path& dataDir) {
        engine::HostOptions ho;
        ho.dataDir = dataDir;
        ho.platform = platform_;
        ho.frameSeconds = kStep;
        ho.screenSize = {static_cast<float>(options_.width), static_cast<float>(options_.height)};
        host_ = std::make_unique<engine::HeadlessHost>(ho);
        if (window_) renderer_ = engine::Renderer::Install(host_->engine(), *window_);
        game::world::RegisterGameScenes(host_->engine());
    }

    void Start() {
        started_ = true;
        e().scenes().LoadScene(game::world::kTitleScene);
        Step(1);
    }

    // The game quits, as closing its window does (the city tears down and keeps what it keeps),
    // and starts again on the same data folder, from the title. Elsewhere, it starts on another
    // machine: a fresh data folder that has only the progress files of the first one's
    // "exports" folder, as a player carries them over.
    void Restart(bool elsewhere) {
        // Takes the data folder over from the host, so that it survives the reset below and the
        // next host finds the same files. Once the runner holds a folder it is not asked for
        // again. The path is copied out too, since the host it comes from is about to go.
        if (ownedDataDir_.empty()) ownedDataDir_ = host_->ReleaseDataDir();
        std::filesystem::path dataDir = host_->dataDir();
        e().SetInputSource(nullptr);
        renderer_ = nullptr;
        host_.reset();
        // A new run of the program knows nothing of the last one's map in memory.
        Zembla::ResetMapStatics();
        leftTrigger_ = rightTrigger_ = 0;
        if (elsewhere) {
            // The name grows with each move: "data" becomes "data-elsewhere", and a second move
            // makes "data-elsewhere-elsewhere". A leftover folder of that name is deleted first,
            // so the new machine starts empty. Errors are not reported: when there are no exports
            // to copy, the game simply starts with an empty "exports" folder.
            const std::filesystem::path other = dataDir.string() + "-elsewhere";
            std::error_code ec;
            std::filesystem::remove_all(other, ec);
            std::filesystem::create_directories(other / "exports", ec);
            std::filesystem::copy(dataDir / "exports", other / "exports",
                                  std::filesystem::copy_options::recursive, ec);
            // Remembered for the destructor, which deletes these folders at the end of the run.
            otherDataDirs_.push_back(other);
            dataDir = other;
        }
        MakeHost(dataDir);
        Start();
    }

    // A file beside the scenario copied into the data folder (a progress file brought in).
    bool PutFile(const std::string& source, const std::string& dest, std::string& seen) {
        // The source is taken relative to the scenario file, not to the working directory, so a
        // scenario works from wherever it is started.
        const std::filesystem::path from = std::filesystem::path(file_).parent_path() / source;
        const std::filesystem::path to = host_->dataDir() / dest;
        std::error_code ec;
        // A folder that could not be made needs no check of its own: copy_file sets the same error
        // code again and fails for the missing folder.
        std::filesystem::create_directories(to.parent_path(), ec);
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) seen = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
        return !ec;
    }

    vehicle::Car* PlayerCar() { return vehicle::VehicleManager::Get(e()).registeredPlayer(); }

    // Carries out one command and returns false when it fails, with the reason in `seen`. The
    // parser has already checked the form of the arguments, so names and numbers are used here
    // without a second check. `seen` may be filled on success too, since only a failure prints it.
    bool Execute(const ScenarioCommand& c, std::string& seen) {
        const std::string& n = c.name;
        if (n == "wait") {
            Step(Frames(c.Number(0)));
        } else if (n == "key" || n == "keys") {
            std::vector<engine::Key> keys;
            std::istringstream list(c.args[0]);
            for (std::string part; std::getline(list, part, ',');) {
                int k = 0;
                ScenarioKeyByName(part, k);
                keys.push_back(static_cast<engine::Key>(k));
            }
            // At least one frame, so a press of 0 seconds still reaches the game.
            const int frames = std::max(1, Frames(c.Number(1)));
            // All the keys start on the same frame and last equally long, which makes a
            // combination; "key" is a list of one.
            for (engine::Key k : keys) in().HoldKey(k, next(), frames);
            Step(frames);
        } else if (n == "pad") {
            int b = 0;
            ScenarioPadButtonByName(c.args[0], b);
            const int frames = std::max(1, Frames(c.Number(1)));
            in().HoldPadButton(static_cast<engine::PadButton>(b), next(), frames);
            Step(frames);
        } else if (n == "stick") {
            // The stick is centred again after the hold, but that is scheduled for a frame that
            // has not run: the game sees it when a later command steps.
            in().SetLeftStick({static_cast<float>(c.Number(0)), static_cast<float>(c.Number(1))},
                              next());
            Step(std::max(1, Frames(c.Number(2))));
            in().SetLeftStick({0, 0}, next());
        } else if (n == "trigger") {
            // Both triggers are set in one call, so the value of the other one has to be kept and
            // sent along. `t` refers to the member, and setting it to 0 releases just the trigger
            // this command pulled.
            float& t = c.args[0] == "L" ? leftTrigger_ : rightTrigger_;
            t = static_cast<float>(c.Number(1));
            in().SetTriggers(leftTrigger_, rightTrigger_, next());
            Step(std::max(1, Frames(c.Number(2))));
            t = 0;
            in().SetTriggers(leftTrigger_, rightTrigger_, next());
        } else if (n == "pad-connect" || n == "pad-disconnect") {
            in().SetGamepadPresent(n == "pad-connect", next());
        } else if (n == "back") {
            in().PressBack(next());
            Step(1);
        } else if (n == "touch") {
            // A fresh number for each finger, so that a new touch is not taken for an earlier one.
            const int id = ++touches_;
            in().TouchBegan(id, {static_cast<float>(c.Number(0)), static_cast<float>(c.Number(1))},
                            next());
            Step(std::max(1, Frames(c.Number(2))));
            in().TouchEnded(id, next());
            Step(1);
        } else if (n == "touches") {
            // Several fingers at once, as a player drives with the on-screen controls.
            std::vector<int> ids;
            const auto points =
                ScenarioPoints(c.args[0]).value_or(std::vector<std::array<double, 2>>{});
            for (const auto& p : points) {
                ids.push_back(++touches_);
                in().TouchBegan(ids.back(), {static_cast<float>(p[0]), static_cast<float>(p[1])},
                                next());
            }
            Step(std::max(1, Frames(c.Number(1))));
            for (int id : ids) in().TouchEnded(id, next());
            // The frame after a touch still takes no mouse (a touch screen reports it as one too).
            Step(2);
        } else if (n == "drag") {
            const int id = ++touches_;
            const engine::Vec2 from{static_cast<float>(c.Number(0)),
                                    static_cast<float>(c.Number(1))};
            const engine::Vec2 to{static_cast<float>(c.Number(2)), static_cast<float>(c.Number(3))};
            in().TouchBegan(id, from, next());
            Step(1);
            const int frames = std::max(1, Frames(c.Number(4)));
            // Moves by equal parts, one a frame, and ends on the target because k reaches
            // `frames`. A drag of 0.05 s takes 3 frames, at 1/3, 2/3 and 3/3 of the way. The first
            // frame, at `from`, is run before any movement.
            for (int k = 1; k <= frames; ++k) {
                in().TouchMoved(id, from + (to - from) * (static_cast<float>(k) / frames), next());
                Step(1);
            }
            in().TouchEnded(id, next());
            Step(2);
        } else if (n == "click") {
            return Click(c, seen);
        } else if (n == "drive-to") {
            return DriveTo(c, seen);
        } else if (n == "drift-circle") {
            game::DriftPilot pilot(
                e(), {{static_cast<float>(c.Number(0)), 0, static_cast<float>(c.Number(1))},
                      static_cast<float>(c.Number(2)),
                      c.args[3] == "right"});
            return DriveWith(pilot, c.Number(4), seen);
        } else if (n == "drift-hold") {
            game::DriftPilot pilot(e());
            return DriveWith(pilot, c.Number(0), seen);
        } else if (n == "place") {
            vehicle::Car* car = PlayerCar();
            if (!car) return (seen = "there is no player car", false);
            // The velocities are cleared as well as the pose being set; otherwise the car would go
            // on from its new place with the motion it had before.
            car->transform().SetPositionAndRotation(
                {static_cast<float>(c.Number(0)), static_cast<float>(c.Number(1)),
                 static_cast<float>(c.Number(2))},
                engine::Quat::Euler(0, static_cast<float>(c.Number(3)), 0));
            car->rigidbody().SetVelocity({0, 0, 0});
            car->rigidbody().SetAngularVelocity({0, 0, 0});
        } else if (n == "set-pref") {
            SetPref(c.args[0], c.args[1], c.args[2]);
        } else if (n == "expect-pref") {
            return ExpectPref(c.args[0], c.args[1], c.args[2], seen);
        } else if (n == "expect-active") {
            // An object that does not exist counts as not active, so "expect-active NAME no" also
            // holds for a name nobody uses.
            engine::GameObject* o = Lookup(c, 0);
            const bool active = o && o->activeInHierarchy();
            seen = Named(c, 0) + (active ? " is active" : " is not active");
            return active == (c.args[1] == "yes");
        } else if (n == "expect-text") {
            std::optional<std::string> text = ActiveText(c, seen);
            if (!text) return false;
            seen = "\"" + *text + "\"";
            return *text == c.args[1];
        } else if (n == "expect-match") {
            std::optional<std::string> text = ActiveText(c, seen);
            if (!text) return false;
            seen = "\"" + *text + "\"";
            // Searches, so the pattern may match any part of the text; ^ and $ tie it to the ends.
            // It compiles without a guard here because the parser has compiled it once already.
            return std::regex_search(*text, std::regex(c.args[1]));
        } else if (n == "expect-log") {
            seen = "no log line holds \"" + c.args[0] + "\"";
            // One capture serves the whole run and is not renewed by a restart, so the line need
            // not come from the command just before.
            return log_.Contains(c.args[0]);
        } else if (n == "expect-near" || n == "expect-far") {
            // With a radius of 5, an object exactly 5 m away is near and not far. An object that
            // is not found fails both, so expect-far cannot hold just because its object is
            // missing.
            const std::optional<float> d = DistanceTo(c, seen);
            return d && (n == "expect-near" ? *d <= c.Number(4) : *d > c.Number(4));
        } else if (n == "expect-number") {
            std::optional<std::string> text = ActiveText(c, seen);
            if (!text) return false;
            const std::optional<double> number = ShownNumber(*text);
            seen = Named(c, 0) + " shows \"" + *text + "\"";
            return number && Compare(c.args[1], *number, c.Number(2));
        } else if (n == "expect-car") {
            vehicle::Car* car = PlayerCar();
            if (!car) return (seen = "there is no player car", false);
            const double reading = CarReading(*car, c.args[0]).value_or(0);
            std::ostringstream s;
            s << "the car's " << c.args[0] << " is " << reading;
            seen = s.str();
            return Compare(c.args[1], reading, c.Number(2));
        } else if (n == "expect-at") {
            return ExpectAt(c, seen);
        } else if (n == "print-pref") {
            auto v = e().prefs().GetValue(c.args[0]);
            std::printf("%s = %s\n", Shown(c.args[0]).c_str(),
                        Shown(v ? DescribeStoredValue(*v) : "(absent)").c_str());
        } else if (n == "print-text") {
            // Only prints: a missing object shows the reason in place of the text, and the
            // scenario goes on.
            std::optional<std::string> text = ActiveText(c, seen);
            std::printf("%s: %s\n", Shown(Named(c, 0)).c_str(),
                        Shown(text ? "\"" + *text + "\"" : seen).c_str());
        } else if (n == "shot") {
            return Shot(c.args[0], seen);
        } else if (n == "scroll") {
            in().Scroll({0, static_cast<float>(c.Number(0))}, next());
            Step(1);
        } else if (n == "restart") {
            Restart(!c.args.empty());
        } else if (n == "put-file") {
            return PutFile(c.args[0], c.args[1], seen);
        } else {
            return ExecuteMap(c, seen);
        }
        return true;
    }

    // Takes the commands Execute does not know. A name that matches nothing here either returns
    // true, so a command added to the parser's table alone would pass without doing anything.
    bool ExecuteMap(const ScenarioCommand& c, std::string& seen) {
        const std::string& n = c.name;
        if (n == "click-map-icon") {
            const std::optional<engine::Vec2> at =
                scenario_map::MapIconOnScreen(e(), c.args[0], seen);
            if (!at) return false;
            // The pointer moves there first, as a player's hand would.
            in().MoveMouse(*at, next());
            Step(1);
            in().ClickMouse(engine::MouseButton::Left, *at, next());
            Step(2);
        } else if (n == "expect-map-icon") {
            return scenario_map::ExpectMapIcon(e(), c.args[0], c.args[1] == "yes", seen);
        } else if (n == "expect-revealed") {
            return scenario_map::ExpectRevealed(e(), static_cast<float>(c.Number(0)),
                                                static_cast<float>(c.Number(1)), c.args[2] == "yes",
                                                seen);
        } else if (n == "follow-route") {
            return FollowRoute(c.args.empty() ? kDriveToLimitSeconds : c.Number(0), seen);
        } else if (n == "print-map") {
            scenario_map::PrintMap(e());
        }
        return true;
    }

    // The autopilot drives the route's turns one after the other, taking the new way whenever
    // the route is planned again, and slows for the last stretch; done when the route clears on
    // arrival. Then it brakes to a stop.
    bool FollowRoute(double limit, std::string& seen) {
        // RouteAhead writes the planning count here on each call. It is compared with `followed`,
        // the count the current pilot was made for, to notice that the way has changed.
        unsigned long long plans = 0;
        std::optional<std::vector<engine::Vec3>> way = scenario_map::RouteAhead(e(), plans);
        if (!way || way->empty()) return (seen = "no route is set", false);
        unsigned long long followed = plans;
        bool slow = false;
        auto pilot = std::make_unique<game::Autopilot>(e(), *way, 60);
        e().SetInputSource(pilot.get());
        const double until = e().time().time + limit;
        bool arrived = false;
        while (e().time().time < until) {
            Step(1);
            way = scenario_map::RouteAhead(e(), plans);
            // No route at all means that it was cleared, which is the arrival; a route with no
            // points left is still a route, and the loop waits for it to clear.
            if ((arrived = !way)) break;
            vehicle::Car* car = PlayerCar();
            if (!car || way->empty()) continue;
            // The last stretch begins when a single point is left and the car is less than 40 m
            // from it.
            const bool last = way->size() == 1 &&
                              engine::Vec3::Distance(car->transform().position(), way->back()) < 40;
            // A new pilot is made only for a new plan or on entering the last stretch, not on each
            // frame. A new plan found farther out sets `slow` back to false, and the pilot gets 60
            // again instead of 20.
            if (plans != followed || (last && !slow)) {
                followed = plans;
                slow = last;
                pilot = std::make_unique<game::Autopilot>(e(), *way, slow ? 20 : 60);
                // Replacing the pilot has destroyed the one the engine was reading, so the new one
                // must be set before the next Step.
                e().SetInputSource(pilot.get());
            }
        }
        // The pilot is a local object, so the engine goes back to the scripted input before this
        // method returns, on success and on failure alike.
        in().SetGamepadPresentNow(true);
        e().SetInputSource(&in());
        if (!arrived) {
            std::ostringstream s;
            s << "the route to its end was not done after " << limit << " s";
            seen = s.str();
            return false;
        }
        // The brake is held for a fixed 1.5 s, 90 frames, whatever the car's speed; DriveTo
        // watches the speed instead.
        in().SetTriggers(1, 0, next());
        Step(Frames(1.5));
        in().SetTriggers(0, 0, next());
        Step(1);
        return true;
    }

    // The object an argument names: the first active one of the name, or with "NAME#N" the N-th
    // object of that name in creation order, active or not (a quoted name is taken whole).
    engine::GameObject* Lookup(const ScenarioCommand& c, size_t i) {
        const std::string& name = c.args[i];
        const size_t hash = name.rfind('#');
        const std::string number = hash == std::string::npos ? "" : name.substr(hash + 1);
        // Only one to six digits after the last "#" make a number; the length also keeps
        // std::stoul from overflowing. "Door#2b" and a quoted "Door#2" are looked up as whole
        // names.
        if (c.Quoted(i) || number.empty() ||
            number.find_first_not_of("0123456789") != std::string::npos || number.size() > 6)
            return e().Find(name);
        const std::vector<engine::GameObject*> all = e().FindAll(name.substr(0, hash));
        const size_t n = std::stoul(number);
        // Counted from 1: "Cone#2" gives all[1]. "Cone#0", or a number past the last cone, gives
        // no object.
        return n >= 1 && n <= all.size() ? all[n - 1] : nullptr;
    }
    static std::string Named(const ScenarioCommand& c, size_t i) {
        return c.Quoted(i) ? "\"" + c.args[i] + "\"" : c.args[i];
    }

    // Shared by the commands that read a text. An inactive object is treated as missing, even when
    // "NAME#N" found it, because its text is not on show.
    std::optional<std::string> ActiveText(const ScenarioCommand& c, std::string& seen) {
        engine::GameObject* o = Lookup(c, 0);
        if (!o || !o->activeInHierarchy()) {
            seen = "no active object named " + Named(c, 0);
            return std::nullopt;
        }
        auto text = TextOf(*o);
        if (!text) seen = Named(c, 0) + " shows no text";
        return text;
    }

    // Where the command's first object, an active UI object, sits on the screen; says what is
    // wrong otherwise.
    std::optional<engine::Rect> ScreenRectOf(const ScenarioCommand& c, std::string& seen) {
        engine::GameObject* o = Lookup(c, 0);
        // An inactive object is dropped here, so that the message below can tell "not active" from
        // "active, but not part of the UI" by `o` alone.
        if (o && !o->activeInHierarchy()) o = nullptr;
        auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
            seen =
                o ? Named(c, 0) + " is not a UI object" : "no active object named " + Named(c, 0);
            return std::nullopt;
        }
        return rect->ScreenRect(e().input().screenSize());
    }

    bool Click(const ScenarioCommand& c, std::string& seen) {
        const auto r = ScreenRectOf(c, seen);
        if (!r) return false;
        const engine::Vec2 centre = r->center();
        in().ClickMouse(engine::MouseButton::Left, centre, next());
        Step(2);
        return true;
    }

    bool DriveTo(const ScenarioCommand& c, std::string& seen) {
        vehicle::Car* car = PlayerCar();
        if (!car) return (seen = "there is no player car", false);
        const engine::Vec3 start = car->transform().position();
        // The target takes the car's starting height, and `to.y` is cleared below, so hills do not
        // count: a point 6 m along X and 8 m along Z is 10 m away.
        const engine::Vec3 target{static_cast<float>(c.Number(0)), start.y,
                                  static_cast<float>(c.Number(1))};
        const double limit = c.args.size() > 2 ? c.Number(2) : kDriveToLimitSeconds;
        game::Autopilot pilot(e(), {target}, 60);
        e().SetInputSource(&pilot);
        const double until = e().time().time + limit;
        float distance = 0;
        bool arrived = false;
        while (e().time().time < until) {
            Step(1);
            // Asked for again after each step, since the player's car may be gone by then; the
            // loop ends at once, and the message says so.
            car = PlayerCar();
            if (!car) break;
            engine::Vec3 to = target - car->transform().position();
            to.y = 0;
            distance = to.Length();
            if ((arrived = distance <= kArrivedMetres)) break;
        }
        // The autopilot drove with a gamepad; it stays plugged in (idle), as a player's would.
        // Pulling it out while driving pauses the game, which pad-disconnect can still test.
        in().SetGamepadPresentNow(true);
        e().SetInputSource(&in());
        // Pulled up there: the brake until the car stands.
        if (arrived) {
            in().SetTriggers(1, 0, next());
            // At most 180 frames of braking, fewer once the speed is down to 2. This time is not
            // part of the limit, which covers only the way there.
            for (int i = 0; i < Frames(kStopSeconds) && car && car->speed() > 2; ++i) Step(1);
            in().SetTriggers(leftTrigger_, rightTrigger_, next());
            Step(1);
        }
        std::ostringstream s;
        s << "still " << distance << " m away after " << limit << " s";
        seen = car ? s.str() : "the player car went away";
        return arrived;
    }

    // The drift pilot drives the player's car with the virtual gamepad for `seconds`; the pad
    // stays plugged in afterwards, as after drive-to.
    bool DriveWith(engine::InputSource& pilot, double seconds, std::string& seen) {
        if (!PlayerCar()) return (seen = "there is no player car", false);
        // The pilot belongs to the caller and is gone soon after this returns, so the engine must
        // not be left reading it.
        e().SetInputSource(&pilot);
        Step(Frames(seconds));
        in().SetGamepadPresentNow(true);
        e().SetInputSource(&in());
        return true;
    }

    void SetPref(const std::string& key, const std::string& type, const std::string& value) {
        engine::Preferences& p = e().prefs();
        // The parser has proved the number fits its type.
        const char* end = value.data() + value.size();
        if (type == "int") {
            int v = 0;
            std::from_chars(value.data(), end, v);
            p.SetInt(key, v);
        } else if (type == "float") {
            float v = 0;
            std::from_chars(value.data(), end, v);
            p.SetFloat(key, v);
        } else {
            p.SetString(key, value);
        }
    }

    bool ExpectPref(const std::string& key, const std::string& op, const std::string& wanted,
                    std::string& seen) {
        // The comparison follows the type that is stored, not the look of the wanted value. With
        // no entry under the key, it is compared as an empty string when the wanted value is text
        // and as 0 when it is a number.
        auto v = e().prefs().GetValue(key);
        seen = key + " = " + (v ? DescribeStoredValue(*v) : "(absent)");
        // A quoted value is always text: "" is the empty string, "12" the two characters.
        if (wanted.size() >= 2 && wanted.front() == '"' && wanted.back() == '"') {
            if (v && !std::holds_alternative<std::string>(*v)) return false;
            return Compare(op, v ? std::get<std::string>(*v) : std::string(),
                           wanted.substr(1, wanted.size() - 2));
        }
        char* end = nullptr;
        // A number only if the whole word is one and it is finite: "12" is, while "12 km" and
        // "inf" are taken as text.
        const double number = std::strtod(wanted.c_str(), &end);
        const bool numeric = !wanted.empty() && *end == '\0' && std::isfinite(number);
        // A stored string is compared as text even with a number, so the order is that of the
        // characters: "10" comes before "9".
        if (v && std::holds_alternative<std::string>(*v))
            return Compare(op, std::get<std::string>(*v), wanted);
        if (!numeric) return v ? false : Compare(op, std::string(), wanted);
        // An absent key reads as 0, as the game reads it.
        double have = 0;
        if (v)
            have =
                std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : std::get<float>(*v);
        return Compare(op, have, number);
    }

    // How far object NAME is from X, Y Z (arguments 1 to 3); nothing when there is no such object.
    std::optional<float> DistanceTo(const ScenarioCommand& c, std::string& seen) {
        engine::GameObject* o = Lookup(c, 0);
        if (!o) return (seen = "no active object named " + Named(c, 0), std::nullopt);
        const engine::Vec3 p = o->transform().position();
        const engine::Vec3 want{static_cast<float>(c.Number(1)), static_cast<float>(c.Number(2)),
                                static_cast<float>(c.Number(3))};
        const float d = engine::Vec3::Distance(p, want);
        std::ostringstream s;
        s << Named(c, 0) << " at (" << p.x << ", " << p.y << ", " << p.z << "), " << d << " m away";
        seen = s.str();
        return d;
    }

    // The middle of a UI object on the screen, within a radius of pixels.
    bool ExpectAt(const ScenarioCommand& c, std::string& seen) {
        const auto found = ScreenRectOf(c, seen);
        if (!found) return false;
        const engine::Rect r = *found;
        const engine::Vec2 centre = r.center();
        const engine::Vec2 want{static_cast<float>(c.Number(1)), static_cast<float>(c.Number(2))};
        const float d = (centre - want).Length();
        std::ostringstream s;
        s << Named(c, 0) << " has its middle at (" << centre.x << ", " << centre.y << "), " << d
          << " px away, and is " << r.width << " x " << r.height << " px";
        seen = s.str();
        return d <= c.Number(3);
    }

    bool Shot(const std::string& file, std::string& seen) {
        // A picture that cannot be taken does not fail the scenario, so the same script runs on a
        // machine without OpenGL. A file that cannot be written does fail it.
        if (!renderer_) {
            std::printf("shot %s skipped: %s\n", Shown(file).c_str(),
                        options_.shotsDir.empty() ? "no --shots folder" : "no OpenGL");
            return true;
        }
        const auto path = options_.shotsDir / file;
        if (!renderer_->SaveScreenshot(path))
            return (seen = "could not write " + path.string(), false);
        std::printf("Wrote %s\n", Shown(path.string()).c_str());
        return true;
    }

    // Only a reference: the options must outlive the runner, as they do in RunScenario.
    const LaunchOptions& options_;
    std::string file_;
    engine::LogCapture log_;
    // Declared before the host and so destroyed after it, because the host's renderer draws into
    // this window.
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::HeadlessHost> host_;
    // The data folders of the other machines a restart elsewhere started on.
    std::vector<std::filesystem::path> otherDataDirs_;
    // Belongs to the present host, so SetPlatform and Restart clear it before they reset host_.
    // Null means that shots are skipped.
    engine::Renderer* renderer_ = nullptr;
    std::filesystem::path ownedDataDir_;  // a temporary folder kept over restarts
    // Set by Start and not cleared by a restart, so the special treatment of leading commands
    // applies once.
    bool started_ = false;
    engine::Platform platform_ = engine::Platform::Desktop;
    float leftTrigger_ = 0, rightTrigger_ = 0;
    int touches_ = 0;
};

}  // namespace

int RunScenario(const LaunchOptions& options) {
    std::string error;
    auto script = LoadScenario(options.scriptFile, error);
    // A script with a mistake in any line stops here with its own status, before a host or a
    // window exists.
    if (!script) {
        std::fprintf(stderr, "sideslip: %s\n", engine::Printable(error).c_str());
        return kScenarioBadScript;
    }
    // Whatever stops the run, the runner's temporary data folder goes with it.
    try {
        Runner runner(options, options.scriptFile.string());
        return runner.Run(*script);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sideslip: %s: the scenario stopped: %s\n",
                     engine::Printable(options.scriptFile.string()).c_str(),
                     engine::Printable(e.what()).c_str());
        return kScenarioFailed;
    }
}
