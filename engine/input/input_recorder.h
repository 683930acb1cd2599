#pragma once
// InputRecorder: appends input entries to a recording file as they happen (JSON lines, flushed per
// line so that a crash keeps everything up to it).
#include <fstream>
#include <string>

#include "engine/input/input_script.h"

namespace engine {

class InputRecorder {
public:
    bool open(const std::string& path);        // false, with a warning, when the file cannot be written
    void write(const InputScript::Entry& entry);
    void close();
    bool is_open() const { return out_.is_open(); }
    const std::string& path() const { return path_; }
    int entries_written() const { return written_; }

private:
    std::ofstream out_;
    std::string path_;
    int written_ = 0;
};

}  // namespace engine
