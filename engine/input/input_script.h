#pragma once
// InputScript: input laid out by physics step ("at step 10 press jump, at step 12 release it"), for
// tests and for replaying a recorded run. Saved as JSON lines, one entry per line:
//   {"step": 10, "event": {"type": "key", "pressed": true, "physical": "Space"}}
//   {"step": 10, "press": "jump", "strength": 1.0}
//   {"step": 12, "release": "jump"}
// An entry of step N is fed before physics step N runs (steps count from 0).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class InputScript {
public:
    struct Entry {
        enum class Kind { Event, ActionPress, ActionRelease };
        uint64_t step = 0;
        Kind kind = Kind::Event;
        std::shared_ptr<const InputEvent> event;   // Kind::Event
        std::string action;                        // the action kinds
        float strength = 1.0f;                     // ActionPress
    };

    // Builders; entries stay ordered by step, in the order added within a step.
    InputScript& event(uint64_t step, const InputEvent& event);
    InputScript& key(uint64_t step, Key key, bool pressed);     // both codes set, device 0
    InputScript& press(uint64_t step, std::string action, float strength = 1.0f);
    InputScript& release(uint64_t step, std::string action);
    void add(Entry entry);

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    uint64_t last_step() const { return entries_.empty() ? 0 : entries_.back().step; }

    // One JSON line (no newline) for an entry, and back; nullopt names the problem in `error`.
    static std::string entry_to_line(const Entry& entry);
    static std::optional<Entry> entry_from_line(std::string_view line, std::string* error = nullptr);

    std::string to_json_lines() const;
    // The whole text or nothing: a bad line gives one warning naming the source and line.
    static std::optional<InputScript> from_json_lines(std::string_view text, std::string_view source_name);
    static std::optional<InputScript> load(const std::string& path);
    bool save(const std::string& path) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
