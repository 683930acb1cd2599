// BoundedFile: whole-file reads that are refused, at once and with one line naming the file, when
// the path holds no regular file: a FIFO that nobody writes (which used to hang the start for
// good), a folder or a device; and the per-user settings read through it.
#include "engine/io/bounded_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>


#include "engine/core/log.h"
#include "engine/io/settings_file.h"
#include "engine/io/user_data.h"
#include "support/fifo.h"
#include "support/test_paths.h"

namespace {

using engine::BoundedFile;
using engine::LogCapture;
using engine::LogLevel;

using testing_support::ends_promptly;

class BoundedFileTest : public ::testing::Test {
protected:
    std::string make_fifo(const std::string& name) {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(testing_support::make_fifo(path)) << path;
        return path;
    }
    testing_support::TempDir dir_;
};

TEST_F(BoundedFileTest, OnlyRegularFilesAreRead) {
    const std::string fifo = make_fifo("pipe");
    ::mkdir(dir_.file("folder").c_str(), 0700);
    {
        std::FILE* f = std::fopen(dir_.file("plain.txt").c_str(), "wb");
        std::fputs("plain text", f);
        std::fclose(f);
    }
    struct Case {
        std::string path;
        BoundedFile::Outcome outcome;
    };
    const Case cases[] = {
        {fifo, BoundedFile::Outcome::NOT_REGULAR},
        {dir_.file("folder"), BoundedFile::Outcome::NOT_REGULAR},
        {"/dev/zero", BoundedFile::Outcome::NOT_REGULAR},   // would never end
        {dir_.file("missing"), BoundedFile::Outcome::MISSING},
        {dir_.file("plain.txt/below"), BoundedFile::Outcome::MISSING},
        {dir_.file("plain.txt"), BoundedFile::Outcome::READ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        BoundedFile::Result result;
        EXPECT_TRUE(ends_promptly(fifo, [&] { result = BoundedFile::read_checked(c.path, 1000); }));
        EXPECT_EQ(result.outcome, c.outcome);
    }
    EXPECT_EQ(BoundedFile::read_checked(dir_.file("plain.txt"), 1000).text, "plain text");

    LogCapture log;
    EXPECT_FALSE(BoundedFile::read(fifo, 1000, "UserData: 'pipe'"));
    EXPECT_FALSE(BoundedFile::read(dir_.file("missing"), 1000, "UserData: 'missing'"));   // silent: nothing there
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "UserData: 'pipe' is not a regular file; not read");
}

TEST_F(BoundedFileTest, AFifoForTheLanguageSettingsIsRefusedAtOnce) {
    engine::UserData::set_root_for_tests(dir_.path());
    const std::string settings = make_fifo("language.cfg");
    LogCapture log;
    EXPECT_TRUE(ends_promptly(settings, [] { engine::SettingsFile::load_user("language.cfg"); }));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "UserData: 'language.cfg' is not a regular file; not read"));
    engine::UserData::set_root_for_tests("");
}

}  // namespace
