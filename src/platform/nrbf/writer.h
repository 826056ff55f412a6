// Writes a Graph as the .NET BinaryFormatter would write the same objects: the same records, in
// the same order, with the same object ids, so a graph read from a .NET stream is written back
// byte for byte.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/nrbf/graph.h"
#include "platform/nrbf/types.h"

namespace nrbf {

struct WriteOptions {
    // Structs written inline inside structs; deeper means a struct that contains itself.
    uint32_t max_depth = 256;
};

// Fails for a graph without a root, a slot that refers to a missing node, a value that does
// not fit its declared type (null or an object in a primitive member, a mismatched primitive),
// or structs nested deeper than max_depth.
Result<std::vector<uint8_t>> Write(const Graph& graph, const WriteOptions& options = {});

}  // namespace nrbf
