/*
 * Builds the start zones of the drift races from the event table: a trigger sphere with the race
 * component on it, a beacon, and a hidden course of cones and barriers. BuildRaces creates these
 * parts row by row, links them to the race, wires it to the scene and returns the zones. The pizza
 * row is left out because BuildPizzaMission builds that event.
 */
#include <cmath>
#include <string>

#include "events/drift_race.h"
#include "events/event_props.h"
#include "events/event_scene.h"
#include "platform/physics/collider.h"

namespace game::events {
namespace {

constexpr float kStartZoneRadius = 9;
// Twice the start radius around the same centre, so a car driving off leaves the start zone well
// before this one.
constexpr float kExitZoneRadius = 18;

// The race component of the row's slot, from its line in race_list.h.
DriftRace& AddRace(engine::GameObject& zone, EventSlot slot) {
// Turns a row of the list into one test; row 3 becomes a check for EventSlot::Race03 that adds
// Race03Trigger. A new row therefore needs no edit here, and a slot without a row falls through to
// Race01Trigger.
#define SIDESLIP_ADD_RACE(n, nn, Class, ...) \
    if (slot == EventSlot::Race##nn) return zone.AddComponent<Class>();
    SIDESLIP_DRIFT_RACES(SIDESLIP_ADD_RACE)
#undef SIDESLIP_ADD_RACE
    return zone.AddComponent<Race01Trigger>();
}

// A ring of cones to drift around a little ahead of the start line, and barriers around the
// plaza with wide gaps between them, so the car is never boxed in.
engine::GameObject& BuildCourse(engine::Engine& e, const EventRow& race, const PropPaints& paints) {
    engine::GameObject& course = e.CreateObject(std::string(race.panelOwner) + "Course");
    engine::Vec3 start = race.start;
    // The start height is that of the car; the props stand at height 0.
    start.y = 0;
    const float yaw = race.heading * engine::kDeg2Rad;
    // Heading 0 gives +z and heading 90 gives +x.
    const engine::Vec3 ahead{std::sin(yaw), 0, std::cos(yaw)};
    const engine::Vec3 pivot = start + ahead * 15.0f;
    for (int k = 0; k < 12; ++k) {
        // Twelve cones at 30 degree steps, 6 units from a pivot 15 ahead, so the ring spans about
        // 9 to 21 units from the start and stays inside the barriers at 24.
        float a = static_cast<float>(k) * engine::kPi / 6.0f;
        BuildCone(e, course, paints, pivot + engine::Vec3{std::cos(a) * 6, 0, std::sin(a) * 6});
    }
    for (int k = 0; k < 8; ++k) {
        // The half step puts barriers at 22.5, 67.5 degrees and so on, which leaves headings 0, 90
        // and 180 pointing into a gap.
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
    for (const EventRow& row : EventTable()) {
        if (row.slot == EventSlot::PizzaBoi) continue;
        engine::GameObject& zone = e.CreateObject(row.zone);
        zone.transform().SetPosition(row.start);
        auto& volume = zone.AddComponent<engine::SphereCollider>();
        volume.SetRadius(kStartZoneRadius);
        volume.SetIsTrigger(true);
        DriftRace& race = AddRace(zone, row.slot);
        race.raceStartColl = &volume;
        race.raceicon = &BuildBeacon(e, zone, row.beacon, {1.0f, 0.55f, 0.1f, 1}, row.beaconLabel);
        race.racecourse = &BuildCourse(e, row, paints);
        // The returned start button is kept for the exit zone of Race01 below.
        engine::Button& start = WireEvent(race, scene);
        zones.push_back(&zone);
        if (row.slot == EventSlot::Race01) {
            engine::GameObject& wide = e.CreateObject("Race01Exit");
            wide.transform().SetPosition(row.start);
            auto& outer = wide.AddComponent<engine::SphereCollider>();
            outer.SetRadius(kExitZoneRadius);
            outer.SetIsTrigger(true);
            wide.AddComponent<Race01ExitTrigger>().playButton = &start.gameObject();
        }
    }
    return zones;
}

}  // namespace game::events
