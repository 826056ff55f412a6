/*
 * Writes the player's progress as one block of bytes, reads such a block back, and checks the
 * names and contents of the files it carries. EncodeProgress and DecodeProgress go through the
 * fields in the same order, so a change to one needs the same change in the other. Decoding tests
 * the opening mark, the size, the version and the checksum before it looks at any entry. The first
 * failure ends it with a reason and no bundle, so a caller never sees half of one.
 */
#include "transfer/progress_bundle.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>
#include <utility>

#include "ghosts/ghost_codec.h"
#include "map/map_file.h"
#include "map/save_system.h"
#include "platform/engine/byte_io.h"
#include "platform/engine/checksum.h"

namespace game::transfer {
namespace {

constexpr std::string_view kMagic = "SIDEPROG";
// Limits for decoding: the lengths go to the reader with each text, and the counts are tested
// before their loops start.
constexpr std::size_t kMaxKey = 1024;
constexpr std::size_t kMaxText = 1u << 20;
constexpr std::size_t kMaxName = 64;
constexpr std::uint32_t kMaxEntries = 100000;
constexpr std::uint32_t kMaxFiles = 1000;

// These numbers are stored in the file, so they must keep their meaning. A byte outside them can
// still be cast to this type and ends in the default branch of the decoder's switch.
enum class ValueType : std::uint8_t { Int = 0, Float = 1, Text = 2 };

DecodedProgress Refused(std::string why) {
    return {std::nullopt, std::move(why)};
}

// Tests the raw byte before it is cast to Kind. A new kind has to be added here too, or the
// decoder refuses files that carry it.
bool KnownKind(std::uint8_t kind) {
    return kind == static_cast<std::uint8_t>(ProgressBundle::Kind::MapSave) ||
           kind == static_cast<std::uint8_t>(ProgressBundle::Kind::Ghost);
}

}  // namespace

// Gives 0 both for a missing key and for a key whose value is a float or a text; nothing is
// converted.
int ProgressBundle::StoreInt(std::string_view key) const {
    for (const auto& [k, v] : store)
        if (k == key)
            if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    return 0;
}

bool IsBundledNameValid(ProgressBundle::Kind kind, const std::string& name) {
    if (name.empty() || name.size() > kMaxName) return false;
    if (kind == ProgressBundle::Kind::MapSave) return Zembla::SaveSystem::IsValidFilename(name);
    // Letters and digits alone keep slashes and dots out of the path that is later built from the
    // name. The unsigned char matters because isalnum is undefined for negative values.
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string ProblemWithContents(ProgressBundle::Kind kind, const std::string& name,
                                std::span<const std::uint8_t> bytes) {
    if (kind == ProgressBundle::Kind::MapSave) {
        // The size is tested first, so an oversized file is never handed to the map decoder.
        if (bytes.size() > Zembla::SaveSystem::max_file_bytes) return "too large for a map save";
        auto map = Zembla::map_file::Decode(bytes);
        return map ? "" : "not a readable map save (" + map.error() + ")";
    }
    const auto ghost = ghosts::DecodeGhost(bytes);
    if (!ghost.track) return ghost.problem;
    // A ghost carries its event's name inside, so the contents of "Race01" under the name "Race02"
    // are refused even though they decode.
    if (ghost.track->event != name) return "the ghost of another event";
    return "";
}

std::vector<std::uint8_t> EncodeProgress(const ProgressBundle& bundle) {
    engine::ByteWriter w;
    w.Raw(kMagic);
    w.U16(kProgressFormatVersion);
    // The flags word; the decoder refuses anything but 0 here.
    w.U16(0);
    w.U64(bundle.createdSeconds);
    w.U32(static_cast<std::uint32_t>(bundle.store.size()));
    for (const auto& [key, value] : bundle.store) {
        w.Text(key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            w.U8(static_cast<std::uint8_t>(ValueType::Int));
            w.I32(*i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            w.U8(static_cast<std::uint8_t>(ValueType::Float));
            w.F32(*f);
        } else {
            w.U8(static_cast<std::uint8_t>(ValueType::Text));
            w.Text(std::get<std::string>(value));
        }
    }
    w.U32(static_cast<std::uint32_t>(bundle.files.size()));
    for (const ProgressBundle::File& file : bundle.files) {
        w.U8(static_cast<std::uint8_t>(file.kind));
        w.Text(file.name);
        w.U32(static_cast<std::uint32_t>(file.bytes.size()));
        w.Raw(file.bytes);
    }
    // The sum is taken over the bytes written so far, before its own four are added, so it has to
    // stay the last field.
    w.U32(engine::Crc32(w.bytes()));
    return w.Take();
}

DecodedProgress DecodeProgress(std::span<const std::uint8_t> bytes) {
    // The length is tested before the comparison so that std::equal cannot run past the end of a
    // short input.
    if (bytes.size() < kMagic.size() + 4 ||
        !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return Refused("this is not a Sideslip progress file");
    if (bytes.size() > kMaxProgressBytes)
        return Refused("the file is larger than any progress file can be");
    engine::ByteReader r(bytes);
    r.Raw(kMagic.size());
    const std::uint16_t version = r.U16();
    // The version is judged before the checksum, so a file of a later format gets the advice to
    // update rather than being called damaged.
    if (version > kProgressFormatVersion)
        return Refused("the file was made by a newer version of the game (format " +
                       std::to_string(version) + "); update the game to import it");
    // At least 16 bytes: 8 for the mark, 4 for version and flags, 4 for the checksum. The
    // subtraction below relies on it.
    if (version == 0 || bytes.size() < kMagic.size() + 4 + 4)
        return Refused("this is not a Sideslip progress file");
    const std::size_t body = bytes.size() - 4;
    engine::ByteReader tail(bytes.subspan(body));
    if (tail.U32() != engine::Crc32(bytes.first(body)))
        return Refused("the file is damaged or incomplete (its checksum does not match)");

    // Past the checksum the bytes are as the game wrote them; the checks below still hold every
    // count and length to what is really there, so a forged file cannot make them read past it.
    const auto truncated = [] { return Refused("the file is damaged or cut short"); };
    ProgressBundle bundle;
    if (r.U16() != 0) return Refused("the file is damaged (unknown flags)");
    bundle.createdSeconds = r.U64();
    const std::uint32_t entries = r.U32();
    if (r.failed()) return truncated();
    if (entries > kMaxEntries) return Refused("the file is damaged (too many settings)");
    std::set<std::string, std::less<>> keys;
    for (std::uint32_t i = 0; i < entries; ++i) {
        std::string key = r.Text(kMaxKey);
        const auto type = static_cast<ValueType>(r.U8());
        engine::Preferences::Value value;
        switch (type) {
            case ValueType::Int:
                value = r.I32();
                break;
            case ValueType::Float:
                value = r.F32();
                break;
            case ValueType::Text:
                value = r.Text(kMaxText);
                break;
            default:
                return Refused("the file is damaged (a setting of an unknown type)");
        }
        // The reader spans the checksum as well, so a field that runs into those last four bytes
        // does not fail by itself; comparing the position with `body` catches it.
        if (r.failed() || r.position() > body) return truncated();
        if (key.empty() || !keys.insert(key).second)
            return Refused("the file is damaged (a setting without a name or twice)");
        bundle.store.emplace_back(std::move(key), std::move(value));
    }
    const std::uint32_t files = r.U32();
    if (r.failed() || r.position() > body) return truncated();
    if (files > kMaxFiles) return Refused("the file is damaged (too many files)");
    std::set<std::pair<std::uint8_t, std::string>> names;
    for (std::uint32_t i = 0; i < files; ++i) {
        const std::uint8_t kind = r.U8();
        std::string name = r.Text(kMaxName);
        const std::uint32_t length = r.U32();
        // The position is held to `body` before the subtraction, which is unsigned and would
        // otherwise wrap. With a body of 100 and the position at 90, a length of 10 passes and 11
        // is refused.
        if (r.failed() || r.position() > body || length > body - r.position()) return truncated();
        if (!KnownKind(kind)) return Refused("the file is damaged (a file of an unknown kind)");
        const auto k = static_cast<ProgressBundle::Kind>(kind);
        // Names are unique per kind, so a map save and a ghost may share one.
        if (!IsBundledNameValid(k, name) || !names.insert({kind, name}).second)
            return Refused("the file is damaged (a bad or repeated file name)");
        auto contents = r.Raw(length);
        const std::string problem = ProblemWithContents(k, name, contents);
        if (!problem.empty())
            return Refused(std::string(k == ProgressBundle::Kind::MapSave ? "the map save \""
                                                                          : "the ghost of ") +
                           name + (k == ProgressBundle::Kind::MapSave ? "\"" : "") +
                           " in the file is damaged: " + problem);
        bundle.files.push_back({k, std::move(name), {contents.begin(), contents.end()}});
    }
    // A matching checksum does not rule out bytes that no count accounts for, so the reading must
    // end exactly where the checksum begins.
    if (r.position() != body) return Refused("the file is damaged (extra bytes at its end)");
    return {std::move(bundle), {}};
}

}  // namespace game::transfer
