// libFuzzer target for the MS-NRBF reader: every input must read or fail cleanly; whatever reads
// is also dumped as JSON and written back, and the written bytes must read and write again
// unchanged.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/nrbf/nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nrbf::ReadOptions options;
    options.keep_records = true;
    auto graph = nrbf::Read(std::span(data, size), options);
    if (!graph) {
        if (graph.error().empty()) __builtin_trap();
        return 0;
    }
    const std::string json = nrbf::DumpJson(graph.value());
    if (json.empty()) __builtin_trap();
    (void)nrbf::ReadDictionary(graph.value(), graph->root());

    auto bytes = nrbf::Write(graph.value());
    if (!bytes) return 0;  // e.g. a struct that refers to itself cannot be written inline
    auto again = nrbf::Read(bytes.value());
    if (!again) __builtin_trap();
    auto twice = nrbf::Write(again.value());
    if (!twice || twice.value() != bytes.value()) __builtin_trap();
    return 0;
}
