#pragma once

#include "platform/engine/application.h"

// On the browser's page the player reaches no data folder: a file the game gives them becomes a
// download, and one it asks for comes from the page's file picker. Does nothing off the browser.
void HandFilesThroughPage(engine::Application& app);
