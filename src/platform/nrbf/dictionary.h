// .NET's Dictionary<TKey,TValue> in the form BinaryFormatter writes it: a system class with the
// members Version (Int32, the change counter), Comparer (the key type's default equality
// comparer, one shared instance), HashSize (Int32, the bucket count) and, when HashSize is not
// 0, KeyValuePairs: an array of KeyValuePair`2 structs with the members key and value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/graph.h"
#include "platform/nrbf/types.h"

namespace nrbf {

// Identity of the core library that system types are qualified with.
inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// "FullName, Assembly", the form type arguments take inside generic type names.
std::string QualifiedName(std::string_view full_name, std::string_view assembly);
// Qualified name of a declared type: Primitive Int32 gives "System.Int32, mscorlib, ...", a
// Class type is qualified with its library's name.
std::string QualifiedName(const Graph& graph, const TypeRef& type);

// Generic type names from qualified names of the type arguments.
std::string DictionaryTypeName(std::string_view key, std::string_view value);
std::string KeyValuePairTypeName(std::string_view key, std::string_view value);
std::string GenericEqualityComparerName(std::string_view key);
std::string ObjectEqualityComparerName(std::string_view key);

// Declared type of a member holding a Dictionary<key, value>, e.g. MapData.scenes_data.
TypeRef DictionaryMemberType(Graph& graph, const TypeRef& key, const TypeRef& value);

// .NET's HashHelpers.GetPrime: the bucket count chosen for at least min entries.
int32_t HashPrime(int32_t min);
// Bucket count of a dictionary filled by count adds after the default constructor: 0, then 3,
// 7, 17, 37, 89, 197, 431, ... as it doubles.
int32_t DictionaryHashSize(size_t count);

// GenericEqualityComparer`1 serves key types that implement IEquatable<T> (the primitives,
// String), ObjectEqualityComparer`1 all others.
enum class ComparerKind : uint8_t { Generic, Object };
ComparerKind DefaultComparer(const TypeRef& key);

struct DictionaryDef {
    DictionaryDef(TypeRef key_type, TypeRef value_type) : key(key_type), value(value_type) {}

    TypeRef key;                           // declared type of KeyValuePair.key
    TypeRef value;                         // declared type of KeyValuePair.value
    std::optional<ComparerKind> comparer;  // default: DefaultComparer(key)
    std::optional<int32_t> version;        // default: the entry count (one Add each)
    std::optional<int32_t> hash_size;      // default: DictionaryHashSize(entry count)
};

struct KeyValue {
    Value key;
    Value value;
};

// Adds the dictionary node with its comparer, pair array and pairs (structs, written inline).
// All dictionaries of one key type in a graph share one comparer node, as .NET's default
// comparer is a single instance. Keys must be distinct; the helper does not check. Returns
// kNoNode when entries are given with a hash size of 0.
NodeId AddDictionary(Graph& graph, const DictionaryDef& def, std::span<const KeyValue> entries);

struct DictionaryContents {
    int32_t version = 0;
    int32_t hash_size = 0;
    NodeId comparer = kNoNode;
    std::vector<KeyValue> entries;  // in stream order, which is .NET's insertion order
};

// Reads a dictionary node back; fails for a node that is not a Dictionary`2, a missing or
// mistyped member, pairs missing while HashSize is not 0, or a pair that is null or has a null
// key.
Result<DictionaryContents> ReadDictionary(const Graph& graph, NodeId dictionary);

}  // namespace nrbf
