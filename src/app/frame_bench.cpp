/*
 * Times city frames at one quality level and reports the median and 99th percentile to the console
 * and the page. RunFrameBench opens the window, builds the run and gives the main loop two
 * callbacks: one draws and records a frame, the other prints the results. Both share one state
 * object.
 */
#include "app/frame_bench.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "app/browser_page.h"
#include "app/main_loop.h"
#include "app/windowed_game.h"
#include "bench/city_frame_run.h"
#include "platform/render/window.h"

namespace {

struct FrameBench {
    // Declared before the city, which is built on this window, so that the city is destroyed
    // first.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<bench::CityFrameRun> city;
    std::vector<double> frames, logic;
    int warmUp = bench::CityFrameRun::kWarmUpFrames;

    // Returns whether another frame is wanted; warm-up frames are drawn but not recorded.
    bool Frame() {
        const bench::CityFrameRun::Times t = city->Frame();
        if (warmUp > 0) {
            --warmUp;
            return true;
        }
        frames.push_back(t.wholeMs);
        logic.push_back(t.logicMs);
        return frames.size() < static_cast<size_t>(bench::CityFrameRun::kMeasuredFrames);
    }
};

}  // namespace

int RunFrameBench(const LaunchOptions& options) {
    // Each callback holds a share, so the state lives as long as either of them does.
    auto run = std::make_shared<FrameBench>();
    run->window = OpenGameWindow(options, false);
    if (!run->window) return kNoDisplay;
    const int w = run->window->drawableWidth(), h = run->window->drawableHeight();
    run->city = std::make_unique<bench::CityFrameRun>(*run->window, options.frameBench, w, h);
    if (!run->city->error().empty()) {
        std::fprintf(stderr, "frame-bench: %s\n", run->city->error().c_str());
        return 1;
    }
    const int quality = options.frameBench;
    RunFrames([run] { return run->Frame(); },
              [run, quality, w, h] {
                  const double median = bench::Percentile(run->frames, 0.5);
                  const double p99 = bench::Percentile(run->frames, 0.99);
                  std::printf(
                      "frame-bench: quality %d %dx%d: frame median %.2f ms, p99 %.2f ms, logic "
                      "median %.2f ms\n",
                      quality, w, h, median, p99, bench::Percentile(run->logic, 0.5));
                  std::fflush(stdout);
                  TellPageTheBenchEnded(median, p99);
                  // Releases the city while its window still exists.
                  run->city.reset();
              });
    return 0;
}
