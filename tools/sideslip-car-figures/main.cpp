// sideslip-car-figures: the game's cars measured on the headless host, for whoever tunes them:
// the drift figures of all six, the garage's tiers on the starting car, and what race 1 pays
// for a donut, one long slide round the plaza and a line of linked slides. Markdown tables on
// standard output; a run takes a few seconds.

#include <cstdio>
#include <string>

#include "shops/car_table.h"
#include "shops/upgrade_table.h"
#include "test_drives.h"

namespace {

void Cars() {
    std::printf(
        "| Car | km/h at 3 s / 6 s | 0-60 s | 0-100 s | top km/h | donut km/h "
        "| kick held (pad) s / km/h at 6 s | kick held (keys) s / km/h at 6 s "
        "| circle km/h, sliding, spread m |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    const auto& cars = game::CarTable();
    for (size_t i = 0; i < cars.size(); ++i) {
        const int car = static_cast<int>(i);
        const figures::Acceleration a = figures::Accelerate(car);
        const figures::HeldKick pad = figures::KickAt80(car, false);
        const figures::HeldKick keys = figures::KickAt80(car, true);
        const figures::Circle c = figures::DriftCircle(car);
        std::printf(
            "| %s | %.0f / %.0f | %.1f | %.1f | %.0f | %.0f | %.1f / %.0f | %.1f / %.0f "
            "| %.0f, %.0f%%, %.1f |\n",
            std::string(cars[i].name).c_str(), a.at3, a.at6, a.to60, a.to100, a.top,
            figures::DonutSpeed(car), pad.secondsAbove50, pad.kmhAt6, keys.secondsAbove50,
            keys.kmhAt6, c.averageKmh, c.slidingShare * 100, c.spreadMetres);
    }
}

// Each line's tiers bought one after the other on the stock car, the other lines left alone.
void Upgrades() {
    std::printf(
        "\n| Starting car | km/h at 3 s / 6 s | 0-60 s | 0-100 s | top km/h | peak roll deg |\n");
    std::printf("|---|---|---|---|---|---|\n");
    auto row = [](const std::string& what, float torque, float speed, float damping) {
        const figures::Acceleration a = figures::Accelerate(0, torque, speed);
        std::printf("| %s | %.0f / %.0f | %.2f | %.2f | %.0f | %.2f |\n", what.c_str(), a.at3,
                    a.at6, a.to60, a.to100, a.top, figures::SlalomRoll(0, damping));
    };
    row("stock", 0, 0, 0);
    for (game::UpgradeLine line :
         {game::UpgradeLine::Torque, game::UpgradeLine::Speed, game::UpgradeLine::Suspension}) {
        float added = 0;
        std::string bought;
        for (const game::UpgradeTier& t : game::kUpgradeTiers) {
            if (t.line != line) continue;
            added += t.amount;
            bought += (bought.empty() ? "" : "+") + std::to_string(t.tier);
            const char* name = line == game::UpgradeLine::Torque  ? "torque"
                               : line == game::UpgradeLine::Speed ? "top speed"
                                                                  : "suspension";
            row(std::string(name) + " tiers " + bought,
                line == game::UpgradeLine::Torque ? added : 0,
                line == game::UpgradeLine::Speed ? added : 0,
                line == game::UpgradeLine::Suspension ? added : 0);
        }
    }
}

void Balance() {
    std::printf("\n| Race 1, starting car, 60 s | score | paid |\n|---|---|---|\n");
    for (const char* how : {"donut", "circle", "linked"}) {
        const figures::RaceRun r = figures::Race1(0, how);
        std::printf("| %s | %d | $%d |\n", how, r.score, r.paid);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    if (only == "--help") {
        std::printf("usage: sideslip-car-figures [cars|upgrades|balance]\n");
        return 0;
    }
    if (only.empty() || only == "cars") Cars();
    if (only.empty() || only == "upgrades") Upgrades();
    if (only.empty() || only == "balance") Balance();
    return 0;
}
