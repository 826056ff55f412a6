/*
 * Gives each map test its own data folder and engine, and takes both away afterwards. SetUp makes
 * the folder, starts an engine on it, clears the static map state and only then attaches the
 * runtime. Tests reach the folder through the path helpers and compare its files byte by byte.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "map/map_runtime.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "temp_folder.h"

namespace map_test {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty vector, the same as an empty file.
inline std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A fresh data folder and engine per test, attached to the map runtime, with every piece of
// static map state back at program start before and after.
class MapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::MakeTempFolder("sideslip-map");
        engine::SetLogEcho(false);
        engine_ = std::make_unique<engine::Engine>(
            engine::EngineOptions{.dataDir = dir_, .inMemoryPreferences = true});
        Zembla::ResetMapStatics();
        Zembla::MapRuntime::Attach(*engine_);
    }
    void TearDown() override {
        // The statics are cleared while the engine still exists, so none of them outlives it.
        Zembla::ResetMapStatics();
        engine_.reset();
        engine::SetLogEcho(true);
        // With an error code remove_all doesn't throw, so a leftover folder can't fail a test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    engine::Engine& eng() { return *engine_; }
    const fs::path& dir() const { return dir_; }
    fs::path SavePath(const std::string& name) const { return dir_ / (name + ".map"); }
    // Every file in the data folder, by name.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        // directory_iterator has no set order; sorting allows comparison with a fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace map_test
