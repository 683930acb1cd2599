// Input laid out by physics step, with its JSON-lines form shared by recordings and tests.
#include "engine/input/input_script.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/input/input_event_json.h"
#include "engine/io/bounded_file.h"
#include "engine/io/json_access.h"

namespace engine {

namespace {
// Steps beyond this are certainly corrupt (about 27 years at 60 steps a second).
constexpr uint64_t MAX_STEP = uint64_t(1) << 36;
}  // namespace

// Entries must stay sorted by step, since last_step() just reads the last one. upper_bound finds
// the first entry with a later step, so a new entry lands behind those already at its own step.
// Adding step 5 to steps 3, 5, 5, 9 inserts it before the 9.
void InputScript::add(Entry entry) {
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), entry.step,
                                [](uint64_t step, const Entry& e) { return step < e.step; });
    entries_.insert(pos, std::move(entry));
}

InputScript& InputScript::event(uint64_t step, const InputEvent& event) {
    Entry e;
    e.step = step;
    e.kind = Entry::Kind::Event;
    // The entry keeps a clone because the argument may not outlive the call: key() passes a
    // temporary.
    e.event = event.clone();
    add(std::move(e));
    return *this;
}

InputScript& InputScript::key(uint64_t step, Key key, bool pressed) {
    return event(step, InputEventKey(key, pressed));
}

InputScript& InputScript::press(uint64_t step, std::string action, float strength) {
    Entry e;
    e.step = step;
    e.kind = Entry::Kind::ActionPress;
    e.action = std::move(action);
    e.strength = strength;
    add(std::move(e));
    return *this;
}

// The entry's strength stays at its default of 1.0, and entry_to_line leaves it out for a release.
InputScript& InputScript::release(uint64_t step, std::string action) {
    Entry e;
    e.step = step;
    e.kind = Entry::Kind::ActionRelease;
    e.action = std::move(action);
    add(std::move(e));
    return *this;
}

// The key that is present ("event", "press" or "release") tells the kind, so no separate kind
// field is written. dump() without an indent puts everything on one line and escapes newlines
// inside strings, so an action name cannot split an entry in two.
std::string InputScript::entry_to_line(const Entry& entry) {
    nlohmann::json line = nlohmann::json::object();
    line["step"] = entry.step;
    switch (entry.kind) {
        case Entry::Kind::Event:
            line["event"] = entry.event ? input_event_to_json(*entry.event) : nlohmann::json();
            break;
        case Entry::Kind::ActionPress:
            line["press"] = entry.action;
            line["strength"] = entry.strength;
            break;
        case Entry::Kind::ActionRelease:
            line["release"] = entry.action;
            break;
    }
    return line.dump();
}

// The keys are tried in the order event, press, release, and the first one found decides the kind;
// a line holding both "event" and "press" is read as an event. On failure `error` gets the name of
// the offending field, which from_json_lines puts into its warning.
std::optional<InputScript::Entry> InputScript::entry_from_line(std::string_view text, std::string* error) {
    auto fail = [&](const char* field) -> std::optional<Entry> {
        if (error) *error = field;
        return std::nullopt;
    };
    const std::optional<nlohmann::json> parsed = JsonAccess::parse_quietly(text, nullptr, DataLimits::RECORDING_LINE_BYTES);
    if (!parsed || !parsed->is_object()) return fail("JSON");
    const nlohmann::json& line = *parsed;
    auto step = line.find("step");
    // The type test comes before get, so -1, 10.0 and "10" are all refused rather than converted.
    // MAX_STEP itself still passes.
    if (step == line.end() || !step->is_number_unsigned() || step->get<uint64_t>() > MAX_STEP) return fail("step");
    Entry e;
    e.step = step->get<uint64_t>();
    if (auto ev = line.find("event"); ev != line.end()) {
        std::string field;
        auto event = input_event_from_json(*ev, &field);
        if (!event) {
            // The inner field name is prefixed, so a problem reported as "type" reaches the caller
            // as "event.type".
            if (error) *error = "event." + field;
            return std::nullopt;
        }
        e.kind = Entry::Kind::Event;
        e.event = std::move(event);
        return e;
    }
    if (auto p = line.find("press"); p != line.end()) {
        if (!p->is_string() || p->get<std::string>().empty()) return fail("press");
        e.kind = Entry::Kind::ActionPress;
        e.action = p->get<std::string>();
        // A missing strength means a full press of 1.0. One out of range is clamped, not refused:
        // 1.7 becomes 1.0 and -0.5 becomes 0.0.
        if (auto s = line.find("strength"); s != line.end()) {
            if (!s->is_number() || !std::isfinite(s->get<double>())) return fail("strength");
            e.strength = std::clamp(static_cast<float>(s->get<double>()), 0.0f, 1.0f);
        }
        return e;
    }
    if (auto r = line.find("release"); r != line.end()) {
        if (!r->is_string() || r->get<std::string>().empty()) return fail("release");
        e.kind = Entry::Kind::ActionRelease;
        e.action = r->get<std::string>();
        return e;
    }
    // Reached when the line has none of the three keys; the problem is then reported under
    // "event".
    return fail("event");
}

// Every entry ends in a newline, the last one too; from_json_lines skips the blank piece after it.
// Entries of one step are written in their stored order and so load back in that order.
std::string InputScript::to_json_lines() const {
    std::string out;
    for (const Entry& e : entries_) {
        out += entry_to_line(e);
        out += '\n';
    }
    return out;
}

// Empty text gives an empty script, not nullopt; only a bad line fails the whole load.
std::optional<InputScript> InputScript::from_json_lines(std::string_view text, std::string_view source_name) {
    InputScript script;
    size_t line_number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++line_number;
        start = end + 1;
        // Text with CRLF line ends leaves a '\r' here, because the split is on '\n' alone.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            if (end == text.size()) break;
            continue;
        }
        std::string field;
        auto entry = entry_from_line(line, &field);
        if (!entry) {
            Log::warning("Input recording " + std::string(source_name) + ": line " + std::to_string(line_number) +
                         " has a bad " + field + "; the recording is ignored");
            return std::nullopt;
        }
        // Going through add() sorts the entries, so lines with steps 8 and then 3 load as 3, 8.
        script.add(std::move(*entry));
        if (end == text.size()) break;
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path) {
    // Checked before any read: a FIFO or device given as the recording is refused at once.
    BoundedFile::Result file = BoundedFile::read_checked(path, DataLimits::RECORDING_BYTES);
    switch (file.outcome) {
        case BoundedFile::Outcome::READ: return from_json_lines(file.text, path);
        case BoundedFile::Outcome::NOT_REGULAR:
            Log::warning("Input recording " + path + " is not a regular file; the recording is ignored");
            return std::nullopt;
        case BoundedFile::Outcome::TOO_LARGE:
            Log::warning("Input recording " + path + " is larger than " + std::to_string(DataLimits::RECORDING_BYTES) +
                         " bytes; the recording is ignored");
            return std::nullopt;
        // These two share the warning after the switch; the other outcomes have returned by then,
        // with their own warnings where the file was refused.
        case BoundedFile::Outcome::MISSING:
        case BoundedFile::Outcome::UNREADABLE: break;
    }
    Log::warning("Input recording " + path + " cannot be read");
    return std::nullopt;
}

bool InputScript::save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << to_json_lines();
    // Flushed before the stream state is read, so that a failure to write out buffered bytes turns
    // the result false. Nothing is logged here, unlike in load(), so the caller has to check the
    // result.
    out.flush();
    return bool(out);
}

}  // namespace engine
