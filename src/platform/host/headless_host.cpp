/*
 * Assembles an engine that runs without a window and advances it by a fixed frame time. The
 * constructor settles the data folder first because the engine's options need it, then creates the
 * engine, connects the scripted input and installs the modules. Step and RunFor drive the frames
 * afterwards. The destructor deletes the data folder only when the host made it.
 */
#include "platform/host/headless_host.h"

#include <random>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/physics/physics_world.h"
#include "platform/sound/audio_module.h"
#include "platform/ui/ui_module.h"
#include "platform/vehicle/vehicle_manager.h"

namespace engine {
namespace {

std::filesystem::path MakeTempDataDir() {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto dir = base / ("sideslip-" + std::to_string(rd()));
        // create_directory returns false for a name that already exists, so the loop draws another
        // number instead of sharing a folder.
        if (std::filesystem::create_directory(dir, ec)) return dir;
    }
    return base / "sideslip-fallback";
}

}  // namespace

void InstallStandardModules(Engine& engine) {
    InstallPhysics(engine);
    UiModule::Of(engine);
    vehicle::VehicleManager::Get(engine);
    // Leaves an existing audio module alone, so a caller with its own backend must add that module
    // before this runs, as the HeadlessHost constructor does.
    if (!engine.Module<AudioModule>()) engine.AddModule<AudioModule>(engine);
}

HeadlessHost::HeadlessHost(HostOptions options, std::unique_ptr<AudioBackend> audio)
    : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        dataDir_ = MakeTempDataDir();
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
    }
    EngineOptions eo;
    eo.dataDir = dataDir_;
    eo.inMemoryPreferences = options_.inMemoryPreferences;
    eo.platform = options_.platform;
    eo.seed = options_.seed;
    engine_ = std::make_unique<Engine>(eo);
    engine_->app().SetUrlOpener([](const std::string& url) { LogInfo("Would open " + url); });
    engine_->input().SetScreenSize(options_.screenSize);
    engine_->SetInputSource(&input_);
    if (audio) engine_->AddModule<AudioModule>(*engine_, std::move(audio));
    InstallStandardModules(*engine_);
}

HeadlessHost::~HeadlessHost() {
    // The engine must go before its folder, which it could still be using.
    engine_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void HeadlessHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(options_.frameSeconds);
}

void HeadlessHost::RunFor(double seconds) {
    engine_->RunFor(seconds, options_.frameSeconds);
}

}  // namespace engine
