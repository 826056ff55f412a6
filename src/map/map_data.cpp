/*
 * Keeps the one current map data object and its save name in static slots and moves it to and from
 * SaveSystem. Load, NewGame and AutoLoad fill the slots, Save makes its data current before
 * stamping and writing it, and Unload empties them. Load, NewGame and Delete run FixData on an
 * object they put in place, so its scenes have data before it is used. Code that kept a pointer
 * from before a switch goes on holding the old object.
 */
#include "map/map_data.h"

#include <chrono>
#include <cstdio>

#include "map/save_system.h"
#include "platform/engine/log.h"
#include "platform/nrbf/datetime.h"

namespace Zembla {

MapDateTime MapDateTime::Now() {
    const int64_t ticks = nrbf::LocalTicksFromSystemTime(std::chrono::system_clock::now());
    return {nrbf::DateTimeRaw(ticks, nrbf::DateTimeKind::Local)};
}

int64_t MapDateTime::Ticks() const {
    return nrbf::DateTimeTicks(raw);
}

std::string MapDateTime::ToString() const {
    using namespace std::chrono;
    // Ticks count from 0001-01-01; shift to the Unix epoch to use the civil calendar.
    const int64_t since_epoch = Ticks() - nrbf::kUnixEpochTicks;
    const int64_t ticks_per_second = 10'000'000;
    int64_t seconds = since_epoch / ticks_per_second;
    // Division rounds toward zero, so part seconds before 1970 need one second less: tick -1 gives
    // 0 and is moved to -1, which prints as 1969-12-31 23:59:59.
    if (since_epoch % ticks_per_second < 0) --seconds;
    const sys_seconds t{std::chrono::seconds{seconds}};
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()),
                  static_cast<long long>(hms.hours().count()),
                  static_cast<long long>(hms.minutes().count()),
                  static_cast<long long>(hms.seconds().count()));
    return text;
}

MapData::MapData(std::string filename_)
    : filename(std::move(filename_)), version(VERSION), last_save(MapDateTime::Now()) {}

void MapData::FixData() {
    for (auto& [scene, data] : scenes_data) {
        if (data) {
            data->FixData();
            continue;
        }
        engine::LogWarning("Map data of scene \"" + scene + "\" was empty in save \"" + filename +
                           "\"; starting that scene's fog over");
        // `data` refers to the stored entry, so this fills it in place without adding one during
        // the loop.
        data = std::make_shared<MapSceneData>();
    }
}

std::shared_ptr<MapSceneData> MapData::GetSceneData(const std::string& scene) {
    // An entry that exists but holds null counts as missing and is replaced.
    if (std::shared_ptr<MapSceneData>* found = scenes_data.Find(scene); found && *found)
        return *found;
    return scenes_data.Set(scene, std::make_shared<MapSceneData>());
}

bool MapData::Save() {
    std::shared_ptr<MapData> self = weak_from_this().lock();
    // An object not owned by a shared pointer (built on the stack) is saved as a copy.
    if (!self) self = std::make_shared<MapData>(*this);
    // With no save name yet, the static Save refuses and returns false.
    return Save(file_loaded, std::move(self));
}

bool MapData::Save(const std::string& name, std::shared_ptr<MapData> data) {
    if (name.empty() || !data) return false;
    data->filename = name;
    data->last_save = MapDateTime::Now();
    data->version = VERSION;
    map_data = data;
    // When `name` is file_loaded itself, as in Save(), this changes nothing.
    file_loaded = name;
    const bool written = SaveSystem::SaveFile(name, *data);
    SaveSystem::SetLastSave(name);
    return written;
}

std::string MapData::GetLastSave() {
    std::string last = SaveSystem::GetLastSave();
    return last.empty() ? "player" : last;
}

std::shared_ptr<MapData> MapData::NewGame() {
    return NewGame(GetLastSave());
}

std::shared_ptr<MapData> MapData::NewGame(const std::string& name) {
    file_loaded = name;
    map_data = std::make_shared<MapData>(name);
    map_data->FixData();
    return map_data;
}

std::shared_ptr<MapData> MapData::Load(const std::string& name) {
    if (!map_data || file_loaded != name) {
        // A failed read leaves map_data null but file_loaded as it was, so the next Load reads
        // again, and IsLoaded has to test both.
        map_data = SaveSystem::LoadFile(name);
        if (map_data) {
            file_loaded = name;
            map_data->FixData();
        }
    }
    return map_data;
}

std::shared_ptr<MapData> MapData::LoadLast() {
    return AutoLoad(GetLastSave());
}

std::shared_ptr<MapData> MapData::AutoLoad(const std::string& name) {
    if (!map_data) map_data = Load(name);
    // A missing or unreadable save ends here in a new object that is not yet written, so the
    // result is not null.
    if (!map_data) map_data = NewGame(name);
    return map_data;
}

void MapData::Unload() {
    map_data.reset();
    file_loaded.clear();
}

void MapData::Delete(const std::string& name) {
    if (file_loaded == name) {
        // The name stays current, so a later Save() writes the file anew.
        map_data = std::make_shared<MapData>(name);
        map_data->FixData();
    }
    SaveSystem::DeleteFile(name);
}

bool MapData::IsLoaded() {
    return map_data && !file_loaded.empty();
}

std::shared_ptr<MapData> MapData::Get() {
    return map_data;
}

}  // namespace Zembla
