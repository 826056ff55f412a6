#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/preferences.h"

namespace game::transfer {

// Everything that is the player's progress, as one value: the store's keys and values, the map
// saves and the ghosts. Built from a data folder or from a progress file's bytes, with no file
// system in between, so a browser can hand the bytes over as a download or an upload.
struct ProgressBundle {
    enum class Kind : std::uint8_t { MapSave = 1, Ghost = 2 };
    struct File {
        Kind kind;
        std::string name;  // a map save's name ("player"), a ghost's event ("Race01")
        std::vector<std::uint8_t> bytes;
    };

    std::uint64_t createdSeconds = 0;  // when it was made, seconds since 1970 (UTC)
    std::vector<std::pair<std::string, engine::Preferences::Value>> store;
    std::vector<File> files;

    // Cash, owned cars and so on read from the bundle's store ("" when absent), for messages.
    int StoreInt(std::string_view key) const;
};

// The progress file, little-endian:
//
//   "SIDEPROG"  u16 version (1)  u16 flags (0)  u64 created (seconds since 1970)
//   u32 store entries, each: key (u32 length + bytes), u8 type (0 int, 1 float, 2 text),
//       value (i32 | f32 | u32 length + bytes)
//   u32 files, each: u8 kind (1 map save, 2 ghost), name (u32 length + bytes),
//       contents (u32 length + bytes)
//   CRC-32 of everything before it (u32)
inline constexpr std::uint16_t kProgressFormatVersion = 1;
// Larger files are refused before they are read: several times the biggest real progress.
inline constexpr std::size_t kMaxProgressBytes = 256u << 20;
inline constexpr const char* kProgressExtension = ".sideslip";

std::vector<std::uint8_t> EncodeProgress(const ProgressBundle& bundle);

struct DecodedProgress {
    std::optional<ProgressBundle> bundle;
    std::string problem;  // in words for the player: "the file is damaged (checksum)"
};
// Checks the whole file: its form, its checksum, every name and every map save and ghost inside
// it. Anything short of a complete, intact file of this format (or an older one) is refused
// with the reason.
DecodedProgress DecodeProgress(std::span<const std::uint8_t> bytes);

// Whether a name is one a bundle may carry for its kind: a map save's name the map saves accept,
// an event's name of letters and digits.
bool IsBundledNameValid(ProgressBundle::Kind kind, const std::string& name);
// Why a file of that kind does not read as one, or "" when it does.
std::string ProblemWithContents(ProgressBundle::Kind kind, const std::string& name,
                                std::span<const std::uint8_t> bytes);

}  // namespace game::transfer
