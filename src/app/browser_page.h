#pragma once

namespace engine {
class Engine;
}

// What the game tells the page it runs in, when it runs in a browser; nothing on the desktop.
constexpr bool RunsInBrowser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

// Whether the page is seen on a desktop rather than a phone or tablet (whose main pointer is a
// finger); false outside a browser.
bool PageOnADesktop();
// The game has stopped (the player quit): the page says so in place of the canvas.
void TellPageTheGameEnded();
// A scenario (?script=NAME) finished with this exit status (0 passed, 1 failed, 2 bad script).
void TellPageTheScenarioEnded(int exitStatus);
// The frame benchmark (?bench=N) finished: its median and 99th percentile frame in ms.
void TellPageTheBenchEnded(double medianMs, double p99Ms);
// The title is on screen and ready for its first key (the page's load time ends here).
void TellPageTheTitleIsUp();

// The running game the page's test hook reads (Module.query in web/page.js), or nullptr.
void ShowGameToPage(engine::Engine* engine);
