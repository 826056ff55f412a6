/*
 * Turns the places of the touch controls into one text and back, and keeps that text in the
 * preferences under a key made from the layout and the screen's shape. Saving and loading build
 * the key the same way, so places come back only for the same layout on a screen whose aspect
 * rounds to the same tenth. Decoding gives a full set in enum order or nothing, so a caller never
 * gets a partly filled one.
 */
#include "touch/touch_layout_store.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/engine/log.h"

namespace game::touch {
namespace {

using vehicle::kTouchControlCount;
using vehicle::TouchControl;

// The parts are views into `text`, which must outlive them. There is one part more than there are
// separators, so an empty text gives one empty part and "a;" gives "a" and "".
std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(by, from)) != std::string_view::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// The `p == end` test refuses leftovers such as the x in "0.5x", and isfinite is needed because
// from_chars also reads "nan" and "inf".
bool ReadShare(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out) && out >= 0 && out <= 1;
}

}  // namespace

std::string TouchLayoutKey(vehicle::MobileLayout layout, engine::Vec2 screen) {
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    // A 2400 by 1080 screen gives 2.222, then 22.2, then 22. The cap at 100 bounds the number for
    // extremely flat screens.
    const long tenths = std::lround(std::min(aspect, 100.0f) * 10);
    return "TouchLayout" + std::to_string(static_cast<int>(layout)) + "-" + std::to_string(tenths);
}

std::string EncodeTouchPlaces(const vehicle::TouchPlaces& places) {
    std::string out;
    for (int i = 0; i < kTouchControlCount; ++i) {
        const engine::Rect& r = places[static_cast<std::size_t>(i)];
        char line[96];
        // Rounding to four decimals can push the far edge of a control that touches the screen's
        // edge slightly past 1, which the decoder's limit of 1.001 allows for.
        std::snprintf(line, sizeof line, "%s%s=%.4f,%.4f,%.4f,%.4f", i ? ";" : "",
                      vehicle::TouchControlName(static_cast<TouchControl>(i)), r.x, r.y, r.width,
                      r.height);
        out += line;
    }
    return out;
}

std::optional<vehicle::TouchPlaces> DecodeTouchPlaces(std::string_view text) {
    const auto entries = Split(text, ';');
    if (entries.size() != kTouchControlCount) return std::nullopt;
    vehicle::TouchPlaces places{};
    for (int i = 0; i < kTouchControlCount; ++i) {
        const std::string_view entry = entries[static_cast<std::size_t>(i)];
        const std::string_view name = vehicle::TouchControlName(static_cast<TouchControl>(i));
        // The length test comes first so that indexing the '=' stays inside the entry, and it asks
        // for at least one character after it.
        if (entry.size() <= name.size() + 1 || entry.substr(0, name.size()) != name ||
            entry[name.size()] != '=')
            return std::nullopt;
        const auto numbers = Split(entry.substr(name.size() + 1), ',');
        if (numbers.size() != 4) return std::nullopt;
        float v[4];
        for (int k = 0; k < 4; ++k)
            if (!ReadShare(numbers[static_cast<std::size_t>(k)], v[k])) return std::nullopt;
        // Inside the screen, give or take the rounding of the text.
        if (v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > 1.001f || v[1] + v[3] > 1.001f)
            return std::nullopt;
        places[static_cast<std::size_t>(i)] = {v[0], v[1], v[2], v[3]};
    }
    return places;
}

std::optional<vehicle::TouchPlaces> LoadTouchPlaces(const engine::Preferences& store,
                                                    vehicle::MobileLayout layout,
                                                    engine::Vec2 screen) {
    const std::string key = TouchLayoutKey(layout, screen);
    const std::string text = store.GetString(key);
    // An empty text counts as no stored layout rather than a damaged one, so it returns before the
    // warning.
    if (text.empty()) return std::nullopt;
    auto places = DecodeTouchPlaces(text);
    if (!places)
        engine::LogWarning("The touch layout stored under " + key +
                           " does not read; the stock layout is used");
    return places;
}

void SaveTouchPlaces(engine::Preferences& store, vehicle::MobileLayout layout, engine::Vec2 screen,
                     const vehicle::TouchPlaces& places) {
    store.SetString(TouchLayoutKey(layout, screen), EncodeTouchPlaces(places));
}

void SaveStockPlaces(engine::Preferences& store, vehicle::MobileLayout layout,
                     engine::Vec2 screen) {
    store.SetString(TouchLayoutKey(layout, screen), "");
}

}  // namespace game::touch
