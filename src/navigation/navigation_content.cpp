/*
 * Creates the navigation objects of the scene: the route line with its guide and road arrows, the
 * exploration count with its "?" marker, and the map pick. BuildNavigationContent wires them
 * together while the scene is built, and one street graph is shared by the guide and the
 * exploration. The parts that sit on the full map wait for FullMapPanels::Start, which adds the
 * panels, hands their texts to Exploration and MapSelection, and refreshes both.
 */
#include "navigation/navigation_content.h"

#include <memory>

#include "frontend/menu_widgets.h"
#include "frontend/ui_control_helper.h"
#include "life/traffic_network.h"
#include "map/map_content.h"
#include "map/map_line.h"
#include "map/map_pictures.h"
#include "map/map_ui.h"
#include "navigation/exploration.h"
#include "navigation/map_selection.h"
#include "navigation/road_arrows.h"
#include "navigation/route_guide.h"
#include "navigation/street_graph.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace game::navigation {
namespace w = widgets;
namespace {

// The pick's panel above the full map's description box: the place's name and what it is, and
// the button.
void BuildPickPanel(engine::Engine& e, engine::GameObject& map, MapSelection& selection) {
    auto& panel = w::Panel(e, map, "MapPickPanel", {0.5f, 0}, {0, 270}, {760, 200}, w::kPanelColor);
    engine::Text& title = w::Label(e, panel, "MapPickTitle", {0, 62}, {720, 56}, 38, "");
    title.color = w::kTitleColor;
    engine::Text& desc = w::Label(e, panel, "MapPickDescription", {0, 14}, {720, 40}, 26, "");
    engine::Button& button =
        w::Button(e, panel, "SetRouteButton", "Set route", {0, -52}, {320, 64});
    // The button may outlive the selection, so the listener holds a Ref and tests it before the
    // call.
    engine::Ref<MapSelection> self = selection;
    button.onClick.AddListener([self] {
        if (self) self->Press();
    });
    selection.panel = panel;
    selection.title = title;
    selection.description = desc;
    // The label is the button's child named "Text". If it is not found, buttonLabel stays empty
    // and MapSelection::Update skips it.
    if (engine::Transform* label = button.transform().Find("Text")) {
        label->gameObject().name = "SetRouteLabel";
        selection.buttonLabel = label->gameObject().GetComponent<engine::Text>();
    }
}

// The explored shares in the full map's upper-left corner, one line each.
std::vector<engine::Ref<engine::Text>> BuildSharesPanel(engine::Engine& e, engine::GameObject& map,
                                                        size_t lines) {
    const float rowHeight = 40;
    // 60 for heading and margins plus 40 a line. Four lines give a height of 220: the heading sits
    // at y 80 and the rows at 40, 0, -40 and -80, measured from the panel's centre.
    const float height = 60 + rowHeight * static_cast<float>(lines);
    const engine::Vec2 size{330, height};
    // Its upper-left corner just inside the map window's.
    auto& panel = w::Panel(e, map, "ExploredPanel", {0, 1}, {75 + size.x / 2, -125 - size.y / 2},
                           size, {0.02f, 0.03f, 0.05f, 0.8f});
    w::Label(e, panel, "ExploredHeading", {0, height / 2 - 30}, {300, 44}, 30, "EXPLORED").color =
        w::kTitleColor;
    static const char* const kNames[] = {"ExploredCity", "ExploredHarbour", "ExploredOldTown",
                                         "ExploredDowntown"};
    std::vector<engine::Ref<engine::Text>> texts;
    for (size_t i = 0; i < lines; ++i) {
        // The names follow the order of the shares, city first, so they must change together with
        // the district list. Lines past the fourth are numbered from their index, the fifth being
        // "Explored4".
        const std::string name = i < std::size(kNames) ? kNames[i] : "Explored" + std::to_string(i);
        const float y = height / 2 - 70 - rowHeight * static_cast<float>(i);
        engine::Text& t = w::Label(e, panel, name, {0, y}, {290, rowHeight}, 28, "");
        t.alignment = engine::TextAnchor::MiddleLeft;
        texts.emplace_back(&t);
    }
    return texts;
}

// Escape, Start and East let go of a pick before they close the map.
void LetGoBeforeBackingOut(engine::Engine& e, MapSelection& selection) {
    auto* helper = e.FindObjectOfType<UIControlHelper>(true);
    if (!helper) return;
    engine::Ref<MapSelection> self = selection;
    // The handler already installed is moved into the new one and still asked first. If it takes
    // the press, the pick stays; only otherwise is LetGo tried, and its true marks the press as
    // taken.
    auto before = std::move(helper->BackTaken);
    helper->BackTaken = [self, before] {
        if (before && before()) return true;
        return self && self->LetGo();
    };
}

// The full map's panel ("MapUI(Clone)") is made when the map manager wakes, after the scene is
// built: its panels for the pick and the shares are added on the first frame.
class FullMapPanels : public engine::Component {
public:
    engine::Ref<MapSelection> selection;
    engine::Ref<Exploration> exploration;

    void Start() override {
        Zembla::MapUI* map = Zembla::MapUI::Get();
        // Without a full map no panels are built; the selection and the exploration then run with
        // empty refs, which they check for.
        if (!map || !selection || !exploration) return;
        BuildPickPanel(engine(), map->gameObject(), *selection);
        exploration->texts =
            BuildSharesPanel(engine(), map->gameObject(), 1 + exploration->districts.size());
        // The new texts are empty until a refresh writes the captions, and the regular check would
        // do so only after the fog changed or the car moved on.
        exploration->Refresh();
        // Hides the new panel at once when nothing is picked, since MapSelection::Start may have
        // run before there was a panel to switch off.
        selection->Update();
        LetGoBeforeBackingOut(engine(), *selection);
    }
};

}  // namespace

void BuildNavigationContent(engine::Engine& e, const city::CityLayout& layout) {
    // Const and shared: the guide and the exploration read the same graph, and it lives as long as
    // either holds it.
    auto graph =
        std::make_shared<const StreetGraph>(BuildStreetGraph(life::BuildTrafficNetwork(layout)));

    auto& routeObject = e.CreateObject("Route");
    auto& line = routeObject.AddComponent<Zembla::MapLine>();
    auto& guide = routeObject.AddComponent<RouteGuide>();
    guide.graph = graph;
    guide.line = line;
    routeObject.AddComponent<RoadArrows>().route = guide;

    auto& exploration = e.CreateObject("Exploration").AddComponent<Exploration>();
    exploration.graph = graph;
    exploration.districts = city::Districts();
    auto& marker = e.CreateObject("MapMarker-Unexplored");
    // An ordinary icon as far as MapSelection::Pick is concerned, so the player can pick it and
    // set a route there. Exploration::Refresh moves it and switches it off.
    AddMapIcon(marker.transform(), "Unexplored",
               MakeBadgePicture(MapSymbol::Question, {0.45f, 0.3f, 0.75f, 1}),
               "Nearest unexplored street", "drive there to lift the fog",
               Zembla::MapIconType::Important)
        .scale = 0.8f;
    exploration.marker = marker;

    auto& selectionObject = e.CreateObject("MapSelection");
    auto& selection = selectionObject.AddComponent<MapSelection>();
    selection.route = guide;
    // Only refs are handed over here, because the map panel these parts belong on does not exist
    // yet.
    auto& panels = selectionObject.AddComponent<FullMapPanels>();
    panels.selection = selection;
    panels.exploration = exploration;
}

}  // namespace game::navigation
