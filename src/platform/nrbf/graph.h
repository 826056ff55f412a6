// In-memory object graph of one MS-NRBF stream. Nodes (class instances, strings, arrays) live in
// one vector and their member/element slots in another, so building or reading a graph with
// thousands of small structs costs a few allocations, not one per node.
#pragma once

#include <deque>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/nrbf/types.h"

namespace nrbf {

namespace detail {
struct GraphAccess;
}

struct Library {
    StrId name = kNoStr;  // assembly identity, e.g. "Program, Version=0.0.0.0, ..."
    int32_t id = 0;       // library id in the stream it was read from; 0 in built graphs
};

struct MemberInfo {
    StrId name = kNoStr;
    TypeRef type;
};

// Class name, library and member list shared by every instance of one record layout.
struct ClassLayout {
    StrId name = kNoStr;
    int32_t library = kSystemLibrary;  // index into the graph's libraries, or kSystemLibrary
    uint32_t first_member = 0;
    uint32_t member_count = 0;
};

struct ArrayInfo {
    ArrayShape shape = ArrayShape::Single;
    TypeRef element;
    uint32_t rank = 1;
    uint32_t first_dim = 0;  // lengths at first_dim, lower bounds at first_dim + rank
};

enum class NodeKind : uint8_t { Class, String, Array };

struct Node {
    NodeKind kind = NodeKind::Class;
    // Class instances only: written inline where referenced (a struct), with a negative id.
    bool value_type = false;
    int32_t id = 0;      // object id in the stream it was read from; 0 in built graphs
    uint32_t info = 0;   // Class: layout index; String: StrId of the text; Array: array index
    uint32_t first = 0;  // first member/element slot
    uint32_t count = 0;  // number of member/element slots (array elements in row-major order)
};

struct MemberDef {
    std::string_view name;
    TypeRef type;
};

struct StreamHeader {
    int32_t root_id = 1;
    int32_t header_id = -1;
    int32_t major = 1;
    int32_t minor = 0;
};

// One record as it appeared in a stream (kept only when ReadOptions::keep_records is set).
struct RecordEntry {
    uint32_t offset = 0;
    RecordType type = RecordType::MessageEnd;
    int32_t id = 0;  // object or library id, 0 for records without one
};

class Graph {
public:
    Graph() = default;
    Graph(Graph&&) = default;
    Graph& operator=(Graph&&) = default;
    // The string index points into the string pool, so a copy would dangle.
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // Strings: equal texts get the same StrId.
    StrId Intern(std::string_view text);
    std::string_view Str(StrId id) const { return strings_[id]; }
    size_t string_count() const { return strings_.size(); }

    // Libraries: the same name gives the same index.
    int32_t AddLibrary(std::string_view name);
    size_t library_count() const { return libraries_.size(); }
    const Library& library(int32_t index) const { return libraries_[index]; }

    // Layouts: an identical name, library and member list gives the same index.
    uint32_t AddLayout(std::string_view class_name, int32_t library,
                       std::span<const MemberDef> members);
    uint32_t AddLayout(std::string_view class_name, int32_t library,
                       std::initializer_list<MemberDef> members) {
        return AddLayout(class_name, library, std::span(members.begin(), members.size()));
    }
    size_t layout_count() const { return layouts_.size(); }
    const ClassLayout& layout(uint32_t index) const { return layouts_[index]; }
    std::span<const MemberInfo> members(uint32_t layout) const;
    // Index of the named member in the layout, or -1.
    int MemberIndex(uint32_t layout, std::string_view name) const;

    TypeRef SystemClassType(std::string_view name) { return TypeRef::SystemClass(Intern(name)); }
    TypeRef ClassType(std::string_view name, int32_t library) {
        return TypeRef::Class(Intern(name), library);
    }

    // Nodes. New class instances and arrays have every slot null.
    NodeId AddClass(uint32_t layout, bool value_type = false);
    NodeId AddString(std::string_view text);
    NodeId AddArray(TypeRef element, uint32_t length);
    // Any rank (1 to 32); lower_bounds empty means all 0; jagged marks an array of arrays.
    // Returns kNoNode for a bad rank, a negative length or more than 2^31 elements.
    NodeId AddArray(TypeRef element, std::span<const int32_t> lengths,
                    std::span<const int32_t> lower_bounds = {}, bool jagged = false);
    // One shared instance per layout, e.g. the default comparer every dictionary of one key
    // type refers to.
    NodeId Singleton(uint32_t layout);

    // Room for this many more nodes and slots, to build a large graph without regrowth.
    void Reserve(size_t nodes, size_t slots) {
        nodes_.reserve(nodes_.size() + nodes);
        values_.reserve(values_.size() + slots);
    }

    void set_root(NodeId node) { root_ = node; }
    NodeId root() const { return root_; }

    size_t node_count() const { return nodes_.size(); }
    const Node& node(NodeId n) const { return nodes_[n]; }
    std::span<Value> values(NodeId n) {
        return {values_.data() + nodes_[n].first, nodes_[n].count};
    }
    std::span<const Value> values(NodeId n) const {
        return {values_.data() + nodes_[n].first, nodes_[n].count};
    }
    void Set(NodeId n, uint32_t index, Value v) { values_[nodes_[n].first + index] = v; }

    // Reading helpers; all return empty/null results for nodes of the wrong kind.
    const ClassLayout* LayoutOf(NodeId n) const;
    std::string_view ClassName(NodeId n) const;
    // Member by name, or nullptr. For many nodes of one class use MemberFinder.
    const Value* Member(NodeId n, std::string_view name) const;
    std::string_view Text(NodeId n) const;  // text of a String node
    // Text of a value referring to a String node.
    std::optional<std::string_view> StringOf(const Value& v) const;
    const ArrayInfo* ArrayOf(NodeId n) const;
    std::span<const int32_t> lengths(NodeId n) const;
    std::span<const int32_t> lower_bounds(NodeId n) const;

    const StreamHeader& header() const { return header_; }
    std::span<const RecordEntry> records() const { return records_; }

private:
    friend struct detail::GraphAccess;

    std::deque<std::string> strings_;
    std::unordered_map<std::string_view, StrId> string_index_;
    std::vector<Library> libraries_;
    std::unordered_map<StrId, int32_t> library_index_;
    std::vector<ClassLayout> layouts_;
    std::vector<MemberInfo> members_;
    std::unordered_multimap<StrId, uint32_t> layout_index_;
    std::vector<ArrayInfo> arrays_;
    std::vector<int32_t> dims_;
    std::vector<Node> nodes_;
    std::vector<Value> values_;
    std::unordered_map<uint32_t, NodeId> singletons_;
    NodeId root_ = kNoNode;
    StreamHeader header_;
    std::vector<RecordEntry> records_;
};

// Looks a member up by name and remembers where it was, so reading the same member of thousands
// of instances of one class costs one name comparison each instead of a search.
class MemberFinder {
public:
    explicit MemberFinder(std::string_view name) : name_(name) {}
    const Value* Find(const Graph& graph, NodeId node);

private:
    std::string_view name_;
    int index_ = -1;
};

}  // namespace nrbf
