#include "map/map_panels.h"

#include <algorithm>

#include "frontend/map_buttons.h"
#include "map/fog_renderer.h"
#include "map/map_content.h"
#include "map/map_manager.h"
#include "map/map_pictures.h"
#include "map/map_renderer.h"
#include "map/map_ui.h"
#include "map/map_viewer.h"
#include "map/ui_panel.h"
#include "platform/graphics/material.h"
#include "platform/ui/ui.h"

namespace game {
namespace {

engine::RectTransform& Rect(engine::GameObject& o) {
    return *o.GetComponent<engine::RectTransform>();
}

engine::RectTransform& Place(engine::GameObject& o, engine::Vec2 anchor, engine::Vec2 size,
                             engine::Vec2 pos) {
    auto& rt = Rect(o);
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(pos);
    return rt;
}

engine::Text& AddText(engine::GameObject& o, const std::string& text, int size) {
    auto& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    return t;
}

// The window onto the map: the viewer clips the map renderer's picture to its own rectangle. A
// view that can turn holds the picture in a rectangle that spins about the window's centre.
Zembla::MapViewer& BuildView(engine::Engine& e, engine::GameObject& parent, int32_t map_size,
                             int32_t fog_size, bool turns = false) {
    auto& window = engine::CreateUIObject(e, "MapViewer", &parent);
    Rect(window).StretchToParent();
    window.AddComponent<engine::RectMask2D>();
    auto& viewer = window.AddComponent<Zembla::MapViewer>();
    engine::GameObject* holder = &window;
    if (turns) {
        holder = &engine::CreateUIObject(e, "MapSpin", &window);
        Rect(*holder).StretchToParent();
        viewer.spin = Rect(*holder);
    }

    auto& render = engine::CreateUIObject(e, "MapRender", holder);
    auto& raw = render.AddComponent<engine::RawImage>();
    raw.raycastTarget = false;
    auto& fog = render.AddComponent<Zembla::FogRenderer>();
    fog.render_texture_size = fog_size;
    // The fog covers the whole zone whatever the view, so panning and zooming never repaint it
    // and driving only adds the new holes. It is soft enough to be magnified to street level.
    fog.multi_resolution = false;
    fog.bg_material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, "MapFogBg");
    fog.fog_material = std::make_shared<engine::Material>(engine::ShaderKind::SoftHole, "MapFog");
    // Clear inside, with a rim over the outer 40 % of the radius.
    fog.fog_material->SetFloat("_Softness", 0.4f);
    fog.fog_color = {0.07f, 0.08f, 0.11f, 1};
    auto& map = render.AddComponent<Zembla::MapRenderer>();
    map.render_texture_size = map_size;
    map.material = std::make_shared<engine::Material>(engine::ShaderKind::UI, "MapPicture");
    return viewer;
}

// Magnifications of the map views (1 shows the whole city's height).
constexpr float kFullMapOpening = 2.5f;
constexpr float kMinimapMagnification = 3.0f;

float ZoomFor(float magnification) {
    return Zembla::MapViewer::ZoomForMagnification(magnification, CityMapSettings()->zoom_max);
}

}  // namespace

MapViewSizes MapViewSizesFor(int quality_level) {
    if (quality_level <= 1) return {768, 512, 256, 256, 1024};
    if (quality_level <= 3) return {1024, 768, 384, 384, 1536};
    return {1536, 1024, 512, 512, 2048};
}

engine::Template MakeEventSystemTemplate() {
    return {"EventSystem",
            [](engine::GameObject& root) { root.AddComponent<engine::EventSystem>(); }};
}

engine::Template MakeMapUiTemplate(const MapViewSizes& sizes) {
    return {"MapUI", [sizes](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                root.AddComponent<engine::RectTransform>();
                auto& canvas = root.AddComponent<engine::Canvas>();
                canvas.sortingOrder = 50;
                root.AddComponent<engine::CanvasGroup>();

                auto& backdrop = engine::CreateUIObject(e, "Backdrop", &root);
                Rect(backdrop).StretchToParent();
                // Opaque: while the map covers the screen the world behind it is not drawn.
                backdrop.AddComponent<engine::Image>().color = {0.02f, 0.02f, 0.03f, 1};

                auto& frame = engine::CreateUIObject(e, "MapFrame", &root);
                auto& frt = Rect(frame);
                frt.StretchToParent();
                frt.SetOffsetMin({60, 60});
                frt.SetOffsetMax({-60, -110});
                Zembla::MapViewer& viewer = BuildView(e, frame, sizes.full_map, sizes.full_fog);

                auto& cross = engine::CreateUIObject(e, "Cursor", &frame);
                Place(cross, {0.5f, 0.5f}, {48, 48}, {0, 0});
                auto& crossImage = cross.AddComponent<engine::Image>();
                crossImage.texture = MakeCrosshairPicture();
                crossImage.raycastTarget = false;
                viewer.cursor = crossImage;

                auto& box = engine::CreateUIObject(e, "DescriptionBox", &root);
                Place(box, {0.5f, 0}, {900, 70}, {0, 80});
                box.AddComponent<engine::Image>().color = {0, 0, 0, 0.75f};
                auto& boxPanel = box.AddComponent<Zembla::UIPanel>();
                auto& label = engine::CreateUIObject(e, "Description", &box);
                Rect(label).StretchToParent();
                viewer.description = AddText(label, "", 36);
                viewer.desc_box = boxPanel;

                auto& title = engine::CreateUIObject(e, "Title", &root);
                Place(title, {0.5f, 1}, {800, 80}, {0, -15});
                AddText(title, "MAP", 54).bold = true;

                auto& close = engine::CreateUIObject(e, "Close", &root);
                Place(close, {1, 1}, {200, 70}, {-40, -20});
                close.AddComponent<engine::Image>().color = {0.85f, 0.25f, 0.2f, 1};
                // Closing brings the pause menu back when the map was opened from it.
                engine::Ref<game::MapExit> exit = close.AddComponent<game::MapExit>();
                close.AddComponent<engine::Button>().onClick.AddListener([exit] {
                    if (Zembla::MapManager* m = Zembla::MapManager::Get()) m->CloseMap();
                    if (exit) exit->CloseMap();
                });
                auto& closeText = engine::CreateUIObject(e, "Text", &close);
                Rect(closeText).StretchToParent();
                AddText(closeText, "Close", 36);

                // Opens on a few blocks round the car: about 160 m from top to bottom.
                root.AddComponent<Zembla::MapUI>().map_zoom = ZoomFor(kFullMapOpening);
            }};
}

engine::GameObject& BuildMinimap(engine::Engine& e, const MapViewSizes& sizes) {
    auto& canvasObject = engine::CreateUIObject(e, "MinimapCanvas", nullptr);
    canvasObject.AddComponent<engine::Canvas>().sortingOrder = 5;

    auto& panel = engine::CreateUIObject(e, "Minimap", &canvasObject);
    Place(panel, {1, 1}, {340, 340}, {-24, -24});
    panel.AddComponent<engine::Image>().color = {1, 1, 1, 0.9f};  // the rim, and the tap area
    panel.AddComponent<engine::CanvasGroup>();
    auto& inner = engine::CreateUIObject(e, "MinimapWindow", &panel);
    auto& irt = Rect(inner);
    irt.StretchToParent();
    irt.SetOffsetMin({6, 6});
    irt.SetOffsetMax({-6, -6});
    Zembla::MapViewer& viewer = BuildView(e, inner, sizes.mini_map, sizes.mini_fog, true);
    viewer.locked = true;
    // Badges a little smaller than on the full map: the minimap is a small window.
    viewer.GetComponentInChildren<Zembla::MapRenderer>()->icon_scale = 0.55f;
    auto& minimap = panel.AddComponent<Zembla::Minimap>();
    // The streets round the car: about 130 m across.
    minimap.map_zoom = ZoomFor(kMinimapMagnification);
    engine::Ref<Zembla::Minimap> ref(minimap);
    panel.AddComponent<engine::Button>().onClick.AddListener([ref] {
        if (ref) ref->OnClickMap();
    });
    return panel;
}

}  // namespace game
