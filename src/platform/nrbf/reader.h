// Turns one MS-NRBF stream into a Graph. Reading stops at the MessageEnd record; any bytes after
// it are ignored. Damaged or hostile input yields an error message naming the offset, never a
// crash, and memory use stays proportional to the input size.
#pragma once

#include <cstdint>
#include <span>

#include "platform/nrbf/graph.h"
#include "platform/nrbf/types.h"

namespace nrbf {

struct ReadOptions {
    // Records nested inside member values (structs inside structs, inline arrays).
    uint32_t max_depth = 256;
    // Array slots the reader may allocate in total: base + per_byte * stream size. A few bytes
    // of null-multiple records can stand for millions of null elements; this keeps such a
    // stream from allocating without bound.
    uint64_t slot_budget_base = 1u << 16;
    uint32_t slot_budget_per_byte = 16;
    // Keep the offset and kind of every record in Graph::records() (for the JSON dump).
    bool keep_records = false;
};

Result<Graph> Read(std::span<const uint8_t> bytes, const ReadOptions& options = {});

}  // namespace nrbf
