// Set-up shared by the benchmarks that draw the real city offscreen. The city itself starts as
// in the tests (tests/city_fixture.h), with the log echo off: loading it logs a great deal,
// which would drown the figures.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

namespace engine {
class Engine;
class HeadlessHost;
class Renderer;
class Window;
}  // namespace engine
namespace vehicle {
class Car;
}

namespace bench {

// The one 1280 x 720 offscreen window without vsync that every city render benchmark draws
// into, made on first use and kept for the whole run. Null without an offscreen OpenGL context;
// the benchmark is then marked skipped with the reason.
engine::Window* CityWindow(benchmark::State& state);

// One frame a benchmark iteration, read back so that the GPU has really finished it; reports
// the frames per second as "fps".
void DrawFrames(benchmark::State& state, engine::HeadlessHost& host, engine::Renderer& renderer);

}  // namespace bench
