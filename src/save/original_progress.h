#pragma once
// The player's progress across levels for the whole run: completed levels, secret clocks, bonus
// points and the gallery bonuses bought. Replaced as a whole when a save is loaded.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace woolbane {

class OriginalProgress {
public:
    OriginalProgress() = delete;

    static constexpr int TOTAL_SHEEP = 17;     // one sheep for each of "lvl_00" to "lvl_16"
    static constexpr int LAST_LEVEL = 17;      // "lvl_17" is a level but has no sheep
    static constexpr int BONUS_COUNT = 8;      // gallery bonuses, bits 0..7 of bonus_flags
    static constexpr int LAST_SHEEP_CLOCK_LEVEL = 16;
    static constexpr int LAST_LEVEL_CLOCK_BONUS = 2;   // the clock of "lvl_16" is worth two points
    static constexpr int CLOCK_BONUS = 1;

    static std::map<std::string, bool, std::less<>> completed_levels;
    static bool completion_unsaved;
    static std::vector<std::string> clocks;   // in the order taken, no repeats
    static int bonus_count;
    static int bonus_points;
    static bool timekeeper_unsaved;
    static int bonus_flags;

    // Level ids. "lvl_%02d" for 0..17; level_number answers -1 for anything else.
    static bool valid_level(std::string_view level);
    static int level_number(std::string_view level);
    static std::string level_id(int number);

    static bool is_completed(std::string_view level);
    static bool is_level_unlocked(std::string_view level);
    static bool complete_level(std::string_view level);
    static bool has_clock(std::string_view level);
    static bool award_clock(std::string_view level);
    static bool bonus_unlocked(int index);
    static bool buy_bonus(int index, int price);
    static int extracted_sheep_count();
    static int remaining_sheep_count();

    static nlohmann::json snapshot();
    static bool valid(const nlohmann::json& value);
    // Empties the progress, then loads a valid record; an invalid one leaves it empty.
    static void restore(const nlohmann::json& value);

    static void reset_for_tests();
};

}  // namespace woolbane
