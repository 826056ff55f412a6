// libFuzzer target for the scenario parser: any text parses into commands or fails with a line
// number and a reason, never a crash; every command it accepts has arguments the runner can use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/scenario_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = ParseScenario(text, error);
    if (!script) {
        if (error.empty() || error.find(": ") == std::string::npos) __builtin_trap();
        return 0;
    }
    for (const ScenarioCommand& c : script->commands) {
        if (c.name.empty() || c.line <= 0) __builtin_trap();
        for (size_t i = 0; i < c.args.size(); ++i)
            if (!std::isfinite(c.Number(i))) __builtin_trap();
    }
    return 0;
}
