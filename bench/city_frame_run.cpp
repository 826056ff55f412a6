/*
 * Starts the city with a renderer and an autopilot, then steps it frame by frame, splitting each
 * frame's time at the point where logic ends. The constructor does all the set-up and can stop
 * early, so error() must be checked before Frame(). Percentile stands apart, for summarising
 * collected times.
 */
#include "city_frame_run.h"

#include <algorithm>
#include <chrono>

#include "city_fixture.h"
#include "driving/autopilot.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_module.h"
#include "platform/graphics/quality_settings.h"
#include "platform/host/headless_host.h"
#include "platform/render/gl_api.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "world/city_plan.h"

namespace bench {

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
}  // namespace

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // With 600 values, p 0.5 picks index 300; p 1 gives 600, which the min pulls back to the last
    // index, 599.
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

// Installed before the renderer, so its end-of-frame call marks where drawing begins.
struct CityFrameRun::LogicDoneMark : public engine::EngineModule {
    void OnFrameEnd() override { at = Clock::now(); }
    Clock::time_point at;
};

CityFrameRun::CityFrameRun(engine::Window& window, int quality, int width, int height) {
    // A returning player: no first-run tutorial over the city, and no first-run quality
    // default replacing the level asked for.
    testsupport::GameStart start;
    start.screenSize = {static_cast<float>(width), static_cast<float>(height)};
    city_ = std::make_unique<testsupport::GameHost>(start);
    engine::Engine& e = city_->e();
    engine::QualitySettings::SetQualityLevel(e, quality);
    // Each level at its own 3D size, as BM_GameCityFrame states its figures.
    engine::QualitySettings::SetDynamicResolutionTarget(e, 0);
    mark_ = &e.AddModule<LogicDoneMark>();
    if (!engine::Renderer::Install(e, window)) {
        error_ = "the renderer could not start";
        return;
    }
    city_->LoadCity(1);
    city_->host().Step(1);
    testsupport::TakeShownCar(e);
    pilot_ = std::make_unique<game::Autopilot>(
        e, game::Autopilot::StartPlazaLoop(e, game::world::KeySpots()[0].position), 75);
    e.SetInputSource(pilot_.get());
}

CityFrameRun::~CityFrameRun() {
    // Members are destroyed in reverse order, so pilot_ goes before city_; the engine must drop
    // its pointer to it first.
    if (city_) city_->e().SetInputSource(nullptr);
}

CityFrameRun::Times CityFrameRun::Frame() {
    const auto start = Clock::now();
    city_->e().Step(kFrame);
    // Blocks until the GL commands have completed; otherwise the end time could miss drawing still
    // in progress.
    glFinish();
    const auto end = Clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            std::chrono::duration<double, std::milli>(mark_->at - start).count()};
}

int CityFrameRun::laps() const {
    // There is no pilot when the renderer failed to start, as the constructor returns before
    // making one.
    return pilot_ ? pilot_->lapsStarted() : 0;
}

int CityFrameRun::draws() const {
    auto* renderer = city_->e().Module<engine::Renderer>();
    return renderer ? renderer->stats().drawCalls : 0;
}

}  // namespace bench
