#include "app/browser_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
