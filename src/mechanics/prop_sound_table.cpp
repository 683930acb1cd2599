// The props' sound tables.
#include "mechanics/prop_sound_table.h"

#include <nlohmann/json.hpp>

#include "data/level_data_reader.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"

namespace woolbane {

PropSoundTable::Table PropSoundTable::parse(const nlohmann::json& data, const std::string& source) {
    Table out;
    if (!data.is_object()) {
        // Null counts as having no table and stays quiet; any other non-object is reported.
        if (!data.is_null()) engine::Log::warning(source + ": not a sound table; the prop stays silent");
        return out;
    }
    engine::CappedWarnings warnings(source);
    for (auto it = data.begin(); it != data.end(); ++it) {
        // A bad entry costs only itself, and the rest of the table is still read.
        if (it->is_string()) out[it.key()] = it->get<std::string>();
        else warnings.warn("Prop sound skipped", [&] { return source + ": field '" + it.key() + "' must be a sound file path"; });
    }
    return out;
}

PropSoundTable::Table PropSoundTable::read(const std::string& path) {
    auto r = LevelDataReader::read(path, false, nlohmann::json());
    // An absent file is tested before errors and gives an empty table with no warning from here.
    if (r.absent) return {};
    if (!r.ok()) {
        engine::Log::warning(r.error);
        return {};
    }
    return parse(r.value, path);
}

std::string PropSoundTable::find(const Table& table, int id) {
    // Keys are compared as text, so id 7 finds "7" but not "07".
    const auto it = table.find(std::to_string(id));
    return it == table.end() ? std::string() : it->second;
}

}  // namespace woolbane
