// The city frame as BM_GameCityFrame measures it, shared with the game's own frame benchmark
// (`sideslip --frame-bench`, the browser's ?bench=N): no benchmark library in here.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Window;
}  // namespace engine
namespace game {
class Autopilot;
}
namespace testsupport {
class GameHost;
}

namespace bench {

// The value below which a share p (0..1) of the values lie.
double Percentile(std::vector<double> values, double p);

// The game as a player sees it: the real city scene, its HUD, dashboard and touch buttons, the
// autopilot driving round the first race plaza with handbrake slides, real physics and drift
// logic, drawn by the real renderer into `window` at a quality level and screen size.
class CityFrameRun {
public:
    static constexpr int kWarmUpFrames = 120;
    static constexpr int kMeasuredFrames = 600;

    CityFrameRun(engine::Window& window, int quality, int width, int height);
    ~CityFrameRun();
    // Empty when the city is running, else why it is not.
    const std::string& error() const { return error_; }

    struct Times {
        double wholeMs = 0;  // the 60 Hz step, drawn and waited for (glFinish)
        double logicMs = 0;  // its part before drawing: input, physics, updates, UI layout
    };
    Times Frame();

    int laps() const;
    int draws() const;

private:
    std::unique_ptr<testsupport::GameHost> city_;
    std::unique_ptr<game::Autopilot> pilot_;
    struct LogicDoneMark;
    LogicDoneMark* mark_ = nullptr;
    std::string error_;
};

}  // namespace bench
