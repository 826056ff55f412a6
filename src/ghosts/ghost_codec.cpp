/*
 * Turns a ghost track into the bytes of its file and back. EncodeGhost writes the header, the
 * samples and a checksum over both, squeezing rotations, angles and rates into 16-bit integers.
 * DecodeGhost takes the fields in the same order, so WritePose and ReadPose have to change
 * together, along with kGhostSampleBytes. It checks size, version and checksum before it reads the
 * track's fields, then tests them, and hands back either a whole track or the reason for refusing
 * it.
 */
#include "ghosts/ghost_codec.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/byte_io.h"
#include "platform/engine/checksum.h"

namespace game::ghosts {
namespace {

constexpr std::string_view kMagic = "SIDEGHST";
constexpr std::size_t kMaxEventName = 32;
constexpr std::size_t kMaxCarName = 64;
constexpr int kMaxCarModel = 1000;
// Farther than this from the city's middle no car can be: a coordinate beyond it is damage.
constexpr float kWorldLimit = 100000;
constexpr float kQuatScale = 32767;
constexpr float kSteerScale = 100;
// Sixteen bits hold one full turn: 90 degrees is stored as 16384.
constexpr float kAngleScale = 65536.0f / 360.0f;
constexpr float kRateScale = 100;

std::int16_t ToI16(float v) {
    // A NaN would pass through clamp, and lround gives no defined value for it.
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -32767.0f, 32767.0f)));
}

std::uint16_t AngleBits(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360;
    // Just under a full turn can round up to 65536, which the mask turns to 0: 359.999 degrees
    // gives the same bits as 0.
    return static_cast<std::uint16_t>(std::lround(a * kAngleScale) & 0xFFFF);
}

// Names in the header are plain printable ASCII, as the game writes them.
bool Printable(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

void WritePose(engine::ByteWriter& w, const GhostPose& p) {
    w.F32(p.position.x);
    w.F32(p.position.y);
    w.F32(p.position.z);
    // Written as given (a decoded ghost writes back bit for bit); the game's rotations have
    // length one.
    const engine::Quat q = p.rotation;
    w.I16(ToI16(q.x * kQuatScale));
    w.I16(ToI16(q.y * kQuatScale));
    w.I16(ToI16(q.z * kQuatScale));
    w.I16(ToI16(q.w * kQuatScale));
    w.I16(ToI16(p.steerDegrees * kSteerScale));
    for (float a : p.spinDegrees) w.U16(AngleBits(a));
    for (float r : p.spinRate) w.I16(ToI16(r * kRateScale));
    w.U8(static_cast<std::uint8_t>((p.sliding ? 1 : 0) | ((p.markingWheels & 0x0F) << 1)));
    w.I32(std::max(0, p.bankedScore));
}

bool ReadPose(engine::ByteReader& r, GhostPose& p) {
    p.position = {r.F32(), r.F32(), r.F32()};
    for (float c : {p.position.x, p.position.y, p.position.z})
        if (!std::isfinite(c) || std::fabs(c) > kWorldLimit) return false;
    const float qx = r.I16() / kQuatScale, qy = r.I16() / kQuatScale, qz = r.I16() / kQuatScale,
                qw = r.I16() / kQuatScale;
    // A written rotation has length one, give or take the rounding.
    const float length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (length < 0.9f || length > 1.1f) return false;
    p.rotation = engine::Quat{qx, qy, qz, qw};
    p.steerDegrees = r.I16() / kSteerScale;
    for (float& a : p.spinDegrees) a = r.U16() / kAngleScale;
    for (float& rate : p.spinRate) rate = r.I16() / kRateScale;
    const std::uint8_t flags = r.U8();
    // WritePose leaves the top three bits clear, so a set one is no sample of this format.
    if (flags & 0xE0) return false;
    p.sliding = flags & 1;
    p.markingWheels = static_cast<std::uint8_t>((flags >> 1) & 0x0F);
    p.bankedScore = r.I32();
    return p.bankedScore >= 0;
}

DecodedGhost Refused(std::string why) {
    return {std::nullopt, std::move(why)};
}

}  // namespace

// The header comes to at most 130 bytes and the checksum adds 4. A text counts 4 bytes for its
// length besides its characters.
std::size_t MaxGhostFileBytes() {
    return kMagic.size() + 4 + (4 + kMaxEventName) + 4 + (4 + kMaxCarName) + 4 + 2 + 4 +
           kMaxSamples * kGhostSampleBytes + 4;
}

std::vector<std::uint8_t> EncodeGhost(const GhostTrack& track) {
    engine::ByteWriter w;
    w.Raw(kMagic);
    w.U16(kGhostFormatVersion);
    w.U16(0);
    // Cut to the length DecodeGhost reads, which also keeps the file within MaxGhostFileBytes.
    w.Text(std::string_view(track.event).substr(0, kMaxEventName));
    w.I32(track.carModel);
    w.Text(std::string_view(track.carName).substr(0, kMaxCarName));
    w.I32(std::max(0, track.finalScore));
    w.U16(static_cast<std::uint16_t>(kSampleHz));
    const std::size_t count = std::min(track.samples.size(), kMaxSamples);
    w.U32(static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) WritePose(w, track.samples[i]);
    w.U32(engine::Crc32(w.bytes()));
    return w.Take();
}

DecodedGhost DecodeGhost(std::span<const std::uint8_t> bytes) {
    // From here on there are at least 12 bytes, so the version can be read and taking 4 off the
    // size cannot go below zero.
    if (bytes.size() < kMagic.size() + 4 ||
        !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return Refused("not a ghost file");
    if (bytes.size() > MaxGhostFileBytes()) return Refused("too large for a ghost file");
    engine::ByteReader r(bytes);
    r.Raw(kMagic.size());
    const std::uint16_t version = r.U16();
    // Tested before the checksum, so a file of a newer format is reported as that whatever the
    // rest of its layout.
    if (version > kGhostFormatVersion)
        return Refused("made by a newer version of the game (format " + std::to_string(version) +
                       ")");
    if (version == 0) return Refused("not a ghost file");
    const std::size_t body = bytes.size() - 4;
    engine::ByteReader tail(bytes.subspan(body));
    if (tail.U32() != engine::Crc32(bytes.first(body))) return Refused("damaged (checksum)");

    GhostTrack track;
    const std::uint16_t flags = r.U16();
    track.event = r.Text(kMaxEventName);
    track.carModel = r.I32();
    track.carName = r.Text(kMaxCarName);
    track.finalScore = r.I32();
    const std::uint16_t hz = r.U16();
    const std::uint32_t count = r.U32();
    // The reader spans the checksum too, so header fields that ran into those last 4 bytes are
    // caught by the position.
    if (r.failed() || r.position() > body) return Refused("truncated");
    if (flags != 0 || hz != kSampleHz || track.event.empty() || !Printable(track.event) ||
        !Printable(track.carName) || track.carModel < 0 || track.carModel > kMaxCarModel ||
        track.finalScore < 0)
        return Refused("damaged (header)");
    if (count == 0 || count > kMaxSamples) return Refused("damaged (sample count)");
    // The samples must fill the space up to the checksum exactly: 3 samples need 129 bytes. This
    // and the cap on the count come before the resize, so a bad count never sizes the vector.
    if (body - r.position() != static_cast<std::size_t>(count) * kGhostSampleBytes)
        return Refused("truncated");
    track.samples.resize(count);
    for (GhostPose& pose : track.samples)
        if (!ReadPose(r, pose)) return Refused("damaged (sample)");
    return {std::move(track), {}};
}

}  // namespace game::ghosts
