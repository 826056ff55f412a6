/*
 * Builds and queries an object graph held in flat vectors, whose nodes, layouts, libraries and
 * strings refer to each other by index. A builder registers names, libraries and layouts first,
 * then adds nodes, whose slots go at the end of one shared vector and are filled afterwards.
 * Pointers and spans returned by the queries point into these vectors, so an addition that grows
 * one can leave them dangling.
 */
#include "platform/nrbf/graph.h"

#include <algorithm>

namespace nrbf {

StrId Graph::Intern(std::string_view text) {
    auto it = string_index_.find(text);
    if (it != string_index_.end()) return it->second;
    const auto id = static_cast<StrId>(strings_.size());
    // The map key must view this stored copy, as the caller's text may not outlive the call.
    // strings_ is a deque, so emplace_back leaves existing strings in place; a growing vector
    // would move short ones along with their characters.
    const std::string& stored = strings_.emplace_back(text);
    string_index_.emplace(std::string_view(stored), id);
    return id;
}

int32_t Graph::AddLibrary(std::string_view name) {
    const StrId s = Intern(name);
    auto it = library_index_.find(s);
    if (it != library_index_.end()) return it->second;
    const auto index = static_cast<int32_t>(libraries_.size());
    libraries_.push_back({s, 0});
    library_index_.emplace(s, index);
    return index;
}

// Members are interned first, so layouts compare by StrId and type alone. Member order counts: {x,
// y} and {y, x} become two layouts.
uint32_t Graph::AddLayout(std::string_view class_name, int32_t library,
                          std::span<const MemberDef> members) {
    const StrId name = Intern(class_name);
    std::vector<MemberInfo> infos;
    infos.reserve(members.size());
    for (const MemberDef& m : members) infos.push_back({Intern(m.name), m.type});

    auto [from, to] = layout_index_.equal_range(name);
    for (auto it = from; it != to; ++it) {
        const ClassLayout& l = layouts_[it->second];
        if (l.library != library || l.member_count != infos.size()) continue;
        const bool same = std::equal(infos.begin(), infos.end(), members_.begin() + l.first_member,
                                     [](const MemberInfo& a, const MemberInfo& b) {
                                         return a.name == b.name && a.type == b.type;
                                     });
        if (same) return it->second;
    }
    const auto index = static_cast<uint32_t>(layouts_.size());
    layouts_.push_back({name, library, static_cast<uint32_t>(members_.size()),
                        static_cast<uint32_t>(infos.size())});
    members_.insert(members_.end(), infos.begin(), infos.end());
    layout_index_.emplace(name, index);
    return index;
}

std::span<const MemberInfo> Graph::members(uint32_t layout) const {
    const ClassLayout& l = layouts_[layout];
    return {members_.data() + l.first_member, l.member_count};
}

int Graph::MemberIndex(uint32_t layout, std::string_view name) const {
    const std::span<const MemberInfo> list = members(layout);
    for (size_t i = 0; i < list.size(); ++i) {
        if (Str(list[i].name) == name) return static_cast<int>(i);
    }
    return -1;
}

NodeId Graph::AddClass(uint32_t layout, bool value_type) {
    const auto id = static_cast<NodeId>(nodes_.size());
    const uint32_t count = layouts_[layout].member_count;
    // The slots form one run at the end of values_, so its size must be read before the resize:
    // with 10 slots in use and 3 members, first is 10 and values_ grows to 13.
    nodes_.push_back(
        {NodeKind::Class, value_type, 0, layout, static_cast<uint32_t>(values_.size()), count});
    values_.resize(values_.size() + count);
    return id;
}

// Repeated texts get a new node each time; only the characters are shared, through the StrId in
// info.
NodeId Graph::AddString(std::string_view text) {
    const auto id = static_cast<NodeId>(nodes_.size());
    nodes_.push_back({NodeKind::String, false, 0, Intern(text), 0, 0});
    return id;
}

NodeId Graph::AddArray(TypeRef element, uint32_t length) {
    const int32_t len = static_cast<int32_t>(std::min<uint32_t>(length, 0x7FFFFFFFu));
    return AddArray(element, std::span(&len, 1));
}

NodeId Graph::AddArray(TypeRef element, std::span<const int32_t> lengths,
                       std::span<const int32_t> lower_bounds, bool jagged) {
    if (lengths.empty() || lengths.size() > 32) return kNoNode;
    if (!lower_bounds.empty() && lower_bounds.size() != lengths.size()) return kNoNode;
    uint64_t total = 1;
    for (int32_t len : lengths) {
        if (len < 0) return kNoNode;
        // The product cannot wrap: both factors are at most 0x7FFFFFFF, so it stays below 2^62
        // until the limit check. The graph is not touched until every check has passed.
        total *= static_cast<uint64_t>(len);
        if (total > 0x7FFFFFFFu) return kNoNode;
    }
    bool offset = false;
    for (int32_t lb : lower_bounds) offset = offset || lb != 0;
    const auto rank = static_cast<uint32_t>(lengths.size());
    ArrayShape shape = rank > 1 ? ArrayShape::Rectangular
                       : jagged ? ArrayShape::Jagged
                                : ArrayShape::Single;
    // Relies on the numeric order of ArrayShape: each shape with lower bounds lies 3 above its
    // plain counterpart.
    if (offset) shape = static_cast<ArrayShape>(static_cast<uint8_t>(shape) + 3);

    const auto array = static_cast<uint32_t>(arrays_.size());
    arrays_.push_back({shape, element, rank, static_cast<uint32_t>(dims_.size())});
    dims_.insert(dims_.end(), lengths.begin(), lengths.end());
    // Zeros are stored even without given bounds, because lower_bounds() reads rank entries right
    // after the lengths. Lengths {2, 3} append 2, 3, 0, 0, and the node gets 6 slots.
    if (lower_bounds.empty()) {
        dims_.insert(dims_.end(), rank, 0);
    } else {
        dims_.insert(dims_.end(), lower_bounds.begin(), lower_bounds.end());
    }
    const auto id = static_cast<NodeId>(nodes_.size());
    nodes_.push_back({NodeKind::Array, false, 0, array, static_cast<uint32_t>(values_.size()),
                      static_cast<uint32_t>(total)});
    values_.resize(values_.size() + total);
    return id;
}

NodeId Graph::Singleton(uint32_t layout) {
    auto it = singletons_.find(layout);
    if (it != singletons_.end()) return it->second;
    const NodeId n = AddClass(layout);
    singletons_.emplace(layout, n);
    return n;
}

const ClassLayout* Graph::LayoutOf(NodeId n) const {
    if (n >= nodes_.size() || nodes_[n].kind != NodeKind::Class) return nullptr;
    return &layouts_[nodes_[n].info];
}

std::string_view Graph::ClassName(NodeId n) const {
    const ClassLayout* l = LayoutOf(n);
    return l ? Str(l->name) : std::string_view();
}

// A member holding null still gives a pointer, to a null Value; nullptr means a wrong node or an
// unknown name.
const Value* Graph::Member(NodeId n, std::string_view name) const {
    if (n >= nodes_.size() || nodes_[n].kind != NodeKind::Class) return nullptr;
    const int index = MemberIndex(nodes_[n].info, name);
    return index < 0 ? nullptr : &values_[nodes_[n].first + index];
}

std::string_view Graph::Text(NodeId n) const {
    if (n >= nodes_.size() || nodes_[n].kind != NodeKind::String) return {};
    return Str(nodes_[n].info);
}

// Unlike Text(), this tells an empty string (an empty view) from a value that is not a string
// (nullopt).
std::optional<std::string_view> Graph::StringOf(const Value& v) const {
    if (!v.IsObject() || v.node >= nodes_.size() || nodes_[v.node].kind != NodeKind::String) {
        return std::nullopt;
    }
    return Str(nodes_[v.node].info);
}

const ArrayInfo* Graph::ArrayOf(NodeId n) const {
    if (n >= nodes_.size() || nodes_[n].kind != NodeKind::Array) return nullptr;
    return &arrays_[nodes_[n].info];
}

std::span<const int32_t> Graph::lengths(NodeId n) const {
    const ArrayInfo* a = ArrayOf(n);
    if (!a) return {};
    return {dims_.data() + a->first_dim, a->rank};
}

std::span<const int32_t> Graph::lower_bounds(NodeId n) const {
    const ArrayInfo* a = ArrayOf(n);
    if (!a) return {};
    return {dims_.data() + a->first_dim + a->rank, a->rank};
}

const Value* MemberFinder::Find(const Graph& graph, NodeId node) {
    const ClassLayout* l = graph.LayoutOf(node);
    if (!l) return nullptr;
    // The cached index is only a hint: checking the name keeps it right when the finder is used
    // on another graph or class.
    const std::span<const MemberInfo> list = graph.members(graph.node(node).info);
    // The range test must come before list[index_], since another class may have fewer members. A
    // failed search leaves index_ at -1, so the next call searches again.
    if (index_ < 0 || static_cast<size_t>(index_) >= list.size() ||
        graph.Str(list[index_].name) != name_) {
        index_ = graph.MemberIndex(graph.node(node).info, name_);
        if (index_ < 0) return nullptr;
    }
    return &graph.values(node)[index_];
}

}  // namespace nrbf
