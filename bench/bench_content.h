#pragma once
// A benchmark's own content tree: a temporary folder that `write` fills, mounted as the resource tree
// with a per-user folder inside it and the game's classes registered; removed when the program ends.
// The log is silenced, since a benchmark builds the same level many times.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/class_registry.h"
#include "game/register_game_classes.h"

namespace bench_support {

class BenchContent {
public:
    BenchContent(const std::string& name, const std::function<void(const std::filesystem::path&)>& write) {
        engine::Log::set_sink([](engine::LogLevel, std::string_view) {});
        root = std::filesystem::temp_directory_path() / ("woolbane-" + name + "-" + std::to_string(::getpid()));
        write(root);
        engine::ResourceFS::init(root.string());
        engine::UserData::set_root_for_tests((root / "user").string());
        woolbane::register_game_classes(engine::ClassRegistry::instance());
    }
    ~BenchContent() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    BenchContent(const BenchContent&) = delete;
    BenchContent& operator=(const BenchContent&) = delete;

    std::filesystem::path root;
};

}  // namespace bench_support
