#pragma once
// Shared fixture of the save tests: a fresh per-user folder, empty progress and hand-overs, the
// sample records of tests/fixtures/save/records, and helpers that put raw slot files in place.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/crypto/sha256.h"
#include "engine/io/user_data.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "support/test_paths.h"

namespace woolbane::save_test {

using nlohmann::json;

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A sample record: "level" (lvl_02), "tutorial" (lvl_00) or "studio".
inline json sample(const std::string& name) {
    return json::parse(read_file(testing_support::fixture("save/records/" + name + ".json")));
}

inline std::string wrapper_of(const std::string& payload) {
    return json{{"payload", payload}, {"sha256", engine::Sha256::hex(payload)}}.dump();
}

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::UserData::set_root_for_tests(dir.path());
        engine::CrashSafeFile::clear_test_fault();
        SaveFiles::reset_for_tests();
        OriginalProgress::reset_for_tests();
    }
    void TearDown() override {
        engine::CrashSafeFile::clear_test_fault();
        SaveFiles::reset_for_tests();
        OriginalProgress::reset_for_tests();
        engine::UserData::set_root_for_tests("");
    }

    std::string user_file(const std::string& relative) const { return dir.file(relative); }
    bool user_file_exists(const std::string& relative) const { return std::ifstream(user_file(relative)).good(); }

    // Raw text into the user folder, bypassing the slot writer.
    void put_file(const std::string& relative, const std::string& text) {
        ASSERT_TRUE(engine::UserData::make_dirs("saves"));
        std::ofstream out(user_file(relative), std::ios::binary | std::ios::trunc);
        out << text;
    }
    void put_slot(int slot, const json& record) { put_file(SaveFiles::slot_path(slot), wrapper_of(record.dump())); }

    testing_support::TempDir dir;
};

}  // namespace woolbane::save_test
