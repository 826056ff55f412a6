#pragma once

#include <functional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace engine::uitest {

// Input written by the test, one frame at a time.
class FrameWriter : public InputSource {
public:
    std::function<void(Input&)> next;
    void Poll(Input& input, unsigned long long) override {
        if (next) next(input);
        next = nullptr;
    }
};

// An engine with a full-screen canvas at the reference resolution and an event system.
struct UiScene {
    Engine engine{{.dataDir = {}, .inMemoryPreferences = true}};
    GameObject& canvasObject = CreateUIObject(engine, "Canvas", nullptr);
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    EventSystem& events = engine.CreateObject("EventSystem").AddComponent<EventSystem>();

    UiScene() { engine.input().SetScreenSize({1920, 1080}); }

    // A rectangle with its lower-left corner at `pos` (canvas units from the parent's
    // lower-left corner).
    GameObject& Box(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        GameObject& o = CreateUIObject(engine, name, parent ? parent : &canvasObject);
        auto& rt = *o.GetComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return o;
    }
    Button& MakeButton(const std::string& name, Vec2 pos, Vec2 size = {100, 50},
                       GameObject* parent = nullptr) {
        GameObject& o = Box(name, pos, size, parent);
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }
};

}  // namespace engine::uitest
