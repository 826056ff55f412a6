// Direct access to a Graph's storage for the reader, which fills it without the checks and
// de-duplication of the public building functions.
#pragma once

#include "platform/nrbf/graph.h"

namespace nrbf::detail {

struct GraphAccess {
    static std::vector<Library>& libraries(Graph& g) { return g.libraries_; }
    static std::vector<ClassLayout>& layouts(Graph& g) { return g.layouts_; }
    static std::vector<MemberInfo>& members(Graph& g) { return g.members_; }
    static std::vector<ArrayInfo>& arrays(Graph& g) { return g.arrays_; }
    static std::vector<int32_t>& dims(Graph& g) { return g.dims_; }
    static std::vector<Node>& nodes(Graph& g) { return g.nodes_; }
    static std::vector<Value>& values(Graph& g) { return g.values_; }
    static StreamHeader& header(Graph& g) { return g.header_; }
    static std::vector<RecordEntry>& records(Graph& g) { return g.records_; }
};

}  // namespace nrbf::detail
