// Writing a run's input to a recording file, one JSON line per entry.
#include "engine/input/input_recorder.h"

#include "engine/core/log.h"

namespace engine {

bool InputRecorder::open(const std::string& path) {
    close();
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        Log::warning("Input recording " + path + " cannot be written");
        out_ = std::ofstream();
        return false;
    }
    path_ = path;
    written_ = 0;
    return true;
}

void InputRecorder::write(const InputScript::Entry& entry) {
    if (!out_.is_open()) return;
    out_ << InputScript::entry_to_line(entry) << '\n';
    out_.flush();
    ++written_;
}

void InputRecorder::close() {
    if (out_.is_open()) out_.close();
}

}  // namespace engine
