#include "platform/ui/graphic.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_module.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return RootCanvasOf(gameObject());
}

float Graphic::GroupAlpha() const {
    return CanvasGroup::Resolve(gameObject()).alpha;
}

Color Graphic::DrawColor() const {
    Color c = color;
    // The widget whose look this graphic shows: one that names it as its target, or else one
    // on the same object that names no target and of which it is the first graphic.
    const Selectable* tinter = nullptr;
    if (const UiModule* ui = UiModule::Find(engine())) {
        for (const Selectable* s : ui->selectables())
            if (s->targetGraphic.get() == this) {
                tinter = s;
                break;
            }
    }
    if (!tinter) {
        const Graphic* first = nullptr;
        for (const auto& comp : gameObject().components()) {
            if (comp->IsDestroyed()) continue;
            if (!first) first = dynamic_cast<const Graphic*>(comp.get());
            const auto* s = dynamic_cast<const Selectable*>(comp.get());
            if (s && !s->targetGraphic && s->isActiveAndEnabled()) tinter = s;
        }
        if (first != this) tinter = nullptr;
    }
    if (tinter) c = MultiplyColors(c, tinter->CurrentTint());
    c.a *= GroupAlpha();
    return c;
}

}  // namespace engine
