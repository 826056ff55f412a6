#pragma once

#include <vector>

#include "platform/engine/engine_module.h"

namespace engine {

class Canvas;
class Engine;
class EventSystem;
class Selectable;
class TextMesh;

// The UI widgets of one engine that currently take part (live: enabled on an active object), in
// the order they became live. Widgets add and remove themselves; the renderer and the event
// system read the lists.
class UiModule : public EngineModule {
public:
    // The engine's UI module, installed on first use. Always reach it through here: a second
    // AddModule<UiModule> would replace the one the widgets are registered with.
    static UiModule& Of(Engine& engine);
    // The module if it is installed, without installing it.
    static UiModule* Find(const Engine& engine);

    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const std::vector<Selectable*>& selectables() const { return selectables_; }
    const std::vector<EventSystem*>& eventSystems() const { return eventSystems_; }
    const std::vector<TextMesh*>& textMeshes() const { return textMeshes_; }

    // The live root canvases (those with no canvas above them) from the bottom to the top of
    // the screen: camera canvases under overlay canvases, then by sortingOrder; canvases with
    // the same order keep the order in which they became live.
    std::vector<Canvas*> RootCanvasesInDrawOrder() const;

    // --- Used by the widgets as they become live or dormant. ---
    void Add(Canvas& c) { Insert(canvases_, &c); }
    void Remove(Canvas& c) { Erase(canvases_, &c); }
    void Add(Selectable& s) { Insert(selectables_, &s); }
    void Remove(Selectable& s) { Erase(selectables_, &s); }
    void Add(EventSystem& e) { Insert(eventSystems_, &e); }
    void Remove(EventSystem& e) { Erase(eventSystems_, &e); }
    void Add(TextMesh& t) { Insert(textMeshes_, &t); }
    void Remove(TextMesh& t) { Erase(textMeshes_, &t); }

private:
    template <class T>
    static void Insert(std::vector<T*>& list, T* item) {
        for (T* existing : list)
            if (existing == item) return;
        list.push_back(item);
    }
    template <class T>
    static void Erase(std::vector<T*>& list, T* item) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == item) {
                list.erase(it);
                return;
            }
    }

    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::vector<EventSystem*> eventSystems_;
    std::vector<TextMesh*> textMeshes_;
};

}  // namespace engine
