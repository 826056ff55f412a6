/*
 * Calls a frame function until it returns false, then the end callback if there is one.
 */
#include "app/main_loop.h"

#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> onEnd;
};

#ifdef __EMSCRIPTEN__
void BrowserFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    // onEnd is stored inside the loop object, so it has to run before the delete.
    if (loop->onEnd) loop->onEnd();
    delete loop;
}
#endif

}  // namespace

void RunFrames(std::function<bool()> frame, std::function<void()> onEnd) {
    // On the heap because BrowserFrame still needs it later: release() hands it over, and
    // BrowserFrame deletes it.
    auto loop = std::make_unique<Loop>(Loop{std::move(frame), std::move(onEnd)});
#ifdef __EMSCRIPTEN__
    // 0: at the browser's display rate (requestAnimationFrame), which also rests a hidden tab.
    emscripten_set_main_loop_arg(BrowserFrame, loop.release(), 0, 1);
#else
    while (loop->frame()) {
    }
    if (loop->onEnd) loop->onEnd();
#endif
}
