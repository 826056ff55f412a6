#pragma once

// What the game tells the page it runs in, when it runs in a browser; nothing on the desktop.
constexpr bool RunsInBrowser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

// The game has stopped (the player quit): the page says so in place of the canvas.
void TellPageTheGameEnded();
// The title is on screen and ready for its first key (the page's load time ends here).
void TellPageTheTitleIsUp();
