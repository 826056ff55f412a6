/*
 * Builds a serialized .NET dictionary as nodes in a Graph and reads one back into entries. Type
 * names are composed from the inside out: key and value types become assembly-qualified names,
 * which are then nested in the names of the dictionary, its comparer and its pairs. Where the
 * caller gives no hash size, it is derived from the entry count by replaying the growth of a
 * dictionary. Writer and reader share one rule: a hash size of 0 means there is no pair array.
 */
#include "platform/nrbf/dictionary.h"

#include <array>

namespace nrbf {
namespace {

// Must stay in ascending order, because HashPrime returns the first entry that is large enough.
constexpr std::array<int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,
    71,      89,      107,     131,     163,     197,     239,     293,     353,
    431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
    62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
    324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// Largest array length .NET grows a dictionary to.
constexpr int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;

// Tries odd divisors up to the square root. The divisor is 64-bit so that d * d cannot overflow
// for n near the int32 limit. Values below 2 are not handled; HashPrime only passes numbers above
// the end of its table.
bool IsPrime(int32_t n) {
    if (n % 2 == 0) return n == 2;
    for (int64_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0) return false;
    }
    return true;
}

// Each argument gets its own brackets because a qualified name contains a comma itself. Arguments
// A and B give the suffix [[A],[B]].
std::string GenericName(std::string_view generic, std::initializer_list<std::string_view> args) {
    std::string out(generic);
    out += '[';
    bool first = true;
    for (std::string_view a : args) {
        if (!first) out += ',';
        first = false;
        out += '[';
        out += a;
        out += ']';
    }
    out += ']';
    return out;
}

}  // namespace

std::string QualifiedName(std::string_view full_name, std::string_view assembly) {
    std::string out(full_name);
    out += ", ";
    out += assembly;
    return out;
}

std::string QualifiedName(const Graph& graph, const TypeRef& type) {
    std::string name;
    switch (type.binary) {
        case BinaryType::Primitive:
            name = std::string("System.") + Name(type.primitive);
            break;
        case BinaryType::PrimitiveArray:
            name = std::string("System.") + Name(type.primitive) + "[]";
            break;
        case BinaryType::String:
            name = "System.String";
            break;
        case BinaryType::Object:
            name = "System.Object";
            break;
        case BinaryType::StringArray:
            name = "System.String[]";
            break;
        case BinaryType::ObjectArray:
            name = "System.Object[]";
            break;
        case BinaryType::SystemClass:
            name = graph.Str(type.class_name);
            break;
        // Only this kind names its own library, so it returns early; the other kinds fall through
        // to the core library below.
        case BinaryType::Class:
            return QualifiedName(graph.Str(type.class_name),
                                 graph.Str(graph.library(type.library).name));
    }
    return QualifiedName(name, kCoreLibrary);
}

std::string DictionaryTypeName(std::string_view key, std::string_view value) {
    return GenericName("System.Collections.Generic.Dictionary`2", {key, value});
}

std::string KeyValuePairTypeName(std::string_view key, std::string_view value) {
    return GenericName("System.Collections.Generic.KeyValuePair`2", {key, value});
}

std::string GenericEqualityComparerName(std::string_view key) {
    return GenericName("System.Collections.Generic.GenericEqualityComparer`1", {key});
}

std::string ObjectEqualityComparerName(std::string_view key) {
    return GenericName("System.Collections.Generic.ObjectEqualityComparer`1", {key});
}

// Key and value are qualified before nesting, so the name matches the one AddDictionary builds for
// the same types.
TypeRef DictionaryMemberType(Graph& graph, const TypeRef& key, const TypeRef& value) {
    return graph.SystemClassType(
        DictionaryTypeName(QualifiedName(graph, key), QualifiedName(graph, value)));
}

// Returns the smallest table prime at or above min, so 14 gives 17. If the search past the table
// finds nothing, min itself comes back.
int32_t HashPrime(int32_t min) {
    for (int32_t p : kPrimes) {
        if (p >= min) return p;
    }
    // Beyond the table .NET takes the next prime that is not 1 modulo its hash multiplier 101.
    for (int32_t i = min | 1; i < 0x7FFFFFFF; i += 2) {
        if (IsPrime(i) && (i - 1) % 101 != 0) return i;
    }
    return min;
}

// Grows step by step instead of taking the nearest prime, since the result depends on the path.
// For 8 entries the size goes 3, 7, 17, although 11 would hold them. No entries give 0, the size
// of a dictionary that never allocated.
int32_t DictionaryHashSize(size_t count) {
    if (count == 0) return 0;
    int64_t size = HashPrime(0);
    // A full table grows to the first prime at or above twice its size.
    while (static_cast<int64_t>(count) > size && size < kMaxPrimeArrayLength) {
        // The doubling is done in 64 bits, so it can be compared with the limit before it is
        // narrowed to int32.
        size = 2 * size > kMaxPrimeArrayLength ? kMaxPrimeArrayLength
                                               : HashPrime(static_cast<int32_t>(2 * size));
    }
    return static_cast<int32_t>(size);
}

// .NET's generic comparer needs a key type that implements IEquatable, which primitives and
// strings do. Other keys get the object comparer, so a class or struct key that uses the generic
// one needs def.comparer set.
ComparerKind DefaultComparer(const TypeRef& key) {
    return key.binary == BinaryType::Primitive || key.binary == BinaryType::String
               ? ComparerKind::Generic
               : ComparerKind::Object;
}

// Returns kNoNode for more entries than an int32 can count, a negative hash size, or a hash size
// of 0 with entries present. These checks come before the first change to the graph, so a refused
// call leaves it as it was. Keys are written as given; keeping them non-null, as ReadDictionary
// demands, is up to the caller.
NodeId AddDictionary(Graph& graph, const DictionaryDef& def, std::span<const KeyValue> entries) {
    if (entries.size() > 0x7FFFFFFF) return kNoNode;
    const int32_t hash_size = def.hash_size.value_or(DictionaryHashSize(entries.size()));
    if (hash_size < 0 || (hash_size == 0 && !entries.empty())) return kNoNode;
    // The default equals the count, as if each entry had been added once to a new dictionary.
    const auto version = def.version.value_or(static_cast<int32_t>(entries.size()));

    const std::string key = QualifiedName(graph, def.key);
    const std::string value = QualifiedName(graph, def.value);
    const std::string comparer_name =
        def.comparer.value_or(DefaultComparer(def.key)) == ComparerKind::Generic
            ? GenericEqualityComparerName(key)
            : ObjectEqualityComparerName(key);
    const NodeId comparer = graph.Singleton(graph.AddLayout(comparer_name, kSystemLibrary, {}));
    const TypeRef int32 = TypeRef::Primitive(PrimitiveType::Int32);
    const TypeRef comparer_type = graph.SystemClassType(comparer_name);
    const std::string name = DictionaryTypeName(key, value);
    const std::string pair_name = KeyValuePairTypeName(key, value);

    // .NET leaves out the KeyValuePairs member when nothing was allocated, so this case needs a
    // layout of its own with three members.
    if (hash_size == 0) {
        const uint32_t layout =
            graph.AddLayout(name, kSystemLibrary,
                            {{"Version", int32}, {"Comparer", comparer_type}, {"HashSize", int32}});
        const NodeId dict = graph.AddClass(layout);
        graph.Set(dict, 0, Value::Int32(version));
        graph.Set(dict, 1, Value::Object(comparer));
        graph.Set(dict, 2, Value::Int32(0));
        return dict;
    }
    const uint32_t layout =
        graph.AddLayout(name, kSystemLibrary,
                        {{"Version", int32},
                         {"Comparer", comparer_type},
                         {"HashSize", int32},
                         {"KeyValuePairs", graph.SystemClassType(pair_name + "[]")}});
    const uint32_t pair_layout =
        graph.AddLayout(pair_name, kSystemLibrary, {{"key", def.key}, {"value", def.value}});
    // The nodes are one per pair plus the dictionary and the array. The values are two members and
    // one array slot per entry plus the dictionary's four members, so 10 entries need 12 nodes and
    // 34 values.
    graph.Reserve(entries.size() + 2, entries.size() * 3 + 4);
    const NodeId dict = graph.AddClass(layout);
    const NodeId pairs =
        graph.AddArray(graph.SystemClassType(pair_name), static_cast<uint32_t>(entries.size()));
    // The indices follow the member order in the layout above, so the two must change together.
    graph.Set(dict, 0, Value::Int32(version));
    graph.Set(dict, 1, Value::Object(comparer));
    graph.Set(dict, 2, Value::Int32(hash_size));
    graph.Set(dict, 3, Value::Object(pairs));
    for (size_t i = 0; i < entries.size(); ++i) {
        // KeyValuePair is a struct in .NET, hence the value type flag. Entry order is kept, with
        // pair i in array slot i.
        const NodeId pair = graph.AddClass(pair_layout, /*value_type=*/true);
        graph.Set(pair, 0, entries[i].key);
        graph.Set(pair, 1, entries[i].value);
        graph.Set(pairs, static_cast<uint32_t>(i), Value::Object(pair));
    }
    return dict;
}

// Finds members by name, so their order in the layout does not matter here. The first problem met
// ends the read with an Error, and no partial entries are returned.
Result<DictionaryContents> ReadDictionary(const Graph& graph, NodeId dictionary) {
    constexpr std::string_view kPrefix = "System.Collections.Generic.Dictionary`2";
    const std::string_view name = graph.ClassName(dictionary);
    // Comparing only the prefix accepts any key and value types. An object without a class name
    // fails here too.
    if (name.substr(0, kPrefix.size()) != kPrefix) {
        return Error{"expected a Dictionary`2, found " +
                     (name.empty() ? std::string("no class") : std::string(name))};
    }
    DictionaryContents out;
    const Value* version = graph.Member(dictionary, "Version");
    const Value* hash_size = graph.Member(dictionary, "HashSize");
    const Value* comparer = graph.Member(dictionary, "Comparer");
    if (!version || !version->Is(PrimitiveType::Int32)) {
        return Error{"dictionary has no Int32 Version member"};
    }
    if (!hash_size || !hash_size->Is(PrimitiveType::Int32) || hash_size->AsInt32() < 0) {
        return Error{"dictionary has no valid HashSize member"};
    }
    out.version = version->AsInt32();
    out.hash_size = hash_size->AsInt32();
    // The comparer is optional: if it is missing or not an object, out.comparer keeps its default
    // and the read goes on.
    if (comparer && comparer->IsObject()) out.comparer = comparer->node;
    if (out.hash_size == 0) return out;

    const Value* pairs = graph.Member(dictionary, "KeyValuePairs");
    if (!pairs || !pairs->IsObject() || !graph.ArrayOf(pairs->node)) {
        return Error{"dictionary with HashSize " + std::to_string(out.hash_size) +
                     " has no KeyValuePairs array"};
    }
    MemberFinder key("key");
    MemberFinder value("value");
    const auto elements = graph.values(pairs->node);
    out.entries.reserve(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        const Value& pair = elements[i];
        // An element that is not an object leaves both pointers null, so it gets the same error as
        // a pair lacking a member.
        const Value* k = pair.IsObject() ? key.Find(graph, pair.node) : nullptr;
        const Value* v = pair.IsObject() ? value.Find(graph, pair.node) : nullptr;
        if (!k || !v)
            return Error{"dictionary pair " + std::to_string(i) + " is not a key/value pair"};
        // A .NET dictionary cannot hold a null key, while a null value is allowed and passes
        // through.
        if (k->IsNull()) return Error{"dictionary pair " + std::to_string(i) + " has a null key"};
        out.entries.push_back({*k, *v});
    }
    return out;
}

}  // namespace nrbf
