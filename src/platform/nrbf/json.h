// Debugging view of a stream as JSON: the header, libraries, class layouts, the records in
// stream order and the object graph from the root. An object reached a second time (shared or
// part of a cycle) is printed as {"$ref": id}.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/nrbf/graph.h"

namespace nrbf {

// Reads the stream and dumps it; a stream that fails to read gives {"error": "..."}.
std::string DumpJson(std::span<const uint8_t> bytes);
// Dumps a graph (records are listed when it was read with ReadOptions::keep_records).
std::string DumpJson(const Graph& graph);

}  // namespace nrbf
