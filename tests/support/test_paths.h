#pragma once
// Paths and temporary folders for tests.
#include <string>

namespace testing_support {

inline std::string source_dir() { return WOOLBANE_SOURCE_DIR; }
inline std::string fixtures_dir() { return WOOLBANE_FIXTURES_DIR; }
inline std::string fixture(const std::string& relative) { return fixtures_dir() + "/" + relative; }

// A fresh empty folder under the system temp directory, removed when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
};

}  // namespace testing_support
