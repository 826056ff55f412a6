/*
 * Predicts how far SQLite would replay a write-ahead log held in memory. CheckWal validates the
 * header, then carries one running checksum from frame to frame until a frame fails. Frames after
 * that point which bear the header's salts are counted as lost, and that count decides the
 * verdict.
 */
#include "platform/engine/preferences_wal.h"

#include <array>

namespace engine::prefs_wal {
namespace {

constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kMagic = 0x377f0682;  // the low bit says which byte order the sums use
constexpr std::uint32_t kVersion = 3007000;

// Header and frame fields are read big-endian whatever the magic says; its low bit only changes
// how Checksum reads its words.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

std::uint32_t LittleEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
           std::uint32_t{p[0]};
}

// SQLite's running checksum over a multiple of 8 bytes, continuing from `sum`.
void Checksum(const std::uint8_t* p, std::size_t n, bool bigEndian,
              std::array<std::uint32_t, 2>& sum) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        const std::uint32_t a = bigEndian ? BigEndian32(p + i) : LittleEndian32(p + i);
        const std::uint32_t b = bigEndian ? BigEndian32(p + i + 4) : LittleEndian32(p + i + 4);
        // Each sum feeds the other and wraps at 32 bits, so order matters: from {0, 0}, the words
        // 1 and 2 give {1, 3}, then 3 and 4 give {7, 14}.
        sum[0] += a + sum[1];
        sum[1] += b + sum[0];
    }
}

bool IsPageSize(std::uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

}  // namespace

WalCheck CheckWal(std::span<const std::uint8_t> bytes) {
    WalCheck check;
    if (bytes.empty()) return check;  // a log that was opened and never written
    const std::uint8_t* h = bytes.data();
    if (bytes.size() < kHeaderBytes) {
        check.replaysInFull = false;
        check.why = "it is cut short inside its header";
        return check;
    }
    const std::uint32_t magic = BigEndian32(h);
    const bool bigEndian = (magic & 1) != 0;
    const std::uint32_t pageSize = BigEndian32(h + 8);
    std::array<std::uint32_t, 2> sum{0, 0};
    // The sum covers the 24 bytes before the stored checksum and is not reset afterwards, since
    // the first frame continues from it.
    Checksum(h, 24, bigEndian, sum);
    if ((magic & ~1u) != kMagic || BigEndian32(h + 4) != kVersion || !IsPageSize(pageSize) ||
        sum[0] != BigEndian32(h + 24) || sum[1] != BigEndian32(h + 28)) {
        check.replaysInFull = false;
        check.why = "its header is damaged, so none of its " + std::to_string(bytes.size()) +
                    " bytes will replay";
        return check;
    }
    const std::uint32_t salt1 = BigEndian32(h + 16);
    const std::uint32_t salt2 = BigEndian32(h + 20);
    const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
    // The division drops a partial frame at the end: with 4096-byte pages a frame takes 4120
    // bytes, so 8372 bytes hold two frames and 100 spare bytes.
    const std::size_t frames = (bytes.size() - kHeaderBytes) / frameBytes;
    auto ofThisLog = [&](const std::uint8_t* f) {
        return BigEndian32(f + 8) == salt1 && BigEndian32(f + 12) == salt2;
    };
    std::size_t frame = 0;
    for (; frame < frames; ++frame) {
        const std::uint8_t* f = h + kHeaderBytes + frame * frameBytes;
        if (!ofThisLog(f) || BigEndian32(f) == 0) break;
        // Only the first 8 bytes of the frame header and the page are summed; the salts are
        // compared separately.
        Checksum(f, 8, bigEndian, sum);
        Checksum(f + kFrameHeaderBytes, pageSize, bigEndian, sum);
        if (sum[0] != BigEndian32(f + 16) || sum[1] != BigEndian32(f + 20)) break;
    }
    // Where the replay stops: later frames written for this log are commits it will not see.
    std::size_t later = 0;
    // The running sum is of no use past a failed frame, so later frames are judged by salts alone.
    // If index 3 of 10 fails and the rest match, six are lost and the message names frame 4. A
    // failure in the last frame leaves nothing to count.
    for (std::size_t k = frame + 1; k < frames; ++k)
        later += ofThisLog(h + kHeaderBytes + k * frameBytes) ? 1 : 0;
    if (later > 0) {
        check.replaysInFull = false;
        check.why = "frame " + std::to_string(frame + 1) + " of " + std::to_string(frames) +
                    " is damaged, so " + std::to_string(later) +
                    " later frame(s) of it will not replay";
    }
    return check;
}

}  // namespace engine::prefs_wal
