/*
 * Decodes a binary object-graph stream front to back in a single pass and builds a Graph of nodes,
 * value slots, class layouts and arrays. Read makes one Reader, and Run checks the header, then
 * reads top-level records until MessageEnd; ReadObject and ReadRecordValue call each other for
 * records nested in members and elements. All steps share the cursor pos_, the id table and the
 * vectors inside graph_, which can grow during any nested read, so positions are kept as indices.
 * References to ids not yet seen are queued and patched after MessageEnd, and the root is looked
 * up last. The first failure sets error_, and each caller then returns false up to Run.
 */
#include "platform/nrbf/reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/nrbf/graph_internal.h"
#include "platform/nrbf/utf8.h"

namespace nrbf {
namespace {

using detail::GraphAccess;

// Object id -> node. The ids a real writer hands out are small and dense (positive for
// reference types, negative for structs), so they go into two vectors; far-off ids, which only
// crafted streams carry, fall back to a hash map.
class IdTable {
public:
    // The limit caps how far the two vectors can grow. Reader passes the stream size plus 64, so
    // one huge id in a tiny stream costs a hash entry and not a huge vector.
    explicit IdTable(size_t dense_limit) : limit_(dense_limit) {}

    // Returns kNoNode for an id not inserted so far, whether it lies past the end of a vector, in
    // an unfilled gap or outside the map. Id 0 also ends up there, since Register refuses to
    // insert it.
    NodeId Find(int32_t id) const {
        const uint64_t key = Key(id);
        const std::vector<NodeId>& vec = id >= 0 ? positive_ : negative_;
        if (key < limit_) return key < vec.size() ? vec[key] : kNoNode;
        auto it = sparse_.find(id);
        return it == sparse_.end() ? kNoNode : it->second;
    }

    // False when the id is already taken.
    bool Insert(int32_t id, NodeId node) {
        const uint64_t key = Key(id);
        if (key >= limit_) return sparse_.emplace(id, node).second;
        std::vector<NodeId>& vec = id >= 0 ? positive_ : negative_;
        if (key >= vec.size()) {
            // Grows to at least double, so rising ids cost amortized constant time, but not past
            // the limit. With 8 entries, key 8 gives max(9, 16) = 16. As key is below limit_ here,
            // the result still covers key.
            vec.resize(std::min<size_t>(limit_, std::max<size_t>(key + 1, vec.size() * 2)),
                       kNoNode);
        }
        if (vec[key] != kNoNode) return false;
        vec[key] = node;
        return true;
    }

private:
    // Distance from zero, used as the index within the vector for that sign: 5 and -5 both give 5.
    // Widening before the negation matters for the lowest int32, whose positive counterpart does
    // not fit in 32 bits.
    static uint64_t Key(int32_t id) {
        return id >= 0 ? static_cast<uint64_t>(id) : static_cast<uint64_t>(-int64_t{id});
    }

    size_t limit_ = 0;
    std::vector<NodeId> positive_;
    std::vector<NodeId> negative_;
    std::unordered_map<int32_t, NodeId> sparse_;
};

// Relies on the five class records having consecutive values, 1 to 5, in RecordType.
bool IsClassRecord(RecordType t) {
    return t >= RecordType::ClassWithId && t <= RecordType::ClassWithMembersAndTypes;
}

bool IsArrayRecord(RecordType t) {
    return t == RecordType::BinaryArray ||
           (t >= RecordType::ArraySinglePrimitive && t <= RecordType::ArraySingleString);
}

// Values 18 to 20 are gaps in RecordType. Method call and return records (21 and 22) count as
// known, so they are reported as unexpected and not as unknown.
bool IsKnownRecord(uint8_t t) {
    return t <= 17 || t == 21 || t == 22;
}

// .NET writes decimals in the invariant culture: an optional minus, digits, optional fraction.
bool IsDecimalText(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (digits == 0) return false;
    if (i == s.size()) return true;
    if (s[i++] != '.') return false;
    digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    return digits > 0 && i == s.size();
}

class Reader {
public:
    // The reference members bind to vectors inside graph_, so graph_ has to stay declared before
    // them: members are initialized in declaration order, whatever the order of this list. With
    // the default options a stream of 100 bytes gets 65536 + 16 * 100 = 67136 array slots.
    Reader(std::span<const uint8_t> in, const ReadOptions& options)
        : in_(in),
          opt_(options),
          objects_(in.size() + 64),
          libraries_(GraphAccess::libraries(graph_)),
          layouts_(GraphAccess::layouts(graph_)),
          members_(GraphAccess::members(graph_)),
          nodes_(GraphAccess::nodes(graph_)),
          values_(GraphAccess::values(graph_)),
          slot_budget_(options.slot_budget_base +
                       uint64_t{options.slot_budget_per_byte} * in.size()) {
        // A stream of small structs (the common large case) holds about one node per 13
        // bytes and one slot per 7; sizing for that up front saves the regrowth copies.
        nodes_.reserve(in.size() / 12 + 16);
        values_.reserve(in.size() / 6 + 16);
    }

    Result<Graph> Run();

private:
    // A slot whose reference named an id not yet read. The slot is an index into values_ because a
    // pointer would dangle when the vector grows; the offset is that of the reference record, for
    // the error message.
    struct Fixup {
        uint32_t slot = 0;
        int32_t id = 0;
        size_t offset = 0;
    };

    // Names the record being read in error messages, restoring the outer one when it ends.
    class Label {
    public:
        Label(Reader& r, const char* name) : r_(r), saved_(r.record_) { r.record_ = name; }
        ~Label() { r_.record_ = saved_; }

    private:
        Reader& r_;
        const char* saved_;
    };

    // Keeps the first message, which comes from the innermost failure, and drops later ones.
    // Returning false lets callers write return Fail(...) in one step.
    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    static std::string At(size_t offset) { return " at offset " + std::to_string(offset); }
    // Has to run before pos_ moves, so that the message gives the place where the field that did
    // not fit begins.
    bool Truncated(const char* what) {
        return Fail("truncated stream at offset " + std::to_string(pos_) + " reading " + record_ +
                    " " + what);
    }
    // Every read checks this before it advances pos_, which keeps pos_ at or below the stream
    // size. The unsigned subtraction would wrap to a huge number otherwise.
    size_t remaining() const { return in_.size() - pos_; }

    bool ReadU8(uint8_t& v, const char* what);
    bool ReadI32(int32_t& v, const char* what);
    bool ReadLE(uint64_t& v, int bytes, const char* what);
    bool ReadString(StrId& out, const char* what);
    bool ReadChar(char16_t* units, size_t room, size_t& used, const char* what);
    bool ReadPrimitive(PrimitiveType type, Value& out, const char* what);
    bool ReadPrimitiveType(PrimitiveType& out, const char* what);

    // Called before a record's contents are read, so an outer record is listed ahead of those
    // nested in it. Records without an id pass 0; a MemberReference passes the id it points to.
    void Log(size_t offset, RecordType type, int32_t id) {
        if (opt_.keep_records) {
            GraphAccess::records(graph_).push_back({static_cast<uint32_t>(offset), type, id});
        }
    }
    bool Register(int32_t id, NodeId node, size_t offset);
    bool ReadLibrary(size_t start);
    bool ReadLibraryIndex(int32_t& index, const char* what);
    bool ReadTypeInfo(TypeRef& type);

    bool ReadObject(RecordType type, size_t start, uint32_t depth, NodeId& out);
    bool ReadClass(RecordType type, size_t start, uint32_t depth, NodeId& out);
    bool ReadStringObject(size_t start, NodeId& out);
    bool ReadArray(RecordType type, size_t start, uint32_t depth, NodeId& out);
    bool ReadPrimitiveElements(PrimitiveType type, uint32_t first, uint32_t count);
    bool ReadMember(uint32_t slot, const TypeRef& type, uint32_t depth);
    bool ReadRecordValue(uint32_t slot, uint32_t depth, uint32_t* null_run);

    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    ReadOptions opt_;
    // Owns everything the reference members below point into. Run moves it out at the very end,
    // after the last use of those references.
    Graph graph_;
    IdTable objects_;
    // Maps the library id in the stream to its position in libraries_, which is the form that
    // layouts and type references store.
    std::unordered_map<int32_t, int32_t> library_ids_;
    std::vector<Library>& libraries_;
    std::vector<ClassLayout>& layouts_;
    // Members of all layouts in one flat vector; a layout holds the index of its first member and
    // a count, so each layout's members must be appended without a gap.
    std::vector<MemberInfo>& members_;
    std::vector<Node>& nodes_;
    std::vector<Value>& values_;
    std::vector<Fixup> fixups_;
    // Array slots that may still be allocated. It is shared by all arrays of the stream and only
    // goes down.
    uint64_t slot_budget_ = 0;
    const char* record_ = "SerializedStreamHeader";
    std::string error_;
};

bool Reader::ReadU8(uint8_t& v, const char* what) {
    if (remaining() < 1) return Truncated(what);
    v = in_[pos_++];
    return true;
}

template <int N>
uint64_t LoadLE(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::conditional_t<
            N == 8, uint64_t,
            std::conditional_t<N == 4, uint32_t, std::conditional_t<N == 2, uint16_t, uint8_t>>>
            v;
        std::memcpy(&v, p, N);
        return v;
    } else {
        uint64_t v = 0;
        for (int i = 0; i < N; ++i) v |= uint64_t{p[i]} << (8 * i);
        return v;
    }
}

bool Reader::ReadLE(uint64_t& v, int bytes, const char* what) {
    if (remaining() < static_cast<size_t>(bytes)) return Truncated(what);
    const uint8_t* p = in_.data() + pos_;
    switch (bytes) {
        case 1:
            v = *p;
            break;
        case 2:
            v = LoadLE<2>(p);
            break;
        case 4:
            v = LoadLE<4>(p);
            break;
        // Stands for 8 bytes, the one other width that FixedSize gives once its 0 has been refused
        // in ReadPrimitive.
        default:
            v = LoadLE<8>(p);
            break;
    }
    pos_ += bytes;
    return true;
}

bool Reader::ReadI32(int32_t& v, const char* what) {
    if (remaining() < 4) return Truncated(what);
    v = static_cast<int32_t>(static_cast<uint32_t>(LoadLE<4>(in_.data() + pos_)));
    pos_ += 4;
    return true;
}

// The length comes first, in groups of seven bits, lowest group first, with the top bit set while
// more follow. Bytes AC 02 give 0x2C + (2 << 7) = 300. The length counts bytes, not characters.
bool Reader::ReadString(StrId& out, const char* what) {
    const size_t start = pos_;
    uint32_t length = 0;
    for (int i = 0;; ++i) {
        uint8_t b = 0;
        if (!ReadU8(b, what)) return false;
        // Four bytes have supplied 28 bits, so the fifth may add only three, for a maximum of 2^31
        // - 1. A set continuation bit also makes it larger than 7, so this test ends the loop too.
        if (i == 4 && b > 0x07) {
            return Fail("string length prefix" + At(start) +
                        " is longer than 5 bytes or above 2^31 (" + record_ + " " + what + ")");
        }
        length |= uint32_t{b & 0x7Fu} << (7 * i);
        if (!(b & 0x80)) break;
    }
    // Checked before the string view is formed, so a false length cannot reach outside the input.
    if (length > remaining()) {
        return Fail("string length " + std::to_string(length) + At(start) +
                    " runs past the end of the stream (" + record_ + " " + what + ")");
    }
    const auto* p = reinterpret_cast<const char*>(in_.data() + pos_);
    out = graph_.Intern(std::string_view(p, length));
    pos_ += length;
    return true;
}

// Decodes one UTF-8 character into one or two UTF-16 units and sets used to the number written.
// The caller passes in room how many slots it can fill; pos_ moves only on success.
bool Reader::ReadChar(char16_t* units, size_t room, size_t& used, const char* what) {
    const size_t start = pos_;
    if (remaining() < 1) return Truncated(what);
    const uint8_t lead = in_[pos_];
    // The lead byte alone gives the sequence length, so the bounds check can be made before
    // DecodeUtf8 looks at the other bytes.
    const size_t need = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (remaining() < need) return Truncated(what);
    uint32_t cp = 0;
    const size_t n = DecodeUtf8(in_.data() + pos_, need, cp);
    if (n == 0) return Fail("invalid UTF-8 in Char" + At(start));
    if (cp >= 0x10000) {
        // Only a char array can hold the two UTF-16 halves of such a character.
        if (room < 2) return Fail("Char" + At(start) + " lies outside the 16-bit range");
        // For U+1F600 this leaves 0xF600. The upper ten bits, 0x3D, give 0xD83D and the lower ten,
        // 0x200, give 0xDE00.
        cp -= 0x10000;
        units[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
        units[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        used = 2;
    } else {
        units[0] = static_cast<char16_t>(cp);
        used = 1;
    }
    pos_ += n;
    return true;
}

bool Reader::ReadPrimitiveType(PrimitiveType& out, const char* what) {
    uint8_t b = 0;
    if (!ReadU8(b, what)) return false;
    // Tested before the tag is stored, so later code can rely on each declared primitive having
    // either a fixed size or the Char or Decimal encoding.
    if (!IsValuePrimitive(static_cast<PrimitiveType>(b))) {
        return Fail("invalid primitive type " + std::to_string(b) + At(pos_ - 1) + " in " +
                    record_);
    }
    out = static_cast<PrimitiveType>(b);
    return true;
}

bool Reader::ReadPrimitive(PrimitiveType type, Value& out, const char* what) {
    switch (type) {
        case PrimitiveType::Char: {
            char16_t unit[2] = {};
            size_t used = 0;
            // A room of 1 makes ReadChar refuse a character that needs two units, since a single
            // value has one slot.
            if (!ReadChar(unit, 1, used, what)) return false;
            out = Value::Char(unit[0]);
            return true;
        }
        case PrimitiveType::Decimal: {
            const size_t start = pos_;
            StrId text = kNoStr;
            if (!ReadString(text, what)) return false;
            if (!IsDecimalText(graph_.Str(text))) return Fail("invalid Decimal text" + At(start));
            out = Value::Decimal(text);
            return true;
        }
        default:
            break;
    }
    const int size = FixedSize(type);
    if (size == 0) return Fail(std::string("invalid primitive type in ") + record_);
    uint64_t raw = 0;
    if (!ReadLE(raw, size, what)) return false;
    // Brings the raw bits into the form the Value factories produce, so that equality on bits
    // works. Any nonzero Boolean byte becomes 1, and signed types are sign-extended: an SByte byte
    // FF becomes 64 one bits, the same as Value::SByte(-1).
    if (type == PrimitiveType::Boolean) raw = raw != 0;
    if (type == PrimitiveType::SByte) raw = static_cast<uint64_t>(int64_t{int8_t(raw)});
    if (type == PrimitiveType::Int16) raw = static_cast<uint64_t>(int64_t{int16_t(raw)});
    if (type == PrimitiveType::Int32) raw = static_cast<uint64_t>(int64_t{int32_t(raw)});
    out = Value::Prim(type, raw);
    return true;
}

// Callers pass the index the node is about to get, nodes_.size(), and must append the node right
// after success. Id 0 is refused, which also means no reference to 0 can resolve.
bool Reader::Register(int32_t id, NodeId node, size_t offset) {
    if (id == 0) return Fail(std::string(record_) + At(offset) + " has object id 0");
    if (!objects_.Insert(id, node)) {
        return Fail("duplicate object id " + std::to_string(id) + At(offset));
    }
    return true;
}

bool Reader::ReadLibrary(size_t start) {
    Label label(*this, "BinaryLibrary");
    int32_t id = 0;
    StrId name = kNoStr;
    if (!ReadI32(id, "library id") || !ReadString(name, "library name")) return false;
    Log(start, RecordType::BinaryLibrary, id);
    const auto index = static_cast<int32_t>(libraries_.size());
    // The index is the position the push_back below will fill. Emplacing first lets a repeated id
    // fail without adding a second library.
    if (!library_ids_.emplace(id, index).second) {
        return Fail("duplicate library id " + std::to_string(id) + At(start));
    }
    libraries_.push_back({name, id});
    return true;
}

// Resolves at once, unlike object references: a library has to be read before the first record
// that names it.
bool Reader::ReadLibraryIndex(int32_t& index, const char* what) {
    const size_t start = pos_;
    int32_t id = 0;
    if (!ReadI32(id, what)) return false;
    auto it = library_ids_.find(id);
    if (it == library_ids_.end()) {
        return Fail("unknown library id " + std::to_string(id) + At(start) + " in " + record_);
    }
    index = it->second;
    return true;
}

// Expects type.binary to be set already, since it decides what follows in the stream. The kinds
// that fall to the default carry no extra bytes.
bool Reader::ReadTypeInfo(TypeRef& type) {
    switch (type.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return ReadPrimitiveType(type.primitive, "member primitive type");
        case BinaryType::SystemClass:
            return ReadString(type.class_name, "class type name");
        case BinaryType::Class:
            return ReadString(type.class_name, "class type name") &&
                   ReadLibraryIndex(type.library, "class type library id");
        default:
            return true;
    }
}

bool Reader::ReadObject(RecordType type, size_t start, uint32_t depth, NodeId& out) {
    // Guards the call stack, because each nesting level is a real recursion. Top-level records
    // have depth 0 and each inline record adds 1, so with the default limit depth 256 is read and
    // 257 fails.
    if (depth > opt_.max_depth) {
        return Fail("records nested deeper than " + std::to_string(opt_.max_depth) + At(start));
    }
    if (IsClassRecord(type)) return ReadClass(type, start, depth, out);
    if (IsArrayRecord(type)) return ReadArray(type, start, depth, out);
    if (type == RecordType::BinaryObjectString) return ReadStringObject(start, out);
    return Fail(std::string("unexpected ") + Name(type) + " record" + At(start));
}

// Reads or looks up a layout, reserves the member slots and then fills them in layout order. The
// node is registered before its members are read, so a member can refer back to its own object or
// to an enclosing one without a fixup.
bool Reader::ReadClass(RecordType type, size_t start, uint32_t depth, NodeId& out) {
    Label label(*this, Name(type));
    int32_t id = 0;
    if (!ReadI32(id, "object id")) return false;
    Log(start, type, id);
    uint32_t layout = 0;
    if (type == RecordType::ClassWithId) {
        int32_t meta = 0;
        if (!ReadI32(meta, "metadata id")) return false;
        // The metadata id names an earlier object, whose layout is reused. That object may still
        // be in the middle of its own members, as when a list node holds the next node inline, and
        // it may itself have come from a ClassWithId record.
        const NodeId m = objects_.Find(meta);
        if (m == kNoNode || nodes_[m].kind != NodeKind::Class) {
            return Fail("ClassWithId" + At(start) + " refers to metadata id " +
                        std::to_string(meta) + ", which is no class read before it");
        }
        layout = nodes_[m].info;
    } else {
        StrId name = kNoStr;
        int32_t count = 0;
        if (!ReadString(name, "class name") || !ReadI32(count, "member count")) return false;
        // Each member name takes at least its one-byte length prefix, so a larger count cannot be
        // genuine. The negative test comes first because the cast would turn -1 into a huge value.
        if (count < 0 || static_cast<size_t>(count) > remaining()) {
            return Fail("member count " + std::to_string(count) + At(start) +
                        " does not fit in the stream");
        }
        const auto first = static_cast<uint32_t>(members_.size());
        for (int32_t i = 0; i < count; ++i) {
            StrId member = kNoStr;
            if (!ReadString(member, "member name")) return false;
            // Object is the type that stays for the two record kinds without type data. ReadMember
            // then expects a full record for each of their values.
            members_.push_back({member, TypeRef::Object()});
        }
        if (type == RecordType::SystemClassWithMembersAndTypes ||
            type == RecordType::ClassWithMembersAndTypes) {
            // The stream stores columns, not rows: all names, then all type bytes, then the extra
            // information for those types that have some. Hence three loops over the same members.
            for (int32_t i = 0; i < count; ++i) {
                uint8_t b = 0;
                if (!ReadU8(b, "member binary type")) return false;
                if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
                    return Fail("invalid binary type " + std::to_string(b) + At(pos_ - 1));
                }
                members_[first + i].type.binary = static_cast<BinaryType>(b);
            }
            for (int32_t i = 0; i < count; ++i) {
                if (!ReadTypeInfo(members_[first + i].type)) return false;
            }
        }
        // Stays in place for the two system class records, which carry no library id.
        int32_t library = kSystemLibrary;
        if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
            if (!ReadLibraryIndex(library, "library id")) return false;
        }
        layout = static_cast<uint32_t>(layouts_.size());
        layouts_.push_back({name, library, first, static_cast<uint32_t>(count)});
    }
    // Copied out, as is first_member below, because nested classes can add to layouts_ and move
    // its storage while the members are read.
    const uint32_t count = layouts_[layout].member_count;
    // Every member value takes at least one byte.
    if (count > remaining()) return Truncated("member values");
    const auto node = static_cast<NodeId>(nodes_.size());
    if (!Register(id, node, start)) return false;
    // The slots form one block reserved before any member is read, so nested objects get theirs
    // behind it. With 10 slots in use, a class of 3 members takes 10 to 12, and a struct inline in
    // its first member starts at 13.
    const auto first_slot = static_cast<uint32_t>(values_.size());
    nodes_.push_back({NodeKind::Class, id < 0, id, layout, first_slot, count});
    values_.resize(values_.size() + count);
    const uint32_t first_member = layouts_[layout].first_member;
    for (uint32_t i = 0; i < count; ++i) {
        const TypeRef member_type = members_[first_member + i].type;  // members_ may grow
        if (!ReadMember(first_slot + i, member_type, depth)) return false;
    }
    out = node;
    return true;
}

// The node keeps the interned text in the field where a class keeps its layout, and owns no slots.
// Registering after the text is enough, since a string cannot contain a reference to itself.
bool Reader::ReadStringObject(size_t start, NodeId& out) {
    Label label(*this, "BinaryObjectString");
    int32_t id = 0;
    StrId text = kNoStr;
    if (!ReadI32(id, "object id")) return false;
    Log(start, RecordType::BinaryObjectString, id);
    if (!ReadString(text, "value")) return false;
    const auto node = static_cast<NodeId>(nodes_.size());
    if (!Register(id, node, start)) return false;
    nodes_.push_back({NodeKind::String, false, id, text, 0, 0});
    out = node;
    return true;
}

// Works in three steps: read the shape and element type, check the element count against the
// stream and the budget, and only then allocate slots and read elements. The count is a claim by
// the input, so the checks must stay ahead of the resize.
bool Reader::ReadArray(RecordType type, size_t start, uint32_t depth, NodeId& out) {
    Label label(*this, Name(type));
    int32_t id = 0;
    if (!ReadI32(id, "object id")) return false;
    Log(start, type, id);
    ArrayInfo info;
    int32_t lengths[32];
    int32_t lower[32] = {};
    if (type == RecordType::BinaryArray) {
        uint8_t shape = 0;
        int32_t rank = 0;
        if (!ReadU8(shape, "array type")) return false;
        if (shape > static_cast<uint8_t>(ArrayShape::RectangularOffset)) {
            return Fail("invalid BinaryArrayType " + std::to_string(shape) + At(pos_ - 1));
        }
        info.shape = static_cast<ArrayShape>(shape);
        if (!ReadI32(rank, "rank")) return false;
        // Must precede the length loop, as lengths and lower have room for 32 entries. Only the
        // first rank entries of lengths are ever filled.
        if (rank < 1 || rank > 32) {
            return Fail("array rank " + std::to_string(rank) + At(start) + " is outside 1..32");
        }
        info.rank = static_cast<uint32_t>(rank);
        for (int32_t r = 0; r < rank; ++r) {
            if (!ReadI32(lengths[r], "length")) return false;
        }
        // Depends on the three offset shapes coming last in ArrayShape. For other arrays the lower
        // bounds stay 0.
        if (shape >= static_cast<uint8_t>(ArrayShape::SingleOffset)) {
            for (int32_t r = 0; r < rank; ++r) {
                if (!ReadI32(lower[r], "lower bound")) return false;
            }
        }
        uint8_t b = 0;
        if (!ReadU8(b, "element binary type")) return false;
        if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
            return Fail("invalid binary type " + std::to_string(b) + At(pos_ - 1));
        }
        info.element.binary = static_cast<BinaryType>(b);
        if (!ReadTypeInfo(info.element)) return false;
    } else {
        // The one-dimensional records give just a length, and leave shape and rank at the defaults
        // of ArrayInfo.
        if (!ReadI32(lengths[0], "length")) return false;
        if (type == RecordType::ArraySinglePrimitive) {
            info.element.binary = BinaryType::Primitive;
            if (!ReadPrimitiveType(info.element.primitive, "primitive type")) return false;
        } else {
            info.element.binary =
                type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        }
    }

    // A first pass refuses negative lengths and sets total to 0 if any dimension is empty. The
    // multiplying pass is then skipped, so it does not divide by zero, and lengths such as
    // 2147483647, 2147483647, 0 count as an empty array and not as too large.
    uint64_t total = 1;
    for (uint32_t r = 0; r < info.rank; ++r) {
        if (lengths[r] < 0) {
            return Fail("negative array length " + std::to_string(lengths[r]) + At(start));
        }
        total *= lengths[r] == 0 ? 0 : 1;
    }
    constexpr uint64_t kHuge = uint64_t{1} << 40;  // above any budget, far below overflow
    for (uint32_t r = 0; total != 0 && r < info.rank; ++r) {
        // Dividing the bound tests the product before it is formed. With total at 2^40 and a next
        // length of 2, 2^40 > 2^39 and the array is refused.
        if (total > kHuge / static_cast<uint64_t>(lengths[r])) {
            return Fail("array" + At(start) + " has more elements than the stream can hold");
        }
        total *= static_cast<uint64_t>(lengths[r]);
    }
    if (info.element.binary == BinaryType::Primitive) {
        // Fixed-size elements need their full size, Char and Decimal at least a byte each.
        const uint64_t size = std::max(1, FixedSize(info.element.primitive));
        // Dividing what remains avoids a multiplication: with 39 bytes left, 39 / 4 = 9, so ten
        // Int32 elements are refused before any slot is allocated.
        if (total > remaining() / size) {
            return Fail("truncated stream at offset " + std::to_string(pos_) + ": " + record_ +
                        " of " + std::to_string(total) + " " + Name(info.element.primitive) +
                        " elements needs more bytes than remain");
        }
    }
    // The byte check above does not cover record elements, since a few bytes can stand for a long
    // run of nulls. Subtracting the total afterwards makes many medium arrays count together.
    if (total > slot_budget_) {
        return Fail("array" + At(start) + " has more elements than the stream can hold");
    }
    slot_budget_ -= total;

    const auto node = static_cast<NodeId>(nodes_.size());
    if (!Register(id, node, start)) return false;
    std::vector<ArrayInfo>& arrays = GraphAccess::arrays(graph_);
    std::vector<int32_t>& dims = GraphAccess::dims(graph_);
    info.first_dim = static_cast<uint32_t>(dims.size());
    // Lengths first, then as many lower bounds. For rank 2 with first_dim 6, the lengths are at 6
    // and 7 and the lower bounds at 8 and 9.
    dims.insert(dims.end(), lengths, lengths + info.rank);
    dims.insert(dims.end(), lower, lower + info.rank);
    const auto array = static_cast<uint32_t>(arrays.size());
    arrays.push_back(info);
    const auto first = static_cast<uint32_t>(values_.size());
    const auto count = static_cast<uint32_t>(total);
    nodes_.push_back({NodeKind::Array, false, id, array, first, count});
    values_.resize(values_.size() + count);

    if (info.element.binary == BinaryType::Primitive) {
        if (!ReadPrimitiveElements(info.element.primitive, first, count)) return false;
    } else {
        for (uint32_t i = 0; i < count;) {
            const size_t element_start = pos_;
            // Stays 1 unless a null-run record changes it. The slots of a run need no writing, as
            // resize filled them with default values, which are null.
            uint32_t run = 1;
            if (!ReadRecordValue(first + i, depth, &run)) return false;
            // Compares with the slots left, which cannot overflow as i + run could. In an array of
            // 10 with i at 7, a run of 3 fits and a run of 4 fails.
            if (run > count - i) {
                return Fail("run of " + std::to_string(run) + " nulls" + At(element_start) +
                            " overruns the array of " + std::to_string(count));
            }
            i += run;
        }
    }
    out = node;
    return true;
}

bool Reader::ReadPrimitiveElements(PrimitiveType type, uint32_t first, uint32_t count) {
    if (type == PrimitiveType::Char) {
        for (uint32_t i = 0; i < count;) {
            char16_t units[2] = {};
            size_t used = 0;
            // The room shrinks with each element, so a character needing two units is refused when
            // just one slot is left. Otherwise its second half would land outside this array's
            // slots.
            if (!ReadChar(units, count - i, used, "array element")) return false;
            for (size_t k = 0; k < used; ++k) values_[first + i + k] = Value::Char(units[k]);
            i += static_cast<uint32_t>(used);
        }
        return true;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadPrimitive(type, values_[first + i], "array element")) return false;
    }
    return true;
}

// Only a declared primitive is stored bare, without a record byte in front. For every other
// declared type the value starts with a record whose own type byte decides how it is read.
bool Reader::ReadMember(uint32_t slot, const TypeRef& type, uint32_t depth) {
    if (type.binary == BinaryType::Primitive) {
        return ReadPrimitive(type.primitive, values_[slot], "member value");
    }
    return ReadRecordValue(slot, depth, nullptr);
}

// Fills one slot, or reports a run of nulls through null_run, which is null for class members
// since a run makes sense only in an array. The slot is passed as an index because nested records
// may move values_.
bool Reader::ReadRecordValue(uint32_t slot, uint32_t depth, uint32_t* null_run) {
    for (;;) {
        const size_t start = pos_;
        uint8_t t = 0;
        if (!ReadU8(t, "value record type")) return false;
        if (!IsKnownRecord(t)) {
            return Fail("unknown record type " + std::to_string(t) + At(start));
        }
        const auto type = static_cast<RecordType>(t);
        switch (type) {
            case RecordType::BinaryLibrary:
                // Libraries are announced right before the first record that needs them.
                if (!ReadLibrary(start)) return false;
                // A library record fills no slot, so the loop goes on to the record behind it.
                continue;
            case RecordType::ObjectNull:
                Log(start, type, 0);
                values_[slot] = Value::Null();
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                Label label(*this, Name(type));
                Log(start, type, 0);
                if (!null_run)
                    return Fail(std::string(Name(type)) + At(start) + " outside an array");
                int32_t n = 0;
                uint8_t small = 0;
                if (type == RecordType::ObjectNullMultiple256) {
                    if (!ReadU8(small, "null count")) return false;
                    n = small;
                } else if (!ReadI32(n, "null count")) {
                    return false;
                }
                // A run has to cover at least one slot, so each one moves the loop in ReadArray
                // forward. The signed test also catches negative counts before the cast.
                if (n < 1) return Fail("null count " + std::to_string(n) + At(start));
                *null_run = static_cast<uint32_t>(n);
                return true;
            }
            // A boxed primitive: the slot's declared type does not say which one it is, so the tag
            // comes with the value.
            case RecordType::MemberPrimitiveTyped: {
                Label label(*this, "MemberPrimitiveTyped");
                Log(start, type, 0);
                PrimitiveType p = PrimitiveType::None;
                return ReadPrimitiveType(p, "primitive type") &&
                       ReadPrimitive(p, values_[slot], "value");
            }
            case RecordType::MemberReference: {
                Label label(*this, "MemberReference");
                int32_t id = 0;
                if (!ReadI32(id, "id")) return false;
                Log(start, type, id);
                const NodeId n = objects_.Find(id);
                if (n == kNoNode) fixups_.push_back({slot, id, start});  // a forward reference
                // For a forward reference this stores an object value with kNoNode, and Run later
                // fills in just the node. Ids already registered, including those of enclosing
                // objects, resolve here.
                values_[slot] = Value::Object(n);
                return true;
            }
            default:
                break;
        }
        if (IsClassRecord(type) || IsArrayRecord(type) || type == RecordType::BinaryObjectString) {
            NodeId n = kNoNode;
            if (!ReadObject(type, start, depth + 1, n)) return false;
            // The slot is indexed only after ReadObject returns; a reference to it taken earlier
            // could dangle.
            values_[slot] = Value::Object(n);
            return true;
        }
        return Fail(std::string("unexpected ") + Name(type) + " record" + At(start) +
                    " in a member or element value");
    }
}

// Succeeds only if the header is valid, MessageEnd is reached, every queued reference resolves and
// the root exists. A failure at any of these points returns an Error and no partial graph.
Result<Graph> Reader::Run() {
    // Keeps every stream offset within the 32 bits that Log stores.
    if (in_.size() > (size_t{1} << 30)) return Error{"stream larger than 1 GiB"};
    uint8_t first = 0;
    if (!ReadU8(first, "record type")) return Error{error_};
    if (first != 0) {
        return Error{"not an MS-NRBF stream: the first record has type " + std::to_string(first) +
                     ", not SerializedStreamHeader"};
    }
    Log(0, RecordType::SerializedStreamHeader, 0);
    StreamHeader& h = GraphAccess::header(graph_);
    if (!ReadI32(h.root_id, "root id") || !ReadI32(h.header_id, "header id") ||
        !ReadI32(h.major, "major version") || !ReadI32(h.minor, "minor version")) {
        return Error{error_};
    }
    if (h.major != 1 || h.minor != 0) {
        return Error{"unsupported format version " + std::to_string(h.major) + "." +
                     std::to_string(h.minor)};
    }
    record_ = "top-level";
    for (;;) {
        const size_t start = pos_;
        uint8_t t = 0;
        if (!ReadU8(t, "record type (no MessageEnd yet)")) return Error{error_};
        if (!IsKnownRecord(t)) {
            return Error{"unknown record type " + std::to_string(t) + At(start)};
        }
        const auto type = static_cast<RecordType>(t);
        if (type == RecordType::MessageEnd) {
            Log(start, type, 0);
            break;
        }
        bool ok;
        if (type == RecordType::BinaryLibrary) {
            ok = ReadLibrary(start);
        } else if (IsClassRecord(type) || IsArrayRecord(type) ||
                   type == RecordType::BinaryObjectString) {
            // The node index is not needed here: top-level objects are found through their ids, by
            // references or as the root.
            NodeId n = kNoNode;
            ok = ReadObject(type, start, 0, n);
        } else {
            ok = Fail(std::string("unexpected ") + Name(type) + " record" + At(start) +
                      " at the top level");
        }
        if (!ok) return Error{error_};
    }
    // Waits for MessageEnd because the target may be the last object in the stream. An id still
    // missing now cannot appear any more.
    for (const Fixup& f : fixups_) {
        const NodeId n = objects_.Find(f.id);
        if (n == kNoNode) {
            return Error{"unresolved reference to object id " + std::to_string(f.id) +
                         At(f.offset)};
        }
        values_[f.slot].node = n;
    }
    // The header names the root before any object has been read, so it can be looked up only now.
    // It need not be the first object.
    const NodeId root = objects_.Find(h.root_id);
    if (root == kNoNode) {
        return Error{"root object id " + std::to_string(h.root_id) + " is not in the stream"};
    }
    graph_.set_root(root);
    return Result<Graph>(std::move(graph_));
}

}  // namespace

// Each call builds its own Reader, so no ids, libraries or budget carry over from one stream to
// the next.
Result<Graph> Read(std::span<const uint8_t> bytes, const ReadOptions& options) {
    Reader reader(bytes, options);
    return reader.Run();
}

}  // namespace nrbf
