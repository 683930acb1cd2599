// Reading and writing input events as JSON records, field by field: a bad field rejects the record.
#include "engine/input/input_event_json.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

// Turns input events into JSON records and back. Writing omits several fields when they hold a
// default, such as device 0 or a false echo; reading starts from a default-built event and changes
// only what the record contains. Reader checks types and ranges and puts the name of the offending
// field in the caller's error string, and input_event_from_json then returns null. Keys are
// written by name, or as a number when key_name gives an empty one.
json key_to_json(Key key) {
    std::string name = key_name(key);
    if (!name.empty()) return name;
    return static_cast<uint32_t>(key);
}

json vec_to_json(Vec2 v) { return json::array({v.x, v.y}); }

// Flags that are false are left out, and Reader::modifiers leaves the flag of an absent field as
// it was.
void write_modifiers(json& out, const KeyModifiers& m) {
    if (m.shift) out["shift"] = true;
    if (m.ctrl) out["ctrl"] = true;
    if (m.alt) out["alt"] = true;
    if (m.meta) out["meta"] = true;
}

// Field readers: each returns false and names the field when it is present but wrong,
// or absent while required.
class Reader {
public:
    // Holds a reference and a pointer, no copies, so the record and the error string must outlive
    // the Reader. The error pointer may be null.
    Reader(const json& record, std::string* error) : record_(record), error_(error) {}

    // Returns false so that a reader can record the name and reject the field in one return
    // statement.
    bool fail(const char* field) {
        if (error_) *error_ = field;
        return false;
    }
    bool boolean(const char* field, bool& out, bool required = false) {
        auto it = record_.find(field);
        // An absent optional field is a success that leaves out untouched, so the value the caller
        // put there acts as the default. The other readers treat absence the same way.
        if (it == record_.end()) return !required || fail(field);
        if (!it->is_boolean()) return fail(field);
        out = it->get<bool>();
        return true;
    }
    bool integer(const char* field, int& out, int min, int max, bool required = false) {
        auto it = record_.find(field);
        if (it == record_.end()) return !required || fail(field);
        // A number written with a fraction, even 1.0, is a floating-point value in nlohmann::json
        // and is refused.
        if (!it->is_number_integer()) return fail(field);
        // The range is checked on 64 bits before narrowing, so 4294967297 is refused and does not
        // turn into 1.
        const auto v = it->get<int64_t>();
        if (v < min || v > max) return fail(field);
        out = static_cast<int>(v);
        return true;
    }
    bool real(const char* field, float& out, bool required = false) {
        auto it = record_.find(field);
        if (it == record_.end()) return !required || fail(field);
        if (!it->is_number()) return fail(field);
        const double v = it->get<double>();
        // The limit is tested as a double: 1e39 is finite there but lies above the float maximum
        // of about 3.4e38, and casting it would be undefined.
        if (!std::isfinite(v) || std::abs(v) > double(std::numeric_limits<float>::max())) return fail(field);
        out = static_cast<float>(v);
        return true;
    }
    bool vec2(const char* field, Vec2& out) {
        auto it = record_.find(field);
        if (it == record_.end()) return true;
        // The tests run left to right, so the elements are read only once the value is known to be
        // an array of two.
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return fail(field);
        const double x = (*it)[0].get<double>(), y = (*it)[1].get<double>();
        const double limit = double(std::numeric_limits<float>::max());
        // Both numbers pass before out is written; a bad second one does not leave a half-changed
        // vector.
        if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > limit || std::abs(y) > limit) return fail(field);
        out = Vec2(float(x), float(y));
        return true;
    }
    bool key(const char* field, Key& out) {
        auto it = record_.find(field);
        if (it == record_.end()) return true;
        if (it->is_string()) {
            // A name that key_from_name does not know rejects the record; it is not replaced by
            // Key::None.
            auto k = key_from_name(it->get<std::string>());
            if (!k) return fail(field);
            out = *k;
            return true;
        }
        // Takes the numeric form that key_to_json writes for keys without a name. Negative and
        // fractional numbers fail the first test, and the bound keeps the value within 32 bits.
        // The number is not compared with the known keys.
        if (it->is_number_unsigned() && it->get<uint64_t>() <= 0xFFFFFFFFu) {
            out = static_cast<Key>(it->get<uint64_t>());
            return true;
        }
        return fail(field);
    }
    bool modifiers(KeyModifiers& m) {
        // Stops at the first bad flag, so the error names that one.
        return boolean("shift", m.shift) && boolean("ctrl", m.ctrl) && boolean("alt", m.alt) && boolean("meta", m.meta);
    }

private:
    const json& record_;
    std::string* error_;
};

}  // namespace

// The casts rely on type() matching the real class of the event. Fields that the reader requires,
// such as "pressed" and "index", are written even when false or zero; otherwise the record could
// not be read back. The handled mark is not stored.
json input_event_to_json(const InputEvent& event) {
    json out = json::object();
    if (event.device != 0) out["device"] = event.device;
    switch (event.type()) {
        case InputEventType::Key: {
            const auto& k = static_cast<const InputEventKey&>(event);
            out["type"] = "key";
            out["pressed"] = k.pressed;
            if (k.echo) out["echo"] = true;
            if (k.keycode != Key::None) out["keycode"] = key_to_json(k.keycode);
            if (k.physical != Key::None) out["physical"] = key_to_json(k.physical);
            if (k.unicode != 0) out["unicode"] = k.unicode;
            write_modifiers(out, k.modifiers);
            break;
        }
        case InputEventType::MouseButton: {
            const auto& m = static_cast<const InputEventMouseButton&>(event);
            out["type"] = "mouse_button";
            out["button"] = static_cast<int>(m.button);
            out["pressed"] = m.pressed;
            out["position"] = vec_to_json(m.position);
            if (m.double_click) out["double_click"] = true;
            // Compared with 1 and not 0, because 1 is the value that may be left out.
            if (m.factor != 1.0f) out["factor"] = m.factor;
            if (m.from_touch) out["from_touch"] = true;
            write_modifiers(out, m.modifiers);
            break;
        }
        case InputEventType::MouseMotion: {
            const auto& m = static_cast<const InputEventMouseMotion&>(event);
            out["type"] = "mouse_motion";
            out["position"] = vec_to_json(m.position);
            out["relative"] = vec_to_json(m.relative);
            if (m.button_mask != 0) out["button_mask"] = m.button_mask;
            if (m.from_touch) out["from_touch"] = true;
            break;
        }
        case InputEventType::ScreenTouch: {
            const auto& t = static_cast<const InputEventScreenTouch&>(event);
            out["type"] = "screen_touch";
            out["index"] = t.index;
            out["pressed"] = t.pressed;
            out["position"] = vec_to_json(t.position);
            break;
        }
        case InputEventType::ScreenDrag: {
            const auto& d = static_cast<const InputEventScreenDrag&>(event);
            out["type"] = "screen_drag";
            out["index"] = d.index;
            out["position"] = vec_to_json(d.position);
            out["relative"] = vec_to_json(d.relative);
            break;
        }
        case InputEventType::Action: {
            const auto& a = static_cast<const InputEventAction&>(event);
            out["type"] = "action";
            out["action"] = a.action;
            out["pressed"] = a.pressed;
            out["strength"] = a.strength;
            break;
        }
    }
    return out;
}

// Picks the event class from "type" and fills it through Reader. The error string is written only
// on failure, so text from an earlier call stays in it after a success; a record that is not an
// object is reported as "event".
std::unique_ptr<InputEvent> input_event_from_json(const json& record, std::string* error) {
    if (!record.is_object()) {
        if (error) *error = "event";
        return nullptr;
    }
    Reader r(record, error);
    auto type_it = record.find("type");
    if (type_it == record.end() || !type_it->is_string()) {
        r.fail("type");
        return nullptr;
    }
    const std::string type = type_it->get<std::string>();
    int device = 0;
    // Read before the type is examined because all kinds share it, and stored in the event at the
    // end. Accepted values run from -1 to 1048576.
    if (!r.integer("device", device, -1, 1 << 20)) return nullptr;

    std::unique_ptr<InputEvent> event;
    if (type == "key") {
        auto k = std::make_unique<InputEventKey>();
        // Reader::integer writes an int, so the code point goes through a local and is converted
        // once its range is known.
        int unicode = 0;
        // The chain stops at the first failure, so its order decides which field is reported: a
        // key record without "pressed" names that field even if "keycode" is bad too.
        if (!r.boolean("pressed", k->pressed, true) || !r.boolean("echo", k->echo) || !r.key("keycode", k->keycode) ||
            !r.key("physical", k->physical) || !r.integer("unicode", unicode, 0, 0x10FFFF) || !r.modifiers(k->modifiers))
            return nullptr;
        // One of the two codes is enough, so a record with only "physical" passes. When both are
        // missing, "keycode" is the name reported.
        if (k->keycode == Key::None && k->physical == Key::None) {
            r.fail("keycode");
            return nullptr;
        }
        k->unicode = static_cast<uint32_t>(unicode);
        event = std::move(k);
    } else if (type == "mouse_button") {
        auto m = std::make_unique<InputEventMouseButton>();
        int button = 0;
        // The range check comes before the cast below, so 0 or a number above Extra2 does not
        // become a MouseButton.
        if (!r.integer("button", button, 1, static_cast<int>(MouseButton::Extra2), true) ||
            !r.boolean("pressed", m->pressed, true) || !r.vec2("position", m->position) ||
            !r.boolean("double_click", m->double_click) || !r.real("factor", m->factor) ||
            !r.boolean("from_touch", m->from_touch) || !r.modifiers(m->modifiers))
            return nullptr;
        m->button = static_cast<MouseButton>(button);
        event = std::move(m);
    } else if (type == "mouse_motion") {
        auto m = std::make_unique<InputEventMouseMotion>();
        // No field is required here: a record holding only its type gives a motion with default
        // values.
        if (!r.vec2("position", m->position) || !r.vec2("relative", m->relative) ||
            !r.integer("button_mask", m->button_mask, 0, 0xFFFF) || !r.boolean("from_touch", m->from_touch))
            return nullptr;
        event = std::move(m);
    } else if (type == "screen_touch") {
        auto t = std::make_unique<InputEventScreenTouch>();
        // An index of -1 is accepted for a touch but refused for a drag, whose range starts at 0.
        if (!r.integer("index", t->index, -1, 255, true) || !r.boolean("pressed", t->pressed, true) ||
            !r.vec2("position", t->position))
            return nullptr;
        event = std::move(t);
    } else if (type == "screen_drag") {
        auto d = std::make_unique<InputEventScreenDrag>();
        if (!r.integer("index", d->index, 0, 255, true) || !r.vec2("position", d->position) ||
            !r.vec2("relative", d->relative))
            return nullptr;
        event = std::move(d);
    } else if (type == "action") {
        auto a = std::make_unique<InputEventAction>();
        auto it = record.find("action");
        // Reader has no method for strings, so the name is checked by hand. An empty name is
        // refused like a missing one.
        if (it == record.end() || !it->is_string() || it->get<std::string>().empty()) {
            r.fail("action");
            return nullptr;
        }
        a->action = it->get<std::string>();
        // Any finite float is accepted as strength, 2.5 included; the clamp to [0, 1] happens when
        // Input applies the event.
        if (!r.boolean("pressed", a->pressed, true) || !r.real("strength", a->strength)) return nullptr;
        event = std::move(a);
    } else {
        // An unknown type is reported under the same name as a missing one.
        r.fail("type");
        return nullptr;
    }
    event->device = device;
    return event;
}

}  // namespace engine
