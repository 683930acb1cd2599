// The run-wide progress record: level completion, secret clocks, bonus points and gallery bonuses.
#include "save/original_progress.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "data/json_checks.h"
#include "save/save_record_rules.h"

namespace woolbane {

// The transparent comparator lets find() take a string_view without building a string for each
// lookup.
std::map<std::string, bool, std::less<>> OriginalProgress::completed_levels;
bool OriginalProgress::completion_unsaved = false;
std::vector<std::string> OriginalProgress::clocks;
int OriginalProgress::bonus_count = 0;
int OriginalProgress::bonus_points = 0;
bool OriginalProgress::timekeeper_unsaved = false;
int OriginalProgress::bonus_flags = 0;

// Exactly two digits are required: "lvl_07" gives 0 * 10 + 7 = 7, while "lvl_7" and "lvl_18" give
// -1.
int OriginalProgress::level_number(std::string_view level) {
    if (level.size() != 6 || !level.starts_with("lvl_")) return -1;
    const char tens = level[4];
    const char ones = level[5];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return -1;
    const int number = (tens - '0') * 10 + (ones - '0');
    return number <= LAST_LEVEL ? number : -1;
}

bool OriginalProgress::valid_level(std::string_view level) { return level_number(level) >= 0; }

std::string OriginalProgress::level_id(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "lvl_%02d", number);
    return text;
}

bool OriginalProgress::is_completed(std::string_view level) {
    const auto it = completed_levels.find(level);
    // An entry may be stored as false, so finding the key is not enough.
    return it != completed_levels.end() && it->second;
}

bool OriginalProgress::is_level_unlocked(std::string_view level) {
    const int number = level_number(level);
    if (number < 0) return false;
    // Levels 0 and 1 are open from the start. "lvl_05" needs "lvl_04" completed, or its own
    // completion, which keeps it open even if the level before is not done.
    if (number <= 1 || is_completed(level)) return true;
    return is_completed(level_id(number - 1));
}

// True is returned for the first completion alone; a replay changes nothing and leaves the unsaved
// flag as it was.
bool OriginalProgress::complete_level(std::string_view level) {
    if (!valid_level(level) || is_completed(level)) return false;
    completed_levels[std::string(level)] = true;
    completion_unsaved = true;
    return true;
}

bool OriginalProgress::has_clock(std::string_view level) {
    return std::find(clocks.begin(), clocks.end(), level) != clocks.end();
}

bool OriginalProgress::award_clock(std::string_view level) {
    // A clock already taken ends here, so its points cannot be earned twice.
    if (has_clock(level)) return false;
    clocks.emplace_back(level);
    const int award = level == level_id(LAST_SHEEP_CLOCK_LEVEL) ? LAST_LEVEL_CLOCK_BONUS : CLOCK_BONUS;
    // bonus_count is the total earned and bonus_points the balance to spend. The clock of "lvl_16"
    // adds 2 to both; buying a bonus for 2 then lowers the points alone.
    bonus_count += award;
    bonus_points += award;
    timekeeper_unsaved = true;
    return true;
}

bool OriginalProgress::bonus_unlocked(int index) {
    // The range is tested before the shift, which keeps the shift within bits 0 to 7.
    return index >= 0 && index < BONUS_COUNT && (bonus_flags & (1 << index)) != 0;
}

bool OriginalProgress::buy_bonus(int index, int price) {
    // All conditions are checked before anything changes, so a refused purchase costs nothing, and
    // the balance cannot fall below zero.
    if (index < 0 || index >= BONUS_COUNT || price <= 0 || bonus_unlocked(index) || bonus_points < price) return false;
    bonus_points -= price;
    bonus_flags |= 1 << index;
    return true;
}

// The loop ends at "lvl_16", so completing "lvl_17" does not raise the count.
int OriginalProgress::extracted_sheep_count() {
    int count = 0;
    for (int number = 0; number < TOTAL_SHEEP; ++number)
        if (is_completed(level_id(number))) ++count;
    return count;
}

int OriginalProgress::remaining_sheep_count() { return TOTAL_SHEEP - extracted_sheep_count(); }

// The sheep count is derived from the completed levels and restore() does not read it back. The
// two unsaved flags are not part of the record.
nlohmann::json OriginalProgress::snapshot() {
    nlohmann::json completed = nlohmann::json::object();
    for (const auto& [level, done] : completed_levels) completed[level] = done;
    return {
        {"clocks", clocks},
        {"bonus_count", bonus_count},
        {"bonus_points", bonus_points},
        {"bonus_flags", bonus_flags},
        {"completed_levels", std::move(completed)},
        {"sheep_extracted", extracted_sheep_count()},
    };
}

bool OriginalProgress::valid(const nlohmann::json& value) { return SaveRecordRules::progress_problem(value).empty(); }

void OriginalProgress::restore(const nlohmann::json& value) {
    // Everything is emptied before the check, so nothing of the former run can mix with the loaded
    // record.
    completed_levels.clear();
    clocks.clear();
    bonus_count = 0;
    bonus_points = 0;
    bonus_flags = 0;
    completion_unsaved = false;
    if (valid(value)) {
        for (const auto& clock : value.at("clocks")) {
            const std::string& level = clock.get_ref<const std::string&>();
            // The clock is added directly, not through award_clock(), because its points are
            // already in the stored totals. A repeated entry is dropped.
            if (!has_clock(level)) clocks.push_back(level);
        }
        if (const auto it = value.find("completed_levels"); it != value.end())
            for (const auto& [level, done] : it->items()) completed_levels[level] = done.get<bool>();
        // valid() has checked that the counters fit; negative ones are raised to 0.
        const int64_t limit = SaveRecordRules::MAX_STORED_POINTS;
        bonus_count = int(std::max<int64_t>(0, *JsonChecks::whole_number(value.at("bonus_count"), -limit, limit)));
        bonus_points = int(std::max<int64_t>(0, *JsonChecks::whole_number(value.at("bonus_points"), -limit, limit)));
        // A record without bonus_flags is accepted and leaves all gallery bonuses locked.
        if (const auto it = value.find("bonus_flags"); it != value.end())
            bonus_flags = int(*JsonChecks::exact_integer(*it, 0, SaveRecordRules::MAX_BONUS_FLAGS));
    }
    timekeeper_unsaved = false;
}

void OriginalProgress::reset_for_tests() {
    completed_levels.clear();
    clocks.clear();
    bonus_count = 0;
    bonus_points = 0;
    bonus_flags = 0;
    completion_unsaved = false;
    timekeeper_unsaved = false;
}

}  // namespace woolbane
