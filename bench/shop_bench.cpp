#include <benchmark/benchmark.h>

#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "shops/dealer_car_selection.h"
#include "shops/garage_customizer.h"
#include "world/game_scenes.h"

namespace {

engine::HostOptions Quiet() {
    engine::HostOptions o;
    o.inMemoryPreferences = true;
    return o;
}

// The city from nothing to the open showroom: the build, and the dealer's first frame that
// spawns the six cars and hands one over.
void BM_CityOpensAtTheShowroom(benchmark::State& state) {
    engine::SetLogEcho(false);
    for (auto _ : state) {
        engine::HeadlessHost host(Quiet());
        game::world::RegisterGameScenes(host.engine());
        host.engine().scenes().LoadScene(game::world::kCityScene);
        host.Step(3);
        benchmark::DoNotOptimize(host.engine().FindObjectOfType<game::DealerCarSelection>());
    }
    engine::SetLogEcho(true);
}
BENCHMARK(BM_CityOpensAtTheShowroom)->Unit(benchmark::kMillisecond);

// One press of an arrow: the next car shown, its texts and buttons, and the hand-over.
void BM_DealerShowsTheNextCar(benchmark::State& state) {
    engine::SetLogEcho(false);
    engine::HeadlessHost host(Quiet());
    game::world::RegisterGameScenes(host.engine());
    host.engine().scenes().LoadScene(game::world::kCityScene);
    host.Step(3);
    auto* dealer = host.engine().FindObjectOfType<game::DealerCarSelection>();
    for (auto _ : state) dealer->NextVehicle();
    engine::SetLogEcho(true);
}
BENCHMARK(BM_DealerShowsTheNextCar)->Unit(benchmark::kMicrosecond);

// The garage's refresh when it opens: three labels and nine tiers from the store.
void BM_GarageRefresh(benchmark::State& state) {
    engine::SetLogEcho(false);
    engine::HeadlessHost host(Quiet());
    game::world::RegisterGameScenes(host.engine());
    host.engine().scenes().LoadScene(game::world::kCityScene);
    host.Step(3);
    auto* garage = host.engine().FindObjectOfType<game::GarageCustomizer>(true);
    for (auto _ : state) garage->CheckUIs();
    engine::SetLogEcho(true);
}
BENCHMARK(BM_GarageRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
