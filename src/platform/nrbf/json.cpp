/*
 * Writes an object graph as JSON text, either from a graph in memory or from stream bytes that are
 * read first. Dumper appends to one output string: header, libraries, classes, records, the tree
 * under the root, then nodes that tree did not reach. Objects walks class and array nodes with its
 * own stack, Open writes a node's head and Scalar writes the slots that need no descent. A table
 * of printed nodes turns a further reference to a node into a $ref, which also ends cycles. String
 * nodes appear as plain text where they are referenced.
 */
#include "platform/nrbf/json.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/nrbf/datetime.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/utf8.h"

namespace nrbf {
namespace {

void AppendEscaped(std::string& out, std::string_view text) {
    static const char* const kHex = "0123456789abcdef";
    out += '"';
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    size_t i = 0;
    while (i < text.size()) {
        const uint8_t c = p[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else {
            uint32_t cp = 0;
            // A whole sequence is copied unchanged; n is 0 for bytes that do not decode, and then
            // a single byte is skipped so decoding resumes at the next one.
            const size_t n = DecodeUtf8(p + i, text.size() - i, cp);
            if (n == 0) {
                out += "\\ufffd";  // keep the dump valid JSON whatever the stream holds
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
        }
    }
    out += '"';
}

template <class T>
void AppendNumber(std::string& out, T v) {
    char buf[64];
    // to_chars ignores the locale and gives floats their shortest text that reads back to the same
    // value, so 0.1f prints as 0.1. It writes no terminator, hence the append up to r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

template <class F>
void AppendFloat(std::string& out, F v) {
    // JSON has no literal for NaN or the infinities, so they become strings; a consumer must
    // accept a string where it expects a number.
    if (std::isnan(v)) {
        out += "\"NaN\"";
    } else if (std::isinf(v)) {
        out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else {
        AppendNumber(out, v);
    }
}

// Holds a reference to the graph, which must outlive it and gain no nodes meanwhile, since
// printed_ is sized once in the constructor.
class Dumper {
public:
    explicit Dumper(const Graph& g) : g_(g), printed_(g.node_count(), false) {}

    std::string Run();

private:
    struct Frame {
        NodeId node = kNoNode;
        uint32_t next = 0;
    };

    void Str(std::string_view s) { AppendEscaped(out_, s); }
    void Key(std::string_view k) {
        Str(k);
        out_ += ':';
    }
    void Ref(NodeId n);
    void Type(const TypeRef& t);
    void LibraryName(int32_t library);
    void Scalar(const Value& v);
    void Open(NodeId n);
    void Objects(NodeId root);

    const Graph& g_;
    std::vector<bool> printed_;
    std::vector<Frame> stack_;
    std::string out_;
};

// Stream ids where the graph came from a stream, node indices in a built graph.
void Dumper::Ref(NodeId n) {
    const int32_t id = g_.node(n).id;
    // Tested against 0, not for being positive, because structs carry negative stream ids. The
    // text form, such as "node 7", cannot be mistaken for a numeric stream id.
    if (id != 0) {
        AppendNumber(out_, id);
    } else {
        Str("node " + std::to_string(n));
    }
}

void Dumper::LibraryName(int32_t library) {
    if (library < 0 || static_cast<size_t>(library) >= g_.library_count()) {
        out_ += "null";
    } else {
        Str(g_.Str(g_.library(library).name));
    }
}

void Dumper::Type(const TypeRef& t) {
    std::string text = Name(t.binary);
    if (t.binary == BinaryType::Primitive || t.binary == BinaryType::PrimitiveArray) {
        text += ' ';
        text += Name(t.primitive);
    }
    // The string pool is indexed without a bounds check, so a name id outside it is left out.
    if ((t.binary == BinaryType::SystemClass || t.binary == BinaryType::Class) &&
        t.class_name < g_.string_count()) {
        text += ' ';
        text += g_.Str(t.class_name);
    }
    Str(text);
}

void Dumper::Scalar(const Value& v) {
    if (v.kind == ValueKind::Null) {
        out_ += "null";
        return;
    }
    if (v.kind == ValueKind::Object) {
        if (v.node >= g_.node_count()) {
            out_ += "{\"$invalid_node\":";
            AppendNumber(out_, v.node);
            out_ += '}';
        } else if (g_.node(v.node).kind == NodeKind::String) {
            Str(g_.Text(v.node));
        } else {
            out_ += "{\"$ref\":";
            Ref(v.node);
            out_ += '}';
        }
        return;
    }
    switch (v.type) {
        case PrimitiveType::Boolean:
            out_ += v.AsBoolean() ? "true" : "false";
            return;
        case PrimitiveType::Char: {
            const char16_t c = v.AsChar();
            // A lone surrogate code unit has no UTF-8 form, so it is written as an escape: 0xD83D
            // gives the hex digits d83d, one for each shift of 12, 8, 4 and 0.
            if (c >= 0xD800 && c <= 0xDFFF) {
                out_ += "\"\\u";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out_ += "0123456789abcdef"[(c >> shift) & 15];
                out_ += '"';
                return;
            }
            std::string s;
            AppendUtf8(s, c);
            Str(s);
            return;
        }
        case PrimitiveType::Decimal:
            if (v.bits < g_.string_count()) {
                Str(g_.Str(static_cast<StrId>(v.bits)));
            } else {
                out_ += "null";
            }
            return;
        case PrimitiveType::Single:
            AppendFloat(out_, v.AsSingle());
            return;
        case PrimitiveType::Double:
            AppendFloat(out_, v.AsDouble());
            return;
        case PrimitiveType::Byte:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            // Read as unsigned so the largest UInt64 prints as 18446744073709551615, not as -1.
            AppendNumber(out_, v.AsUInt64());
            return;
        case PrimitiveType::DateTime: {
            // Indexed by the top two bits, which can be 3, so the table needs the fourth entry.
            // Ticks 621355968000000000 with kind bits 1 print as that number and "Utc".
            static const char* const kKinds[] = {"Unspecified", "Utc", "Local", "Local"};
            out_ += "{\"ticks\":";
            AppendNumber(out_, DateTimeTicks(v.bits));
            out_ += ",\"kind\":";
            Str(kKinds[v.bits >> 62]);
            out_ += '}';
            return;
        }
        case PrimitiveType::TimeSpan:
            out_ += "{\"timespan_ticks\":";
            AppendNumber(out_, v.AsInt64());
            out_ += '}';
            return;
        default:
            AppendNumber(out_, v.AsInt64());
            return;
    }
}

// Writes the head of a class or array node and pushes it so its slots follow.
void Dumper::Open(NodeId n) {
    // Set before the slots are printed, so a node that refers back to itself, directly or through
    // others, gets a $ref instead of being opened again.
    printed_[n] = true;
    const Node& node = g_.node(n);
    out_ += "{\"$id\":";
    Ref(n);
    if (node.kind == NodeKind::Class) {
        const ClassLayout& l = g_.layout(node.info);
        out_ += ",\"class\":";
        Str(g_.Str(l.name));
        if (node.value_type) out_ += ",\"struct\":true";
        // Leaves two brackets open, which Objects closes with }} for a class or ]} for an array.
        out_ += ",\"members\":{";
    } else {
        const ArrayInfo& a = *g_.ArrayOf(n);
        out_ += ",\"array\":";
        Str(Name(a.shape));
        out_ += ",\"element\":";
        Type(a.element);
        out_ += ",\"lengths\":[";
        // One length per dimension; the items follow as one flat row-major list, so a 2 by 3 array
        // has lengths [2,3] and six items.
        for (size_t i = 0; i < a.rank; ++i) {
            if (i) out_ += ',';
            AppendNumber(out_, g_.lengths(n)[i]);
        }
        out_ += "],\"lower_bounds\":[";
        for (size_t i = 0; i < a.rank; ++i) {
            if (i) out_ += ',';
            AppendNumber(out_, g_.lower_bounds(n)[i]);
        }
        out_ += "],\"items\":[";
    }
    stack_.push_back({n, 0});
}

// Prints the tree under root with an explicit stack: a long chain of references must not
// exhaust the call stack.
void Dumper::Objects(NodeId root) {
    if (root >= g_.node_count() || printed_[root] || g_.node(root).kind == NodeKind::String) {
        Scalar(Value::Object(root));
        return;
    }
    Open(root);
    while (!stack_.empty()) {
        Frame& f = stack_.back();
        const Node& node = g_.node(f.node);
        if (f.next == node.count) {
            out_ += node.kind == NodeKind::Class ? "}}" : "]}";
            stack_.pop_back();
            continue;
        }
        // Advanced before the child is opened, so the frame resumes at the following slot when the
        // child is popped.
        const uint32_t i = f.next++;
        if (i > 0) out_ += ',';
        if (node.kind == NodeKind::Class) Key(g_.Str(g_.members(node.info)[i].name));
        const Value& v = g_.values(f.node)[i];
        // With two slots referring to the same array, the first opens it in place, while the
        // second finds it printed and goes to Scalar for a $ref.
        if (v.IsObject() && v.node < g_.node_count() && !printed_[v.node] &&
            g_.node(v.node).kind != NodeKind::String) {
            Open(v.node);  // invalidates f
        } else {
            Scalar(v);
        }
    }
}

std::string Dumper::Run() {
    const StreamHeader& h = g_.header();
    out_ += "{\"header\":{\"root_id\":";
    AppendNumber(out_, h.root_id);
    out_ += ",\"header_id\":";
    AppendNumber(out_, h.header_id);
    out_ += ",\"major\":";
    AppendNumber(out_, h.major);
    out_ += ",\"minor\":";
    AppendNumber(out_, h.minor);
    out_ += "},\n\"libraries\":[";
    for (size_t i = 0; i < g_.library_count(); ++i) {
        if (i) out_ += ',';
        out_ += "{\"id\":";
        AppendNumber(out_, g_.library(static_cast<int32_t>(i)).id);
        out_ += ",\"name\":";
        LibraryName(static_cast<int32_t>(i));
        out_ += '}';
    }
    out_ += "],\n\"classes\":[";
    for (uint32_t i = 0; i < g_.layout_count(); ++i) {
        const ClassLayout& l = g_.layout(i);
        out_ += i ? ",\n" : "\n";
        out_ += "{\"class\":";
        Str(g_.Str(l.name));
        out_ += ",\"library\":";
        LibraryName(l.library);
        out_ += ",\"members\":[";
        bool first = true;
        for (const MemberInfo& m : g_.members(i)) {
            if (!first) out_ += ',';
            first = false;
            out_ += "{\"name\":";
            Str(g_.Str(m.name));
            out_ += ",\"type\":";
            Type(m.type);
            out_ += '}';
        }
        out_ += "]}";
    }
    out_ += "],\n\"records\":[";
    bool first = true;
    for (const RecordEntry& r : g_.records()) {
        out_ += first ? "\n" : ",\n";
        first = false;
        out_ += "{\"offset\":";
        AppendNumber(out_, r.offset);
        out_ += ",\"type\":";
        Str(Name(r.type));
        if (r.id != 0) {
            out_ += ",\"id\":";
            AppendNumber(out_, r.id);
        }
        out_ += '}';
    }
    out_ += "],\n\"root\":";
    if (g_.root() >= g_.node_count()) {
        out_ += "null";
    } else {
        Objects(g_.root());
    }
    first = true;
    // Nodes are taken in index order, so if an unreached node 5 refers to an unreached node 3,
    // node 3 gets its own entry and 5 holds a $ref to it; if 3 refers to 5 instead, 5 is nested in
    // 3.
    for (NodeId n = 0; n < g_.node_count(); ++n) {
        if (printed_[n] || g_.node(n).kind == NodeKind::String) continue;
        out_ += first ? ",\n\"unreachable\":[" : ",";
        first = false;
        Objects(n);
    }
    if (!first) out_ += ']';
    out_ += "}\n";
    // Moves the member out, so a Dumper serves one Run.
    return std::move(out_);
}

}  // namespace

std::string DumpJson(const Graph& graph) {
    return Dumper(graph).Run();
}

std::string DumpJson(std::span<const uint8_t> bytes) {
    ReadOptions options;
    // Fills the records section, which stays empty for graphs read without it.
    options.keep_records = true;
    Result<Graph> graph = Read(bytes, options);
    // A failed read still yields valid JSON, an object with the single key "error".
    if (!graph) {
        std::string out = "{\"error\":";
        AppendEscaped(out, graph.error());
        out += "}\n";
        return out;
    }
    return DumpJson(graph.value());
}

}  // namespace nrbf
