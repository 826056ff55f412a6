#include "app/browser_page.h"

#include <sstream>
#include <string>
#include <string_view>

#include "app/game_queries.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
engine::Engine* shownGame = nullptr;
}  // namespace

void TellPageTheBenchEnded([[maybe_unused]] double medianMs, [[maybe_unused]] double p99Ms) {
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            Module.benchP99Ms = $1;
            Module.benchMedianMs = $0;
        },
        medianMs, p99Ms);
#endif
}

void ShowGameToPage(engine::Engine* engine) {
    shownGame = engine;
}

#ifdef __EMSCRIPTEN__
namespace {

// What the browser tests ask of the running game, as one line of text:
//   pref KEY        the stored value with its type, or "(absent)"
//   active NAME     "yes" or "no": an active object of that name exists
//   text NAME       the text the object shows
//   position NAME   "x y z" of the object
//   place NAME      where the UI object sits on the page: "x y", each 0..1 from the top left
// An empty answer: no game, or no such object.
std::string Answer(std::string_view what, const std::string& name) {
    if (!shownGame) return {};
    engine::Engine& e = *shownGame;
    if (what == "pref") {
        auto v = e.prefs().GetValue(name);
        return v ? DescribeStoredValue(*v) : "(absent)";
    }
    if (what == "active") return e.Find(name) ? "yes" : "no";
    engine::GameObject* o = e.Find(name);
    if (!o) return {};
    std::ostringstream out;
    if (what == "text") return TextOf(*o).value_or("");
    if (what == "position") {
        const engine::Vec3 p = o->transform().position();
        out << p.x << ' ' << p.y << ' ' << p.z;
    } else if (what == "place") {
        auto* rect = o->GetComponent<engine::RectTransform>();
        const engine::Vec2 screen = e.input().screenSize();
        if (!rect || screen.x <= 0 || screen.y <= 0) return {};
        const engine::Vec2 c = rect->ScreenRect(screen).center();
        out << c.x / screen.x << ' ' << 1.0f - c.y / screen.y;
    }
    return out.str();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* sideslip_page_query(const char* what,
                                                                const char* name) {
    static std::string answer;
    answer = Answer(what ? what : "", name ? name : "");
    return answer.c_str();
}
#endif

bool PageOnADesktop() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return window.matchMedia('(pointer: coarse)').matches ? 0 : 1; }) != 0;
#else
    return false;
#endif
}

// The page (web/page.js) sets these hooks on the module object; a page without them is fine.
void TellPageTheGameEnded() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.onGameEnded) Module.onGameEnded();
    });
#endif
}

void TellPageTheTitleIsUp() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.onTitleUp) Module.onTitleUp();
    });
#endif
}

void TellPageTheScenarioEnded([[maybe_unused]] int exitStatus) {
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            Module.scenarioExitStatus = $0;
            if (Module.onScenarioEnded) Module.onScenarioEnded($0);
        },
        exitStatus);
#endif
}
