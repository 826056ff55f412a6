/*
 * Builds the six drift races. For each one BuildRaces creates a start zone with the matching race
 * component, a beacon, a course of cones and barriers, a start button and an end panel, and then
 * joins them through WireEvent. Positions and headings come from RaceDataFor, and the two-digit
 * race number ties the object names together. Race 1 also gets a wider exit zone. The returned
 * list holds the start zones alone, in race order.
 */
#include <cmath>
#include <string>

#include "events/drift_race.h"
#include "platform/physics/collider.h"
#include "world/event_props.h"
#include "world/event_wiring.h"

namespace game::world {
namespace {

constexpr float kStartZoneRadius = 9;
constexpr float kExitZoneRadius = 18;

// Pads to two places: 3 becomes "03", while 12 stays "12".
std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Each race has its own component type, handed back as the common base so that the caller can
// treat them alike. Any number outside 1 to 5 gives the sixth race.
DriftRace& AddRace(engine::GameObject& zone, int n) {
    switch (n) {
        case 1:
            return zone.AddComponent<Race01Trigger>();
        case 2:
            return zone.AddComponent<Race02Trigger>();
        case 3:
            return zone.AddComponent<Race03Trigger>();
        case 4:
            return zone.AddComponent<Race04Trigger>();
        case 5:
            return zone.AddComponent<Race05Trigger>();
        default:
            return zone.AddComponent<Race06Trigger>();
    }
}

// A ring of cones to drift around a little ahead of the start line, and barriers around the
// plaza with wide gaps between them, so the car is never boxed in.
engine::GameObject& BuildCourse(engine::Engine& e, const RaceData& race, const std::string& name,
                                const PropPaints& paints) {
    engine::GameObject& course = e.CreateObject(name);
    engine::Vec3 start = race.startPosition;
    start.y = 0;
    const float yaw = race.headingDegrees * engine::kDeg2Rad;
    // Heading 0 looks along +z and heading 90 along +x.
    const engine::Vec3 ahead{std::sin(yaw), 0, std::cos(yaw)};
    const engine::Vec3 pivot = start + ahead * 15.0f;
    for (int k = 0; k < 12; ++k) {
        // Twelve cones stand 30 degrees apart on a circle of radius 6, about 3.1 from one to the
        // next. The ring begins 15 - 6 = 9 ahead of the start and ends at 21, inside the barriers'
        // circle of 24.
        float a = static_cast<float>(k) * engine::kPi / 6.0f;
        BuildCone(e, course, paints, pivot + engine::Vec3{std::cos(a) * 6, 0, std::sin(a) * 6});
    }
    for (int k = 0; k < 8; ++k) {
        // The half step puts the barriers at 22.5, 67.5 degrees and so on. Sine goes to x and
        // cosine to z, so the same angle also serves as the barrier's heading.
        float a = (static_cast<float>(k) + 0.5f) * engine::kPi / 4.0f;
        engine::Vec3 at = start + engine::Vec3{std::sin(a) * 24, 0, std::cos(a) * 24};
        BuildBarrier(e, course, paints, at, a * engine::kRad2Deg, 7);
    }
    course.SetActive(false);
    return course;
}

}  // namespace

std::vector<engine::GameObject*> BuildRaces(engine::Engine& e, EventScene& scene) {
    std::vector<engine::GameObject*> zones;
    const PropPaints paints = PropPaints::Make();
    // The range must match the types that AddRace knows; a seventh pass would create a second
    // Race06Trigger.
    for (int n = 1; n <= 6; ++n) {
        const RaceData& data = RaceDataFor(n);
        const std::string nn = TwoDigits(n);
        engine::GameObject& zone = e.CreateObject("Race" + nn + "Trigger");
        zone.transform().SetPosition(data.startPosition);
        auto& volume = zone.AddComponent<engine::SphereCollider>();
        volume.SetRadius(kStartZoneRadius);
        volume.SetIsTrigger(true);
        DriftRace& race = AddRace(zone, n);
        race.raceStartColl = &volume;
        race.raceicon = &BuildBeacon(e, zone, "Race" + nn + "Icon", {1.0f, 0.55f, 0.1f, 1},
                                     "RACE " + std::to_string(n));
        race.racecourse = &BuildCourse(e, data, "Race" + nn + "Course", paints);
        engine::Button& start = BuildStartButton(e, scene.hud, "raceStart" + nn + "Button",
                                                 "START RACE " + std::to_string(n));
        EndPanel panel = BuildEndPanel(e, scene.hud, "Race" + nn, "RACE " + std::to_string(n),
                                       "raceStart" + nn + "ResumeButton");
        WireEvent(race, scene, panel, start);
        zones.push_back(&zone);
        if (n == 1) {
            // This zone shares the start zone's centre but has twice its radius, 18 against 9. It
            // is an object of its own and is not added to the returned list.
            engine::GameObject& wide = e.CreateObject("Race01Exit");
            wide.transform().SetPosition(data.startPosition);
            auto& outer = wide.AddComponent<engine::SphereCollider>();
            outer.SetRadius(kExitZoneRadius);
            outer.SetIsTrigger(true);
            wide.AddComponent<Race01ExitTrigger>().playButton = &start.gameObject();
        }
    }
    return zones;
}

}  // namespace game::world
