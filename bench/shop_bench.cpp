#include <benchmark/benchmark.h>

#include "city_fixture.h"
#include "platform/engine/log.h"
#include "platform/host/headless_host.h"
#include "shops/dealer_car_selection.h"
#include "shops/garage_customizer.h"
#include "world/game_scenes.h"

namespace {

// A first-time player's city, as the showroom opens.
testsupport::GameStart FirstRun() {
    testsupport::GameStart start;
    start.returningPlayer = false;
    return start;
}

// The city from nothing to the open showroom: the build, and the dealer's first frame that
// spawns the six cars and hands one over.
void BM_CityOpensAtTheShowroom(benchmark::State& state) {
    for (auto _ : state) {
        testsupport::GameHost city(FirstRun());
        city.LoadCity(3);
        benchmark::DoNotOptimize(city.e().FindObjectOfType<game::DealerCarSelection>());
    }
}
BENCHMARK(BM_CityOpensAtTheShowroom)->Unit(benchmark::kMillisecond);

// One press of an arrow: the next car shown, its texts and buttons, and the hand-over.
void BM_DealerShowsTheNextCar(benchmark::State& state) {
    testsupport::GameHost city(FirstRun());
    engine::HeadlessHost& host = city.host();
    city.LoadCity(3);
    auto* dealer = host.engine().FindObjectOfType<game::DealerCarSelection>();
    for (auto _ : state) dealer->NextVehicle();
}
BENCHMARK(BM_DealerShowsTheNextCar)->Unit(benchmark::kMicrosecond);

// The garage's refresh when it opens: three labels and nine tiers from the store.
void BM_GarageRefresh(benchmark::State& state) {
    testsupport::GameHost city(FirstRun());
    engine::HeadlessHost& host = city.host();
    city.LoadCity(3);
    auto* garage = host.engine().FindObjectOfType<game::GarageCustomizer>(true);
    for (auto _ : state) garage->CheckUIs();
}
BENCHMARK(BM_GarageRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
