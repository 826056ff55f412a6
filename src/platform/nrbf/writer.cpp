/*
 * Turns a graph into a byte stream: Run writes the header, then walks a queue of nodes that grows
 * while it is being walked. Writing a class or an array gives ids to the objects it refers to and
 * queues the new ones for records of their own. The methods share one output buffer, one id
 * counter and the tables of ids already given, so the order of calls is part of the output: moving
 * a call that takes an id changes the numbers in the stream. A failure returns false up the call
 * chain, and Run reports the first message recorded.
 */
#include "platform/nrbf/writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/nrbf/utf8.h"

namespace nrbf {
namespace {

// The writer replays .NET's ObjectWriter: one id counter feeds every object id request, whether
// it returns a new id or an existing one (so a second reference to an object still uses up a
// number); structs written inline take the negated next number; library records take a number
// too. Reference-type members become MemberReference records and their objects are queued and
// written after the current one, breadth-first. The first object of a class name writes the
// full record with member types, later objects with the same members write ClassWithId.
class Writer {
public:
    Writer(const Graph& g, const WriteOptions& options)
        : g_(g),
          opt_(options),
          ids_(g.node_count(), 0),
          library_ids_(g.library_count(), 0),
          layout_state_(g.layout_count(), State::Unknown),
          reuse_id_(g.layout_count(), 0) {}

    Result<std::vector<uint8_t>> Run();

private:
    // Unknown until the first object of a layout is written. After that, Reuse points back to an
    // earlier full record through reuse_id_, and Full repeats the full record for each object of
    // the layout.
    enum class State : uint8_t { Unknown, Reuse, Full };

    // Keeps the first message, so a later failure cannot hide the cause, and returns false so that
    // callers can return the call itself.
    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    // Room for n more bytes; the buffer is sized ahead and trimmed at the end.
    uint8_t* Grow(size_t n) {
        // At least doubles the buffer, so many small writes stay cheap on average. A resize may
        // move the data, so the returned pointer holds only until the next call.
        if (out_.size() - used_ < n) out_.resize(std::max(out_.size() * 2, used_ + n + 256));
        uint8_t* p = out_.data() + used_;
        used_ += n;
        return p;
    }
    void U8(uint8_t v) { *Grow(1) = v; }
    template <class T>
    void Store(T v) {
        uint8_t* p = Grow(sizeof(T));
        // The stream is little-endian. On other hosts the shifts put the low byte first, so
        // 0x01020304 goes out as 04 03 02 01 either way.
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &v, sizeof(T));
        } else {
            for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
        }
    }
    // Writes the low bytes of v; a size other than 1, 2 or 4 writes all eight.
    void LE(uint64_t v, int bytes) {
        switch (bytes) {
            case 1:
                U8(static_cast<uint8_t>(v));
                break;
            case 2:
                Store(static_cast<uint16_t>(v));
                break;
            case 4:
                Store(static_cast<uint32_t>(v));
                break;
            default:
                Store(v);
                break;
        }
    }
    void I32(int32_t v) { LE(static_cast<uint32_t>(v), 4); }
    void Record(RecordType t) {
        // Held-back nulls must go out before the next record, or they would land behind an element
        // that follows them in the array.
        FlushNulls();
        U8(static_cast<uint8_t>(t));
    }
    void String(std::string_view s);
    void FlushNulls();
    void AppendChars(const std::u16string& units);

    bool CheckNode(NodeId n);
    bool NextId(int32_t& id);
    bool IdFor(NodeId n, int32_t& id, bool& is_new);
    bool Schedule(NodeId n, int32_t& id);
    bool EnsureLibrary(int32_t library);
    int32_t TypeLibrary(const TypeRef& t) const {
        return t.binary == BinaryType::Class ? t.library : kSystemLibrary;
    }
    int32_t NodeLibrary(NodeId n) const;
    bool Compatible(uint32_t a, uint32_t b) const;

    bool WriteClass(NodeId n, int32_t id, uint32_t depth);
    bool WriteClassRecord(NodeId n, int32_t id);
    bool WriteFullRecord(uint32_t layout, int32_t id);
    bool WriteTypeInfo(const TypeRef& t);
    bool WriteMember(const TypeRef& type, const Value& v, uint32_t depth);
    bool WriteObjectValue(NodeId n, bool declared_object, uint32_t depth);
    bool WriteArray(NodeId n, int32_t id);
    bool WritePrimitive(const Value& v);

    // Held by reference, so the graph must outlive the writer.
    const Graph& g_;
    WriteOptions opt_;
    std::vector<uint8_t> out_;
    // Bytes written so far. out_ is usually larger, and Run trims it to this size.
    size_t used_ = 0;
    // Wider than the ids themselves, so it can step past 0x7FFFFFFF and be caught by NextId
    // instead of overflowing.
    int64_t next_id_ = 1;
    std::vector<int32_t> ids_;  // 0 until the node is given an id
    // The last node that went through IdFor, kept with its id; EnsureLibrary clears it.
    NodeId previous_ = kNoNode;
    int32_t previous_id_ = 0;
    // 0 until the library's record has been started.
    std::vector<int32_t> library_ids_;
    std::vector<State> layout_state_;
    // Id of the object whose full record the layout points back to; meaningful only in
    // State::Reuse.
    std::vector<int32_t> reuse_id_;
    std::unordered_map<StrId, std::pair<uint32_t, int32_t>> class_table_;  // name -> layout, id
    // Nodes that have an id and get a record of their own. Entries are never removed; Run moves an
    // index along instead.
    std::vector<NodeId> queue_;
    uint32_t pending_nulls_ = 0;
    std::string error_;
};

// The length prefix counts bytes and goes out in groups of seven bits, lowest first, with the top
// bit set on every byte but the last. A length of 300 gives AC 02.
void Writer::String(std::string_view s) {
    auto length = static_cast<uint32_t>(s.size());
    while (length >= 0x80) {
        U8(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    U8(static_cast<uint8_t>(length));
    if (!s.empty()) std::memcpy(Grow(s.size()), s.data(), s.size());
}

// Writes no length of its own. For an array, the count in its record is in UTF-16 units, which can
// differ from the number of bytes written here.
void Writer::AppendChars(const std::u16string& units) {
    std::vector<uint8_t> utf8;
    AppendUtf16AsUtf8(utf8, units.data(), units.size());
    if (!utf8.empty()) std::memcpy(Grow(utf8.size()), utf8.data(), utf8.size());
}

// Nulls in a single-dimension array are held back and written as one run.
void Writer::FlushNulls() {
    // Uses U8 and not Record, which would call back into this method. A single null takes one
    // byte, a run of 2 to 255 takes two, and a longer run takes five.
    const uint32_t n = pending_nulls_;
    if (n == 0) return;
    pending_nulls_ = 0;
    if (n == 1) {
        U8(static_cast<uint8_t>(RecordType::ObjectNull));
    } else if (n < 256) {
        U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
        U8(static_cast<uint8_t>(n));
    } else {
        U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
        I32(static_cast<int32_t>(n));
    }
}

bool Writer::CheckNode(NodeId n) {
    if (n < g_.node_count()) return true;
    return Fail("a value refers to node " + std::to_string(n) + ", which is not in the graph");
}

bool Writer::NextId(int32_t& id) {
    if (next_id_ > 0x7FFFFFFF) return Fail("the graph needs more than 2^31 object ids");
    id = static_cast<int32_t>(next_id_++);
    return true;
}

// The node must already be known to be in the graph, since it indexes ids_ directly. Requests for
// A, B, A return 1, 2, 1 and the next new node gets 4, because the third request used up 3.
// Requests for A, A, B return 1, 1, 2.
bool Writer::IdFor(NodeId n, int32_t& id, bool& is_new) {
    is_new = false;
    if (n == previous_) {  // .NET skips the lookup, and the counter, for a repeat of the last one
        id = previous_id_;
        return true;
    }
    int32_t candidate = 0;
    if (!NextId(candidate)) return false;
    if (ids_[n] == 0) {
        ids_[n] = candidate;
        is_new = true;
    }
    id = ids_[n];
    previous_ = n;
    previous_id_ = id;
    return true;
}

// Queues a node only on its first request, so shared objects and cycles still lead to one record
// per object.
bool Writer::Schedule(NodeId n, int32_t& id) {
    bool is_new = false;
    if (!IdFor(n, id, is_new)) return false;
    if (is_new) queue_.push_back(n);
    return true;
}

// Writes a library's record the first time the library is needed. A negative index stands for a
// system type, which needs none.
bool Writer::EnsureLibrary(int32_t library) {
    if (library < 0 ||
        (static_cast<size_t>(library) < library_ids_.size() && library_ids_[library] != 0)) {
        return true;
    }
    if (static_cast<size_t>(library) >= library_ids_.size()) {
        return Fail("library index " + std::to_string(library) + " is not in the graph");
    }
    int32_t id = 0;
    if (!NextId(id)) return false;
    library_ids_[library] = id;
    // After a library record the next request goes through the counter again, even if it is for
    // the same node as the last one.
    previous_ = kNoNode;
    Record(RecordType::BinaryLibrary);
    I32(id);
    String(g_.Str(g_.library(library).name));
    return true;
}

// A class uses its layout's library and an array that of its element type; other nodes count as
// system.
int32_t Writer::NodeLibrary(NodeId n) const {
    const Node& node = g_.node(n);
    if (node.kind == NodeKind::Class) return g_.layout(node.info).library;
    if (node.kind == NodeKind::Array) return TypeLibrary(g_.ArrayOf(n)->element);
    return kSystemLibrary;
}

// .NET reuses a class record for another object of the same class name when the member names
// and types match.
bool Writer::Compatible(uint32_t a, uint32_t b) const {
    if (a == b) return true;
    const auto ma = g_.members(a);
    const auto mb = g_.members(b);
    if (ma.size() != mb.size()) return false;
    // Compares position by position, so the same members in a different order do not match.
    for (size_t i = 0; i < ma.size(); ++i) {
        if (ma[i].name != mb[i].name || !(ma[i].type == mb[i].type)) return false;
    }
    return true;
}

// Writes the libraries, then the class record, then the member values in layout order. The id is
// negative for a struct written in place. Depth counts only such nested structs, since queued
// objects start again at 0, and the limit ends the recursion when a struct leads back to itself.
bool Writer::WriteClass(NodeId n, int32_t id, uint32_t depth) {
    if (depth > opt_.max_depth) {
        return Fail("structs nested deeper than " + std::to_string(opt_.max_depth) +
                    " (a struct that contains itself?)");
    }
    const Node& node = g_.node(n);
    if (!EnsureLibrary(g_.layout(node.info).library)) return false;
    const auto members = g_.members(node.info);
    // Indexed by member below, so the node must hold a value for each member of its layout.
    const auto values = g_.values(n);
    // Libraries of the member objects are announced before the record that refers to them.
    for (size_t i = 0; i < members.size(); ++i) {
        const TypeRef& t = members[i].type;
        if (t.binary == BinaryType::Primitive || t.binary == BinaryType::String) continue;
        const Value& v = values[i];
        int32_t library = kSystemLibrary;
        if (v.IsObject()) {
            // NodeLibrary reads the node, so the check cannot wait for WriteObjectValue.
            if (!CheckNode(v.node)) return false;
            library = NodeLibrary(v.node);
        } else if (v.IsNull()) {
            library = TypeLibrary(t);
        }
        // The library of the actual object goes before that of the declared type; if both are new,
        // this order decides which one gets the lower id.
        if (!EnsureLibrary(library) || !EnsureLibrary(TypeLibrary(t))) return false;
    }
    if (!WriteClassRecord(n, id)) return false;
    for (size_t i = 0; i < members.size(); ++i) {
        if (!WriteMember(members[i].type, values[i], depth)) return false;
    }
    return true;
}

// Chooses between a full and a short record once per layout and remembers the choice. If object 1
// has written the full record of a class name and object 5 has a different but matching layout of
// that name, object 5 writes ClassWithId with 5 and 1, followed by its values.
bool Writer::WriteClassRecord(NodeId n, int32_t id) {
    const uint32_t layout = g_.node(n).info;
    // A reference, so the assignments below are stored for later objects of the layout.
    State& state = layout_state_[layout];
    if (state == State::Unknown) {
        const StrId name = g_.layout(layout).name;
        auto it = class_table_.find(name);
        if (it == class_table_.end()) {
            // This object defines the layout for later objects of the class.
            class_table_.emplace(name, std::make_pair(layout, id));
            state = State::Reuse;
            reuse_id_[layout] = id;
            return WriteFullRecord(layout, id);
        }
        if (Compatible(it->second.first, layout)) {
            state = State::Reuse;
            reuse_id_[layout] = it->second.second;
        } else {
            state = State::Full;  // .NET's table keeps the first layout of a name
        }
    }
    if (state == State::Full) return WriteFullRecord(layout, id);
    Record(RecordType::ClassWithId);
    I32(id);
    I32(reuse_id_[layout]);
    return true;
}

bool Writer::WriteFullRecord(uint32_t layout, int32_t id) {
    const ClassLayout& l = g_.layout(layout);
    const auto members = g_.members(layout);
    const bool system = l.library < 0;
    Record(system ? RecordType::SystemClassWithMembersAndTypes
                  : RecordType::ClassWithMembersAndTypes);
    I32(id);
    String(g_.Str(l.name));
    I32(static_cast<int32_t>(members.size()));
    // The format groups this data by kind: all names, then all type bytes, then the extra type
    // data. Merging the loops would interleave them and break the layout.
    for (const MemberInfo& m : members) String(g_.Str(m.name));
    for (const MemberInfo& m : members) U8(static_cast<uint8_t>(m.type.binary));
    for (const MemberInfo& m : members) {
        if (!WriteTypeInfo(m.type)) return false;
    }
    // WriteClass has already called EnsureLibrary for this layout, so the id is set.
    if (!system) I32(library_ids_[l.library]);
    return true;
}

// Adds what the type byte alone does not say: the primitive code, or the class name and, for
// Class, the library id. Other types add nothing.
bool Writer::WriteTypeInfo(const TypeRef& t) {
    switch (t.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            if (!IsValuePrimitive(t.primitive)) return Fail("a type refers to no primitive type");
            U8(static_cast<uint8_t>(t.primitive));
            return true;
        case BinaryType::SystemClass:
        case BinaryType::Class:
            if (t.class_name >= g_.string_count()) return Fail("a class type has no name");
            String(g_.Str(t.class_name));
            if (t.binary == BinaryType::Class) {
                // The id must exist by now, because a library record cannot be started in the
                // middle of the record being written.
                if (t.library < 0 || static_cast<size_t>(t.library) >= library_ids_.size() ||
                    library_ids_[t.library] == 0) {
                    return Fail("class type " + std::string(g_.Str(t.class_name)) +
                                " has no library");
                }
                I32(library_ids_[t.library]);
            }
            return true;
        default:
            return true;
    }
}

bool Writer::WriteMember(const TypeRef& type, const Value& v, uint32_t depth) {
    const bool primitive_member = type.binary == BinaryType::Primitive;
    switch (v.kind) {
        case ValueKind::Null:
            if (primitive_member) return Fail("null in a member of primitive type");
            Record(RecordType::ObjectNull);
            return true;
        case ValueKind::Primitive:
            if (primitive_member) {
                // The class record already states the type and only the bare value follows, so
                // another type would be read back with the wrong size or meaning.
                if (v.type != type.primitive) {
                    return Fail(std::string(Name(v.type)) + " value in a member declared " +
                                Name(type.primitive));
                }
                return WritePrimitive(v);
            }
            // A primitive boxed in an object member carries its type.
            if (!IsValuePrimitive(v.type)) return Fail("a value has no primitive type");
            Record(RecordType::MemberPrimitiveTyped);
            U8(static_cast<uint8_t>(v.type));
            return WritePrimitive(v);
        case ValueKind::Object:
            if (primitive_member) {
                return Fail(std::string("an object in a member declared ") + Name(type.primitive));
            }
            return WriteObjectValue(v.node, type.binary == BinaryType::Object, depth);
    }
    return Fail("a value of unknown kind");
}

// Strings are written in place on first use and by reference afterwards, structs are written in
// place unless boxed, and the rest become references to queued objects.
bool Writer::WriteObjectValue(NodeId n, bool declared_object, uint32_t depth) {
    if (!CheckNode(n)) return false;
    const Node& node = g_.node(n);
    int32_t id = 0;
    if (node.kind == NodeKind::String) {
        bool is_new = false;
        // Calls IdFor and not Schedule: the string is written right here, so queuing it would
        // write it twice.
        if (!IdFor(n, id, is_new)) return false;
        if (is_new) {
            Record(RecordType::BinaryObjectString);
            I32(id);
            String(g_.Text(n));
        } else {
            Record(RecordType::MemberReference);
            I32(id);
        }
        return true;
    }
    // A struct is written in place, except in an object slot where .NET boxes it into an
    // object of its own.
    if (node.kind == NodeKind::Class && node.value_type && !declared_object) {
        // The number is not stored in ids_, so a struct node reached from two slots is written out
        // twice under different ids. With the counter at 7 the struct gets -7.
        if (!NextId(id)) return false;
        return WriteClass(n, -id, depth + 1);
    }
    if (!Schedule(n, id)) return false;
    Record(RecordType::MemberReference);
    I32(id);
    return true;
}

// Picks the record form, writes its header and then the elements in stored order.
bool Writer::WriteArray(NodeId n, int32_t id) {
    const ArrayInfo& a = *g_.ArrayOf(n);
    const TypeRef& element = a.element;
    const auto lengths = g_.lengths(n);
    const auto lower = g_.lower_bounds(n);
    // Has to come before the array's record, whose type data refers to the library by id.
    if (!EnsureLibrary(TypeLibrary(element))) return false;

    bool offset = false;
    for (int32_t lb : lower) offset = offset || lb != 0;
    const bool jagged = a.shape == ArrayShape::Jagged || a.shape == ArrayShape::JaggedOffset;
    // 0 is single, 1 jagged and 2 rectangular, with 3 added for a non-zero lower bound. A
    // two-dimensional array with lower bounds of 1 gives 5. A rank above 1 takes precedence over
    // jagged.
    uint8_t shape = a.rank > 1 ? 2 : jagged ? 1 : 0;
    // Taken before the offset is added, so a one-dimensional array with a lower bound still has
    // its nulls joined into runs.
    const bool single = shape == 0;
    if (offset) shape += 3;

    // The short records have no field for shape, rank or lower bounds, nor for a class name, so
    // anything that needs one of these takes the BinaryArray form.
    const bool compact =
        single && !offset &&
        (element.binary == BinaryType::Primitive || element.binary == BinaryType::String ||
         element.binary == BinaryType::Object);
    const auto count = static_cast<int32_t>(g_.node(n).count);
    if (compact) {
        if (element.binary == BinaryType::Primitive) {
            if (!IsValuePrimitive(element.primitive)) return Fail("an array of no primitive type");
            Record(RecordType::ArraySinglePrimitive);
            I32(id);
            I32(count);
            U8(static_cast<uint8_t>(element.primitive));
        } else {
            Record(element.binary == BinaryType::String ? RecordType::ArraySingleString
                                                        : RecordType::ArraySingleObject);
            I32(id);
            I32(count);
        }
    } else {
        Record(RecordType::BinaryArray);
        I32(id);
        U8(shape);
        I32(static_cast<int32_t>(a.rank));
        for (int32_t len : lengths) I32(len);
        if (offset) {
            for (int32_t lb : lower) I32(lb);
        }
        U8(static_cast<uint8_t>(element.binary));
        if (!WriteTypeInfo(element)) return false;
    }

    const auto values = g_.values(n);
    // Primitive elements follow each other without record headers, so a null or a value of another
    // type cannot be expressed and fails.
    if (element.binary == BinaryType::Primitive) {
        const bool chars = element.primitive == PrimitiveType::Char;
        std::u16string units;
        for (const Value& v : values) {
            if (!v.Is(element.primitive)) {
                return Fail(std::string("an array of ") + Name(element.primitive) +
                            " holds another value");
            }
            if (chars) {
                // .NET encodes a char[] as one UTF-8 text, so a surrogate pair becomes one
                // 4-byte sequence; the reader splits it back into two elements.
                units.push_back(v.AsChar());
            } else if (!WritePrimitive(v)) {
                return false;
            }
        }
        // Writes nothing unless the elements are chars, because units stays empty for other types.
        AppendChars(units);
        return true;
    }
    const bool declared_object = element.binary == BinaryType::Object;
    for (const Value& v : values) {
        if (v.IsNull()) {
            if (single) {
                ++pending_nulls_;
            } else {
                Record(RecordType::ObjectNull);
            }
        } else if (v.IsObject()) {
            // Nesting is counted afresh for each element, so a struct element is written at depth
            // 1.
            if (!WriteObjectValue(v.node, declared_object, 0)) return false;
        } else {
            if (!IsValuePrimitive(v.type)) return Fail("a value has no primitive type");
            Record(RecordType::MemberPrimitiveTyped);
            U8(static_cast<uint8_t>(v.type));
            if (!WritePrimitive(v)) return false;
        }
    }
    // Nulls at the end of the array have no later element to push them out; this leaves none
    // pending when the next object starts.
    FlushNulls();
    return true;
}

// Writes the value without its type code, which callers put in front where the context does not
// give it.
bool Writer::WritePrimitive(const Value& v) {
    switch (v.type) {
        case PrimitiveType::Boolean:
            U8(v.bits != 0 ? 1 : 0);
            return true;
        case PrimitiveType::Char:
            AppendChars(std::u16string(1, v.AsChar()));
            return true;
        case PrimitiveType::Decimal:
            // For a Decimal, bits is an index into the graph's strings and not the number itself.
            if (v.bits >= g_.string_count()) return Fail("a Decimal has no text");
            String(g_.Str(static_cast<StrId>(v.bits)));
            return true;
        default:
            break;
    }
    const int size = FixedSize(v.type);
    if (size == 0) return Fail("a value has no primitive type");
    LE(v.bits, size);
    return true;
}

// Good for one call per Writer: it moves the buffer out and leaves the counter and tables as they
// are.
Result<std::vector<uint8_t>> Writer::Run() {
    const NodeId root = g_.root();
    if (root >= g_.node_count()) return Error{"the graph has no root"};
    out_.resize(256 + g_.node_count() * 14);  // about what a grid of small structs takes
    int32_t root_id = 0;
    bool is_new = false;
    // The root makes the first request and so gets id 1, which the header needs before any record
    // is written.
    if (!IdFor(root, root_id, is_new)) return Error{error_};
    U8(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
    I32(root_id);
    I32(-1);  // no header object
    I32(1);
    I32(0);
    queue_.push_back(root);
    // Walks by index because writing a node can append to queue_ and move its storage.
    for (size_t head = 0; head < queue_.size(); ++head) {
        const NodeId n = queue_[head];
        const Node& node = g_.node(n);
        bool ok = true;
        if (node.kind == NodeKind::Class) {
            ok = WriteClass(n, ids_[n], 0);
        } else if (node.kind == NodeKind::Array) {
            ok = WriteArray(n, ids_[n]);
        } else {
            // A string gets here only as the root; WriteObjectValue writes the others in place.
            Record(RecordType::BinaryObjectString);
            I32(ids_[n]);
            String(g_.Text(n));
        }
        if (!ok) return Error{error_};
    }
    Record(RecordType::MessageEnd);
    out_.resize(used_);
    return std::move(out_);
}

}  // namespace

Result<std::vector<uint8_t>> Write(const Graph& graph, const WriteOptions& options) {
    return Writer(graph, options).Run();
}

}  // namespace nrbf
