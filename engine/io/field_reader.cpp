// Field-by-field reading of a JSON record that keeps the first failure and names its field.
#include "engine/io/field_reader.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/json_access.h"

namespace engine {

using nlohmann::json;

// Keeps a pointer to the record, not a copy. A root that is not an object sets the error and drops
// the pointer, so later getters find nothing to read and return their fallbacks.
FieldReader::FieldReader(const json& record, std::string file_name)
    : record_(&record), state_(std::make_shared<State>()) {
    state_->file = std::move(file_name);
    if (!record.is_object()) {
        state_->error = state_->file + ": must be a JSON object";
        record_ = nullptr;
    }
}

// Nested readers share one State: a failure met through any of them stops the others too, and
// checking ok() on the outermost reader covers them. `record` is null when the nested value was
// missing or wrong, or an earlier failure stopped the lookup.
FieldReader::FieldReader(const json* record, std::shared_ptr<State> state, std::string prefix)
    : record_(record), state_(std::move(state)), prefix_(std::move(prefix)) {}

bool FieldReader::ok() const { return state_->error.empty(); }
const std::string& FieldReader::error() const { return state_->error; }

void FieldReader::warn() const {
    if (!ok()) Log::warning(state_->error);
}

std::string FieldReader::full_name(std::string_view key) const { return prefix_ + std::string(key); }

void FieldReader::fail(std::string_view key, std::string_view problem) {
    // The first failure stays, and later ones leave its text alone. Prefix "spawn." and key
    // "position" give "manifest.json: field 'spawn.position' is missing".
    if (!ok()) return;
    state_->error = state_->file + ": field '" + full_name(key) + "' " + std::string(problem);
}

// A member whose value is JSON null counts as present: has() is true for it, and opt_string()
// fails on it instead of giving a quiet nullopt.
const json* FieldReader::find(std::string_view key) const {
    if (!record_) return nullptr;
    const auto it = record_->find(key);
    return it == record_->end() ? nullptr : &*it;
}

// Looks at the record alone, so unlike the getters it still answers true after a failure
// elsewhere.
bool FieldReader::has(std::string_view key) const { return find(key) != nullptr; }

const json* FieldReader::require(std::string_view key) {
    // A null record needs no message here, because the error that led to it is already in the
    // shared state.
    if (!ok() || !record_) return nullptr;
    const json* value = find(key);
    if (!value) fail(key, "is missing");
    return value;
}

namespace {

// Goes through the JSON dump to get short number text: 0 and 1.5 give "[0.0,1.5]", where
// std::to_string would pad to six decimals.
std::string range_text(double min, double max) {
    json range = json::array({min, max});
    return JsonAccess::dump(range);
}

}  // namespace

namespace {

// Each optional getter: a present value is converted, and a failed conversion names the field.
// `problem` is only built when the conversion fails.
template <typename Convert, typename Problem>
auto convert_field(FieldReader& reader, const json* value, std::string_view key, Convert convert, Problem problem)
    -> decltype(convert(*value)) {
    // Absence is no failure here; the required getters call require() first to make it one. After
    // an earlier failure nothing is converted, so the fallbacks hold for the rest of the record.
    if (!reader.ok() || !value) return std::nullopt;
    auto converted = convert(*value);
    if (!converted) reader.fail(key, problem());
    return converted;
}

}  // namespace

std::optional<std::string> FieldReader::opt_string(std::string_view key) {
    return convert_field(*this, find(key), key, JsonAccess::as_string, [] { return std::string("must be a string"); });
}

std::optional<bool> FieldReader::opt_bool(std::string_view key) {
    return convert_field(*this, find(key), key, JsonAccess::as_bool, [] { return std::string("must be true or false"); });
}

std::optional<double> FieldReader::opt_number(std::string_view key, double min, double max) {
    return convert_field(
        *this, find(key), key, [&](const json& v) { return JsonAccess::as_number(v, min, max); },
        [&] { return "must be a finite number within " + range_text(min, max); });
}

std::optional<int64_t> FieldReader::opt_int(std::string_view key, int64_t min, int64_t max) {
    return convert_field(
        *this, find(key), key, [&](const json& v) { return JsonAccess::as_int(v, min, max); },
        [&] { return "must be a whole number within [" + std::to_string(min) + ", " + std::to_string(max) + "]"; });
}

std::optional<Vec3> FieldReader::opt_vec3(std::string_view key, double max_length) {
    return convert_field(
        *this, find(key), key, [&](const json& v) { return JsonAccess::as_vec3(v, max_length); },
        [&] {
            std::string problem = "must be [x, y, z] of finite numbers";
            // The default limit is infinity, which JSON cannot express (it would print as null),
            // so the length is mentioned only when the caller set one.
            if (!std::isinf(max_length)) problem += ", length at most " + JsonAccess::dump(json(max_length));
            return problem;
        });
}

const json* FieldReader::opt_array(std::string_view key) {
    const json* value = ok() ? find(key) : nullptr;
    // The pointer handed back leads into the caller's record and is valid only while that record
    // lives unchanged.
    if (value && !value->is_array()) {
        fail(key, "must be an array");
        return nullptr;
    }
    return value;
}

const json* FieldReader::opt_object(std::string_view key) {
    const json* value = ok() ? find(key) : nullptr;
    if (value && !value->is_object()) {
        fail(key, "must be an object");
        return nullptr;
    }
    return value;
}

// require() reports a missing field and opt_string() a wrong kind, so each fault gets its own
// wording. The empty result looks like a real empty string; only ok() tells them apart.
std::string FieldReader::get_string(std::string_view key) {
    return require(key) ? opt_string(key).value_or(std::string()) : std::string();
}

bool FieldReader::get_bool(std::string_view key) { return require(key) ? opt_bool(key).value_or(false) : false; }

// The fallback is 0.0 whatever the range, so check ok() before using the value where zero matters.
double FieldReader::get_number(std::string_view key, double min, double max) {
    return require(key) ? opt_number(key, min, max).value_or(0.0) : 0.0;
}

// Range [1, 64] falls back to 1, [-8, -1] to -1 and [0, 64] to 0.
int64_t FieldReader::get_int(std::string_view key, int64_t min, int64_t max) {
    // The fallback is kept inside the caller's range, so an unchecked use still stays in bounds.
    const int64_t fallback = min > 0 ? min : (max < 0 ? max : 0);
    return require(key) ? opt_int(key, min, max).value_or(fallback) : fallback;
}

Vec3 FieldReader::get_vec3(std::string_view key, double max_length) {
    return require(key) ? opt_vec3(key, max_length).value_or(Vec3(0.0f)) : Vec3(0.0f);
}

const json* FieldReader::get_array(std::string_view key) { return require(key) ? opt_array(key) : nullptr; }

const json* FieldReader::get_object(std::string_view key) { return require(key) ? opt_object(key) : nullptr; }

// The prefix grows with each level, so object("spawn").object("area") names its fields
// "spawn.area.<key>".
FieldReader FieldReader::object(std::string_view key) {
    const json* value = get_object(key);
    return FieldReader(value, state_, full_name(key) + ".");
}

// Looks the array up again on each call, so a loop can ask for element after element; its count
// comes from get_array().
FieldReader FieldReader::element(std::string_view array_key, size_t index) {
    const json* array = get_array(array_key);
    const std::string name = full_name(array_key) + "[" + std::to_string(index) + "]";
    const json* value = nullptr;
    if (array) {
        if (index >= array->size()) {
            // fail() adds this reader's prefix itself, so it gets the bare "entities[2]", while
            // `name` above already carries the prefix for the child reader.
            fail(std::string(array_key) + "[" + std::to_string(index) + "]", "is missing");
        } else if (!(*array)[index].is_object()) {
            fail(std::string(array_key) + "[" + std::to_string(index) + "]", "must be an object");
        } else {
            value = &(*array)[index];
        }
    }
    return FieldReader(value, state_, name + ".");
}

}  // namespace engine
