// Shared helpers of the MS-NRBF tests: sample loading and hand-made streams.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/graph.h"
#include "platform/nrbf/reader.h"

namespace nrbf {

// Readable values in assertion failures.
inline void PrintTo(const Value& v, std::ostream* os) {
    // GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the
    // namespace of Value.
    switch (v.kind) {
        case ValueKind::Null:
            *os << "null";
            break;
        case ValueKind::Object:
            *os << "node " << v.node;
            break;
        case ValueKind::Primitive:
            *os << Name(v.type) << " bits 0x" << std::hex << v.bits << std::dec;
    }
}

}  // namespace nrbf

namespace nrbf::test {

inline std::vector<uint8_t> LoadSample(const std::string& name) {
    // If the file cannot be opened, both iterators are at the end and the result is an empty
    // vector. ReadSample turns that into an error. Binary mode keeps line-end bytes unchanged on
    // platforms that would translate them.
    std::ifstream f(std::string(SIDESLIP_TEST_DATA) + "/nrbf/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline Result<Graph> ReadSample(const std::string& name, bool keep_records = false) {
    const std::vector<uint8_t> bytes = LoadSample(name);
    if (bytes.empty()) return Error{"sample " + name + " is missing"};
    ReadOptions options;
    options.keep_records = keep_records;
    return Read(bytes, options);
}

// Little-endian stream builder for hand-made records.
class Bytes {
public:
    Bytes& u8(uint8_t v) {
        b_.push_back(v);
        return *this;
    }
    Bytes& i32(int32_t v) {
        // Lowest byte first, shifted as unsigned: -1 gives four 0xFF bytes and 7 gives 07 00 00
        // 00.
        for (int i = 0; i < 4; ++i)
            b_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& str(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        // The length goes out seven bits at a time, lowest first, with the top bit marking that
        // more follow. A length of 300 becomes 0xAC 0x02; lengths below 128 skip the loop and take
        // one byte.
        while (n >= 0x80) {
            b_.push_back(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        b_.push_back(static_cast<uint8_t>(n));
        b_.insert(b_.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(std::initializer_list<uint8_t> bytes) {
        // Adds no length or type, so tests can write malformed prefixes and text.
        b_.insert(b_.end(), bytes);
        return *this;
    }
    // SerializedStreamHeader with the given root id.
    Bytes& header(int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    // Returns a reference, so the builder must live as long as the bytes are used.
    const std::vector<uint8_t>& bytes() const { return b_; }

private:
    std::vector<uint8_t> b_;
};

}  // namespace nrbf::test
