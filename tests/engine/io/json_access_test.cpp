// JSON access: parse errors, checked conversions, field readers, merge and stable output.
#include "engine/io/json_access.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/field_reader.h"
#include "engine/io/resource_fs.h"
#include "support/test_paths.h"

namespace {

using engine::FieldReader;
using engine::JsonAccess;
using nlohmann::json;

// Pins down how JSON text becomes checked values. JsonAccess turns text or a resource file into a
// document within limits on size and depth, its as_ functions convert single values or give
// nothing, and FieldReader reads named fields and remembers the first failure. Several tests also
// compare the captured log or error text, so the wording of messages matters. Tests that read
// resources start ResourceFS and shut it down again, as it is shared by the whole process.
TEST(JsonAccess, ParseErrorNamesTheFileAndPosition) {
    engine::LogCapture log;
    // The stray word stands on the third line of the text, which the message must name; the column
    // is left open.
    EXPECT_FALSE(JsonAccess::parse("{\n  \"a\": 1,\n  oops\n}", "manifest.json"));
    ASSERT_EQ(log.count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("manifest.json: JSON parse error at line 3, column"));
    EXPECT_FALSE(JsonAccess::parse("", "empty.json"));
    EXPECT_FALSE(JsonAccess::parse("{} trailing", "trail.json"));
    // 1e400 is past the largest double, about 1.8e308.
    EXPECT_FALSE(JsonAccess::parse("{\"n\": 1e400}", "overflow.json"));   // no infinity slips in
    EXPECT_TRUE(log.contains("overflow.json: JSON parse error"));
    const auto ok = JsonAccess::parse("{\"a\": [1, 2]}", "good.json");
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)["a"][1], 2);
}

// Every data file is parsed through one entry point bounded in nesting and size; the deepest value
// it lets through can still be copied and dumped, which walk it recursively.
TEST(JsonAccess, NestingAndSizeAreBounded) {
    auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
    engine::LogCapture log;
    const auto deepest = JsonAccess::parse(nested(JsonAccess::MAX_DEPTH), "deep.json");
    ASSERT_TRUE(deepest);
    const json copy = *deepest;
    EXPECT_EQ(copy.dump().size(), size_t(2 * JsonAccess::MAX_DEPTH));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);

    struct Case { std::string text; size_t max_bytes; const char* warning; };
    // The object around the second text adds one level, 512 + 1 = 513. The third is 2 x 524288 =
    // 1048576 bytes, exactly the size limit passed with it, so depth alone refuses it. The last is
    // 9 bytes against a limit of 8.
    const Case cases[] = {
        {nested(JsonAccess::MAX_DEPTH + 1), JsonAccess::MAX_JSON_BYTES, "too_deep.json: JSON nested deeper than 512 levels"},
        {"{\"a\": " + nested(JsonAccess::MAX_DEPTH) + "}", JsonAccess::MAX_JSON_BYTES, "too_deep.json: JSON nested deeper"},
        {nested(524288), 1048576, "too_deep.json: JSON nested deeper"},   // 1 MiB of nesting, refused early
        {"[1, 2, 3]", 8, "too_deep.json: JSON larger than 8 bytes"},
    };
    for (const Case& c : cases) {
        // One capture serves all cases, so it is emptied to count only this parse.
        log.clear();
        EXPECT_FALSE(JsonAccess::parse(c.text, "too_deep.json", c.max_bytes)) << c.warning;
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.contains(c.warning)) << c.warning;
    }
    std::string why;
    EXPECT_FALSE(JsonAccess::parse_quietly(nested(100000), &why));
    EXPECT_EQ(why, "nested deeper than 512 levels");
    // The same 9 bytes pass a limit of 9, and the pointer for the reason may be null.
    EXPECT_TRUE(JsonAccess::parse_quietly("[1, 2, 3]", nullptr, 9));
}

TEST(JsonAccess, ReadsResourceFiles) {
    ASSERT_TRUE(engine::ResourceFS::init(testing_support::fixture("io/content")));
    const auto doc = JsonAccess::read_resource("config/game.json");
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["speed"], 3);
    EXPECT_FALSE(JsonAccess::read_resource("config/missing.json"));
    engine::ResourceFS::shutdown();
}

TEST(JsonAccess, AnOrderedReadKeepsTheFilesMemberOrderUnderTheSameBounds) {
    testing_support::TempDir root;
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(root.file(name), std::ios::binary) << text;
    };
    // Neither object has its members in alphabetical order: the plain json type sorts its keys, so
    // a read through it would put alpha first.
    write("ordered.json", R"({"zeta": 1, "alpha": {"y": 2, "b": 3}, "mid": 4})");
    write("deep.json", std::string(JsonAccess::MAX_DEPTH + 1, '[') + std::string(JsonAccess::MAX_DEPTH + 1, ']'));
    ASSERT_TRUE(engine::ResourceFS::init(root.path()));
    const auto doc = JsonAccess::read_resource_ordered("ordered.json");
    ASSERT_TRUE(doc);
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc->items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ((*doc)["alpha"].begin().key(), "y");
    engine::LogCapture log;
    EXPECT_FALSE(JsonAccess::read_resource_ordered("deep.json"));
    EXPECT_TRUE(log.contains("deep.json: JSON nested deeper than 512 levels"));
    EXPECT_FALSE(JsonAccess::read_resource_ordered("ordered.json", 8));
    EXPECT_FALSE(JsonAccess::read_resource_ordered("missing.json"));
    engine::ResourceFS::shutdown();
}

TEST(JsonAccess, IntegerConversionRefusesAnythingButWholeNumbersInRange) {
    struct Case { const char* text; std::optional<int64_t> out; };
    // Both bounds count as inside: -8 and 100 pass, -9 and 101 do not. A float passes if it is
    // whole, as 3.0 is. The last text is the largest uint64; a plain cast to int64 would make it
    // -1, which lies within the bounds, so it has to be refused before such a cast.
    const Case cases[] = {
        {"3", 3}, {"-7", -7}, {"3.0", 3}, {"100", 100}, {"0", 0},
        {"-8", -8}, {"101", std::nullopt}, {"-9", std::nullopt},
        {"1.5", std::nullopt}, {"1e300", std::nullopt}, {"-1e300", std::nullopt},
        {"\"3\"", std::nullopt}, {"true", std::nullopt}, {"null", std::nullopt}, {"[3]", std::nullopt},
        {"18446744073709551615", std::nullopt},
    };
    for (const Case& c : cases) {
        const json value = json::parse(c.text);
        EXPECT_EQ(JsonAccess::as_int(value, -8, 100), c.out) << c.text;
    }
    // As a double this number would round up to 2^63, so it must be handled as an integer to come
    // out exactly.
    EXPECT_EQ(JsonAccess::as_int(json::parse("9223372036854775807")), std::optional<int64_t>(INT64_MAX));
    EXPECT_EQ(JsonAccess::as_int(json(std::nan(""))), std::nullopt);
    EXPECT_EQ(JsonAccess::as_int(json(1e19)), std::nullopt);   // a float past int64: no UB, refused
}

TEST(JsonAccess, NumberAndVectorConversions) {
    EXPECT_EQ(JsonAccess::as_number(json(2.5)), std::optional<double>(2.5));
    EXPECT_EQ(JsonAccess::as_number(json(7)), std::optional<double>(7.0));
    EXPECT_FALSE(JsonAccess::as_number(json(std::numeric_limits<double>::infinity())));
    EXPECT_FALSE(JsonAccess::as_number(json(std::nan(""))));
    EXPECT_FALSE(JsonAccess::as_number(json(5.0), 0.0, 4.0));
    EXPECT_FALSE(JsonAccess::as_number(json("5")));

    EXPECT_EQ(JsonAccess::as_vec3(json::parse("[1, 2.5, -3]")), std::optional<engine::Vec3>(engine::Vec3(1, 2.5f, -3)));
    // 1e300 is a finite double but far beyond the range of float, about 3.4e38, so it would become
    // infinite in a float vector.
    for (const char* bad : {"[1, 2]", "[1, 2, 3, 4]", "[1, \"2\", 3]", "{\"x\": 1}", "[1, 2, 1e300]"}) {
        EXPECT_FALSE(JsonAccess::as_vec3(json::parse(bad))) << bad;
    }
    // The limit applies to the length, not to each component: [3, 4, 0] has length 5 and just
    // passes, [3, 4, 0.1] has about 5.001 and fails.
    EXPECT_TRUE(JsonAccess::as_vec3(json::parse("[3, 4, 0]"), 5.0));
    EXPECT_FALSE(JsonAccess::as_vec3(json::parse("[3, 4, 0.1]"), 5.0));
}

TEST(FieldReader, ReadsAGoodRecord) {
    const json doc = json::parse(R"({"id": "lvl_01", "count": 4, "visible": true, "speed": 2.5,
        "spawn": {"position": [1, 2, 3]}, "entities": [{"kind": "sheep"}, {"kind": "dog"}]})");
    FieldReader r(doc, "manifest.json");
    EXPECT_EQ(r.get_string("id"), "lvl_01");
    EXPECT_EQ(r.get_int("count", 0, 64), 4);
    EXPECT_TRUE(r.get_bool("visible"));
    EXPECT_EQ(r.get_number("speed", 0.0, 10.0), 2.5);
    EXPECT_EQ(r.object("spawn").get_vec3("position"), engine::Vec3(1, 2, 3));
    ASSERT_NE(r.get_array("entities"), nullptr);
    EXPECT_EQ(r.element("entities", 1).get_string("kind"), "dog");
    // The opt_ readers treat an absent field as a normal answer; r.ok() below stays true after
    // both.
    EXPECT_EQ(r.opt_string("absent"), std::nullopt);
    EXPECT_EQ(r.opt_object("absent"), nullptr);
    EXPECT_TRUE(r.ok()) << r.error();
}

TEST(FieldReader, ReportsTheFirstFailingFieldByItsFullName) {
    struct Case { const char* doc; const char* error; };
    const Case cases[] = {
        {R"({"entities": {}})", "manifest.json: field 'entities' must be an array"},
        {R"({"entities": []})", "manifest.json: field 'entities[0]' is missing"},
        {R"({"entities": [{"kind": 3}]})", "manifest.json: field 'entities[0].kind' must be a string"},
        {R"({"entities": [{"kind": "a"}], "spawn": {"position": [1, 2]}})",
         "manifest.json: field 'spawn.position' must be [x, y, z] of finite numbers"},
        {R"({"entities": [{"kind": "a"}], "spawn": {"position": [0, 0, 0]}, "count": 1.5})",
         "manifest.json: field 'count' must be a whole number within [0, 64]"},
        {R"({"entities": [{"kind": "a"}], "spawn": {"position": [0, 0, 0]}, "count": "3"})",
         "manifest.json: field 'count' must be a whole number within [0, 64]"},
        {R"({"entities": [{"kind": "a"}], "spawn": {"position": [0, 0, 0]}, "count": 1e300})",
         "manifest.json: field 'count' must be a whole number within [0, 64]"},
        {R"({"entities": [{"kind": "a"}], "spawn": {"position": [0, 0, 0]}})", "manifest.json: field 'count' is missing"},
        {R"([1, 2])", "manifest.json: must be a JSON object"},
    };
    for (const Case& c : cases) {
        const json doc = json::parse(c.doc);
        FieldReader r(doc, "manifest.json");
        // The reads run in a fixed order, so the error expected is that of the first one to fail,
        // although later fields may be missing too. Errors met by the nested readers from element
        // and object must arrive in r with the full path, as in 'entities[0].kind'.
        r.element("entities", 0).get_string("kind");
        r.object("spawn").get_vec3("position");
        const int64_t count = r.get_int("count", 0, 64);
        r.get_string("later");   // must not replace the first error
        EXPECT_FALSE(r.ok()) << c.doc;
        EXPECT_EQ(r.error(), c.error) << c.doc;
        EXPECT_GE(count, 0);
    }
    engine::LogCapture log;
    const json doc = json::parse(R"({"kind": "cow"})");
    FieldReader r(doc, "entity.json");
    // fail adds a rule of the caller's own under the field's name; warn then logs the stored
    // error.
    if (r.get_string("kind") != "sheep") r.fail("kind", "must be \"sheep\"");
    r.warn();
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("entity.json: field 'kind' must be \"sheep\""));
}

TEST(JsonAccess, MergeAndStableDump) {
    const json base = json::parse(R"({"a": {"x": 1, "y": [1, 2]}, "b": 1, "keep": true})");
    const json overlay = json::parse(R"({"a": {"y": [3], "z": 2}, "b": {"now": "object"}})");
    // Objects merge key by key: a.x stays and a.z is added. Other values are replaced whole, so
    // [1, 2] becomes [3] and not [1, 2, 3], and the number in b gives way to an object.
    EXPECT_EQ(JsonAccess::merge(base, overlay),
              json::parse(R"({"a": {"x": 1, "y": [3], "z": 2}, "b": {"now": "object"}, "keep": true})"));
    EXPECT_EQ(JsonAccess::merge(base, json(5)), json(5));

    json copy = JsonAccess::deep_copy(base);
    copy["a"]["x"] = 9;
    EXPECT_EQ(base["a"]["x"], 1);

    EXPECT_EQ(JsonAccess::dump(json::parse(R"({"b": 1, "a": {"d": 2, "c": 3}})")), R"({"a":{"c":3,"d":2},"b":1})");
    // The byte 0xFF never occurs in UTF-8, and the library's own dump throws on it by default;
    // here it is replaced by U+FFFD, the three bytes EF BF BD.
    EXPECT_EQ(JsonAccess::dump(json(std::string("bad \xff byte"))), "\"bad \xEF\xBF\xBD byte\"");
}

}  // namespace
