// The release marker the packaged content ships: it names the same product, sequence and version as
// the build, and it is what the statistics event reports as the content's version.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "contracts/game_info.h"
#include "engine/io/resource_fs.h"
#include "shell/session_event.h"
#include "support/test_paths.h"
#include "updates/pack_verifier.h"

namespace woolbane {
namespace {

nlohmann::json read_source_json(const std::string& relative) {
    std::ifstream in(testing_support::source_dir() + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

TEST(ReleaseMarker, ThePackagedMarkerMatchesTheBuildAndIsTheEventsVersion) {
    const nlohmann::json marker = read_source_json(PackVerifier::MARKER_PATH);
    ASSERT_TRUE(marker.is_object()) << PackVerifier::MARKER_PATH << " is missing or not an object";
    const nlohmann::json settings = read_source_json("config/updates.json");
    ASSERT_TRUE(settings.is_object());
    EXPECT_EQ(marker.value("version", ""), game_version());
    EXPECT_EQ(marker.value("product_id", ""), settings.value("product_id", "?"));
    ASSERT_TRUE(marker.contains("sequence") && marker["sequence"].is_number_integer());
    EXPECT_EQ(marker["sequence"].get<int>(), settings.value("bundled_sequence", -1));

    ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
    EXPECT_EQ(SessionEvent::content_version(), marker.value("version", ""));
    engine::ResourceFS::shutdown();
}

}  // namespace
}  // namespace woolbane
