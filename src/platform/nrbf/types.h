// Basic vocabulary of the MS-NRBF binary object-graph format: record kinds, type tags, values
// and the error-carrying result type used by every entry point of the library.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a member or array element is declared.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    None = 0,  // not a primitive; 4 is unused by the format
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// BinaryArrayType of the format.
enum class ArrayShape : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

const char* Name(RecordType type);
const char* Name(BinaryType type);
const char* Name(PrimitiveType type);
const char* Name(ArrayShape shape);

// Bytes of the fixed-size encoding, 0 for Char and Decimal whose length varies and for
// anything that is no primitive value.
constexpr int FixedSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

// A primitive that can sit in a member or array slot: not None, Null or String, and none of the
// byte values outside the enumeration (0, 4, 19 and up) a stream may carry.
constexpr bool IsValuePrimitive(PrimitiveType type) {
    return FixedSize(type) != 0 || type == PrimitiveType::Char || type == PrimitiveType::Decimal;
}

// Index of a node in a Graph.
using NodeId = uint32_t;
inline constexpr NodeId kNoNode = 0xFFFFFFFFu;
// Index of an interned string in a Graph.
using StrId = uint32_t;
inline constexpr StrId kNoStr = 0xFFFFFFFFu;
// Library index of types that live in the core library (mscorlib) and need no library record.
inline constexpr int32_t kSystemLibrary = -1;

// Declared type of a member or array element: the BinaryType plus its additional information.
struct TypeRef {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
    StrId class_name = kNoStr;                      // SystemClass and Class
    int32_t library = kSystemLibrary;               // Class: index into Graph libraries

    static constexpr TypeRef Primitive(PrimitiveType p) {
        return {BinaryType::Primitive, p, kNoStr, kSystemLibrary};
    }
    static constexpr TypeRef String() { return {BinaryType::String}; }
    static constexpr TypeRef Object() { return {BinaryType::Object}; }
    static constexpr TypeRef ObjectArray() { return {BinaryType::ObjectArray}; }
    static constexpr TypeRef StringArray() { return {BinaryType::StringArray}; }
    static constexpr TypeRef PrimitiveArray(PrimitiveType p) {
        return {BinaryType::PrimitiveArray, p, kNoStr, kSystemLibrary};
    }
    static constexpr TypeRef SystemClass(StrId name) {
        return {BinaryType::SystemClass, PrimitiveType::None, name, kSystemLibrary};
    }
    static constexpr TypeRef Class(StrId name, int32_t library) {
        return {BinaryType::Class, PrimitiveType::None, name, library};
    }
    friend bool operator==(const TypeRef&, const TypeRef&) = default;
};

enum class ValueKind : uint8_t { Null, Primitive, Object };

// Content of one member or array slot: null, a primitive, or a reference to a node. Primitive
// payloads are kept as raw bits: integers widened, floats as their bit pattern, Char as a UTF-16
// code unit, DateTime as the raw 64-bit value (ticks and kind), TimeSpan as ticks, Decimal as the
// StrId of its text.
struct Value {
    ValueKind kind = ValueKind::Null;
    PrimitiveType type = PrimitiveType::None;
    NodeId node = kNoNode;
    uint64_t bits = 0;

    static constexpr Value Null() { return {}; }
    static constexpr Value Object(NodeId n) {
        return {ValueKind::Object, PrimitiveType::None, n, 0};
    }
    static constexpr Value Prim(PrimitiveType t, uint64_t raw) {
        return {ValueKind::Primitive, t, kNoNode, raw};
    }
    static constexpr Value Boolean(bool v) { return Prim(PrimitiveType::Boolean, v ? 1 : 0); }
    static constexpr Value Byte(uint8_t v) { return Prim(PrimitiveType::Byte, v); }
    static constexpr Value SByte(int8_t v) { return Prim(PrimitiveType::SByte, Widen(v)); }
    static constexpr Value Char(char16_t v) { return Prim(PrimitiveType::Char, v); }
    static constexpr Value Int16(int16_t v) { return Prim(PrimitiveType::Int16, Widen(v)); }
    static constexpr Value UInt16(uint16_t v) { return Prim(PrimitiveType::UInt16, v); }
    static constexpr Value Int32(int32_t v) { return Prim(PrimitiveType::Int32, Widen(v)); }
    static constexpr Value UInt32(uint32_t v) { return Prim(PrimitiveType::UInt32, v); }
    static constexpr Value Int64(int64_t v) { return Prim(PrimitiveType::Int64, Widen(v)); }
    static constexpr Value UInt64(uint64_t v) { return Prim(PrimitiveType::UInt64, v); }
    static constexpr Value Single(float v) {
        return Prim(PrimitiveType::Single, std::bit_cast<uint32_t>(v));
    }
    static constexpr Value Double(double v) {
        return Prim(PrimitiveType::Double, std::bit_cast<uint64_t>(v));
    }
    static constexpr Value TimeSpan(int64_t ticks) {
        return Prim(PrimitiveType::TimeSpan, Widen(ticks));
    }
    // raw: see datetime.h for building it from ticks and kind.
    static constexpr Value DateTime(uint64_t raw) { return Prim(PrimitiveType::DateTime, raw); }
    // text: the invariant-culture decimal text, interned with Graph::Intern.
    static constexpr Value Decimal(StrId text) { return Prim(PrimitiveType::Decimal, text); }

    constexpr bool IsNull() const { return kind == ValueKind::Null; }
    constexpr bool IsObject() const { return kind == ValueKind::Object; }
    constexpr bool Is(PrimitiveType t) const { return kind == ValueKind::Primitive && type == t; }

    // Payload accessors: they reinterpret the bits, the caller checks the type first.
    constexpr bool AsBoolean() const { return bits != 0; }
    constexpr int32_t AsInt32() const { return static_cast<int32_t>(bits); }
    constexpr uint32_t AsUInt32() const { return static_cast<uint32_t>(bits); }
    constexpr int64_t AsInt64() const { return static_cast<int64_t>(bits); }
    constexpr uint64_t AsUInt64() const { return bits; }
    constexpr char16_t AsChar() const { return static_cast<char16_t>(bits); }
    constexpr float AsSingle() const { return std::bit_cast<float>(static_cast<uint32_t>(bits)); }
    constexpr double AsDouble() const { return std::bit_cast<double>(bits); }

    friend bool operator==(const Value&, const Value&) = default;

private:
    template <class T>
    static constexpr uint64_t Widen(T v) {
        return static_cast<uint64_t>(static_cast<int64_t>(v));
    }
};

struct Error {
    std::string message;
};

// Either a value or an error message; the library never throws.
template <class T>
class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const std::string& error() const { return std::get<1>(v_).message; }

private:
    std::variant<T, Error> v_;
};

}  // namespace nrbf
