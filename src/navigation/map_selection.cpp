/*
 * Keeps track of the icon picked on the full map, rings it and fills the panel that offers a route
 * to it. Map clicks go through OnMapClick to Pick or, on the icon already picked, to Press, which
 * hands the target to the route guide. Every change ends in Update, which also runs each frame and
 * brings panel and button label in line with the pick and the route.
 */
#include "navigation/map_selection.h"

#include "map/map_icon.h"
#include "map/map_pictures.h"
#include "map/map_renderer.h"
#include "map/map_ui.h"
#include "map/map_viewer.h"
#include "navigation/route_guide.h"
#include "platform/engine/engine.h"
#include "platform/graphics/texture.h"
#include "platform/ui/text.h"

namespace game::navigation {
namespace {

constexpr const char* kRingId = "MapPick";

// The icons the map views show change their list only every half second; a pick shows at once.
void RefreshViews() {
    for (Zembla::MapViewer* v :
         {Zembla::MapUI::Get() ? Zembla::MapUI::Get()->GetViewer() : nullptr,
          Zembla::Minimap::Get() ? Zembla::Minimap::Get()->GetViewer() : nullptr})
        if (v && v->GetMapRenderer()) v->GetMapRenderer()->RefreshActiveIcons();
}

}  // namespace

void MapSelection::Start() {
    // The callback holds a Ref rather than a bare pointer, so it can test that this component
    // still exists.
    engine::Ref<MapSelection> self(this);
    if (Zembla::MapUI* map = Zembla::MapUI::Get())
        map->onClick = [self](engine::Vec2) {
            if (self) self->OnMapClick();
        };
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

Zembla::MapIcon* MapSelection::picked() const {
    return picked_.get();
}

void MapSelection::OnMapClick() {
    Zembla::MapUI* map = Zembla::MapUI::Get();
    Zembla::MapIcon* icon = map && map->GetViewer() ? map->GetViewer()->GetHoverIcon() : nullptr;
    if (icon && icon == picked_.get())
        Press();
    else
        Pick(icon);
}

void MapSelection::Pick(Zembla::MapIcon* icon) {
    // A refused icon is treated like open map: the earlier pick is let go.
    if (icon && (icon->type == Zembla::MapIconType::Player || icon->id == kRingId)) icon = nullptr;
    // The old ring goes before a new one is made, so there is never more than one.
    if (Zembla::MapIcon* ring = ring_.get()) engine().Destroy(&ring->gameObject());
    ring_.reset();
    picked_ = icon;
    if (icon) {
        // Made on the first pick and reused for later ones.
        if (!ring_picture_) ring_picture_ = MakeSelectionRingPicture();
        Zembla::MapIcon& ring = Zembla::MapIcon::Create(
            engine(), kRingId, ring_picture_, icon->transform(), Zembla::MapIconType::Important);
        ring.scale = 1.6f;
        ring.priority = 90;
        ring_ = ring;
    }
    RefreshViews();
    Update();
}

bool MapSelection::RouteLeadsToPick() const {
    const RouteGuide* r = route.get();
    // A route to some other icon does not count, so Press then replaces it instead of clearing it.
    return r && r->active() && picked_ && r->target() == picked_.get();
}

void MapSelection::Press() {
    Zembla::MapIcon* icon = picked_.get();
    RouteGuide* r = route.get();
    if (!icon || !r) return;
    if (RouteLeadsToPick())
        r->Clear();
    else
        r->SetTarget(*icon);
    Update();
}

bool MapSelection::LetGo() {
    if (!picked_) return false;
    Pick(nullptr);
    return true;
}

void MapSelection::Update() {
    Zembla::MapIcon* icon = picked_.get();
    // Switches the panel only on a change, as this runs every frame.
    if (engine::GameObject* p = panel.get(); p && p->activeSelf() != (icon != nullptr))
        p->SetActive(icon != nullptr);
    if (!icon) return;
    if (engine::Text* t = title.get()) t->text = icon->title.empty() ? icon->id : icon->title;
    if (engine::Text* t = description.get()) t->text = icon->desc;
    if (engine::Text* t = buttonLabel.get())
        t->text = RouteLeadsToPick() ? "Clear route" : "Set route";
}

}  // namespace game::navigation
