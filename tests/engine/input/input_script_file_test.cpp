// InputScript::load on what the per-user folder or a command line may hold instead of a recording:
// a FIFO (which used to hang the start for good), a folder or a device is refused at once with one
// line naming it; a file that is missing says it cannot be read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "support/fifo.h"
#include "support/test_paths.h"

namespace {

using engine::InputScript;
using engine::LogCapture;
using engine::LogLevel;

TEST(InputScriptFile, WhatIsNoRegularFileIsRefusedAtOnce) {
    testing_support::TempDir dir;
    const std::string fifo = dir.file("run.jsonl");
    ASSERT_TRUE(testing_support::make_fifo(fifo));
    ::mkdir(dir.file("folder").c_str(), 0700);
    struct Case {
        std::string path;
        const char* line;
    };
    const Case cases[] = {
        {fifo, " is not a regular file; the recording is ignored"},
        {dir.file("folder"), " is not a regular file; the recording is ignored"},
        {"/dev/zero", " is not a regular file; the recording is ignored"},
        {dir.file("missing.jsonl"), " cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        std::optional<InputScript> script;
        EXPECT_TRUE(testing_support::ends_promptly(fifo, [&] { script = InputScript::load(c.path); }));
        EXPECT_FALSE(script);
        ASSERT_EQ(log.count(LogLevel::Warning), 1);
        EXPECT_EQ(log.lines()[0].text, "Input recording " + c.path + c.line);
    }
}

}  // namespace
