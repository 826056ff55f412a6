/*
 * Lets a scenario check and print the state of the map, the explored areas and the route. The
 * Expect functions compare what they find with `want` and describe it in `seen`, on success as
 * well as on failure, so that a report can quote it. MapIconOnScreen builds on ExpectMapIcon, and
 * both reach the viewer through OpenFullMap, which demands a fully visible map.
 */
#include "app/scenario_map.h"

#include <cstdio>
#include <sstream>

#include "map/map_icon.h"
#include "map/map_manager.h"
#include "map/map_renderer.h"
#include "map/map_scene_data.h"
#include "map/map_tool.h"
#include "map/map_ui.h"
#include "map/map_viewer.h"
#include "navigation/exploration.h"
#include "navigation/route_guide.h"

namespace scenario_map {
namespace {

Zembla::MapViewer* OpenFullMap(std::string& seen) {
    Zembla::MapUI* map = Zembla::MapUI::Get();
    if (!map || !map->IsFullyVisible()) {
        seen = "the full map is not open";
        return nullptr;
    }
    return map->GetViewer();
}

}  // namespace

bool ExpectRevealed(engine::Engine&, float x, float z, bool want, std::string& seen) {
    Zembla::MapManager* manager = Zembla::MapManager::Get();
    // The comma expression fills `seen` and yields false in one statement.
    if (!manager) return (seen = "there is no map", false);
    const bool revealed = manager->IsRevealed({x, 0, z});
    std::ostringstream s;
    s << "the fog is " << (revealed ? "lifted" : "still there") << " at " << x << ", " << z << " ("
      << manager->GetMapSceneData()->fog_reveal.size() << " points lifted)";
    seen = s.str();
    // Passes when the state is the wanted one, so the same check also serves to expect fog that is
    // still there.
    return revealed == want;
}

// A closed map or an unknown id fails even when `want` is false: "not shown" has to be seen on an
// open map, and a mistyped id must not pass as a hidden icon.
bool ExpectMapIcon(engine::Engine&, const std::string& id, bool want, std::string& seen) {
    Zembla::MapViewer* viewer = OpenFullMap(seen);
    if (!viewer) return false;
    Zembla::MapIcon* icon = Zembla::MapIcon::Get(id);
    if (!icon) return (seen = "no map icon " + id, false);
    const Zembla::MapRenderer* renderer = viewer->GetMapRenderer();
    // Both must hold: the renderer draws this icon, and its position lies inside the part of the
    // map now in view.
    const bool shown =
        renderer && renderer->ShowsIcon(*icon) && viewer->IsInsideView(icon->GetMapPos(), 0);
    seen = id + (shown ? " is shown" : " is not shown") + " on the full map";
    return shown == want;
}

std::optional<engine::Vec2> MapIconOnScreen(engine::Engine& e, const std::string& id,
                                            std::string& seen) {
    // Success here proves that the map is open and the icon exists, so the next line can use both
    // pointers without testing them again.
    if (!ExpectMapIcon(e, id, true, seen)) return std::nullopt;
    return OpenFullMap(seen)->MapToScreenPos(Zembla::MapIcon::Get(id)->GetMapPos());
}

// No value means that no route is active, and `plans` is then left untouched. An empty list means
// a route with no points left beyond the car.
std::optional<std::vector<engine::Vec3>> RouteAhead(engine::Engine& e, unsigned long long& plans) {
    auto* guide = e.FindObjectOfType<game::navigation::RouteGuide>();
    if (!guide || !guide->active()) return std::nullopt;
    plans = guide->plans();
    std::vector<engine::Vec3> way = guide->Ahead();
    if (!way.empty()) way.erase(way.begin());  // the car's own point
    return way;
}

// Each part prints only if its object exists, so a missing line means there is no such object or,
// for the full map, that it is not visible.
void PrintMap(engine::Engine& e) {
    if (Zembla::MapManager* m = Zembla::MapManager::Get())
        std::printf("map: %zu fog points lifted\n", m->GetMapSceneData()->fog_reveal.size());
    if (Zembla::MapUI* map = Zembla::MapUI::Get(); map && map->IsVisible()) {
        const Zembla::MapViewer& v = *map->GetViewer();
        std::printf("full map: centre %.3f, %.3f, magnification %.2f, window %.0f x %.0f\n",
                    v.GetCurrentPos().x, v.GetCurrentPos().y, v.GetMagnification(),
                    v.GetPanelSize().x, v.GetPanelSize().y);
    }
    if (auto* x = e.FindObjectOfType<game::navigation::Exploration>()) {
        // Brought up to date before the shares are read.
        x->Refresh();
        std::string line = "explored:";
        for (const auto& share : x->shares())
            line += " " + game::navigation::Exploration::Caption(share) + ",";
        // Each share adds a trailing comma; the last one is cut off, so "explored: A, B," becomes
        // "explored: A, B".
        line.pop_back();
        std::printf("%s\n", line.c_str());
    }
    if (auto* guide = e.FindObjectOfType<game::navigation::RouteGuide>()) {
        // An inactive guide still prints a line, which tells "no route set" apart from "no guide
        // in the scene".
        if (!guide->active()) {
            std::printf("route: none\n");
        } else {
            std::printf("route: to %s, %zu turns ahead, planned %llu times, last in %.3f ms\n",
                        guide->targetTitle().c_str(), guide->Ahead().size(),
                        static_cast<unsigned long long>(guide->plans()),
                        guide->lastPlanMilliseconds());
        }
    }
}

}  // namespace scenario_map
