#pragma once

#include "platform/engine/engine.h"

namespace testsupport {

// Engine options for a test that needs no files: the store lives in memory and the data folder
// points nowhere, so nothing a test does touches the disk.
inline engine::EngineOptions InMemoryOptions() {
    engine::EngineOptions o;
    o.inMemoryPreferences = true;
    o.dataDir = "/nonexistent-sideslip-test-dir";
    return o;
}

}  // namespace testsupport
