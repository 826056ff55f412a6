#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Builds a little-endian byte stream for the game's own small file formats.
class ByteWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) { Put(v, 2); }
    void U32(std::uint32_t v) { Put(v, 4); }
    void U64(std::uint64_t v) { Put(v, 8); }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void Raw(std::span<const std::uint8_t> data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }
    void Raw(std::string_view data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    // A length (u32) followed by the bytes.
    void Text(std::string_view s) {
        U32(static_cast<std::uint32_t>(s.size()));
        Raw(s);
    }

    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    void Put(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> bytes_;
};

// Reads what ByteWriter wrote. Reading past the end never touches memory outside the bytes: it
// gives zeros and sets failed(), so a decoder can read a whole record and check once.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t U8() { return static_cast<std::uint8_t>(Get(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Get(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Get(4)); }
    std::uint64_t U64() { return Get(8); }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() {
        const std::uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // The next `n` bytes, or an empty span (and failed()) when fewer are left.
    std::span<const std::uint8_t> Raw(std::size_t n) {
        if (n > remaining()) {
            failed_ = true;
            at_ = bytes_.size();
            return {};
        }
        auto out = bytes_.subspan(at_, n);
        at_ += n;
        return out;
    }
    // A text written by ByteWriter::Text; longer than `maxLength` fails.
    std::string Text(std::size_t maxLength) {
        const std::uint32_t n = U32();
        if (n > maxLength) {
            failed_ = true;
            return {};
        }
        auto raw = Raw(n);
        return {raw.begin(), raw.end()};
    }

    bool failed() const { return failed_; }
    std::size_t position() const { return at_; }
    std::size_t remaining() const { return bytes_.size() - at_; }

private:
    std::uint64_t Get(int n) {
        if (static_cast<std::size_t>(n) > remaining()) {
            failed_ = true;
            at_ = bytes_.size();
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(bytes_[at_ + i]) << (8 * i);
        at_ += static_cast<std::size_t>(n);
        return v;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace engine
