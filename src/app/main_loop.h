#pragma once

#include <functional>

// Runs `frame` until it returns false. On the desktop that is a plain loop and the call returns
// then. In the browser each call is one of the page's animation frames: the call hands the loop
// to the browser and never returns, so whatever `frame` uses must live on the heap (`frame`
// owns it), and `onEnd` runs when the loop stops.
void RunFrames(std::function<bool()> frame, std::function<void()> onEnd = {});
