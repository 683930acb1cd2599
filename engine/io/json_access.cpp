// JSON parsing without exceptions, checked value conversions, deep merge and stable output.
#include "engine/io/json_access.h"

#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"

namespace engine {
namespace {

using nlohmann::json;

// "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> "at line 1, column 2: ..."
std::string readable_parse_error(std::string message) {
    // Skips the space before "at" and drops the library's tag. Errors without a position, such as
    // a number overflow on 1e999, take the second way and lose only the "[json.exception...] "
    // part.
    const size_t at = message.find(" at line ");
    if (at != std::string::npos) return message.substr(at + 1);
    const size_t bracket = message.find("] ");
    return bracket == std::string::npos ? message : message.substr(bracket + 2);
}

// The library's own DOM builder (its parser is iterative), which also refuses nesting beyond
// MAX_DEPTH and keeps the parse error's text (it carries the line and column) instead of throwing it.
// The parser calls these members by name, so they shadow the base class's.
template <class Json>
class BoundedDomParser : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

public:
    // The false turns off the base class's exceptions; failures travel as false return values,
    // which stop the parser.
    explicit BoundedDomParser(Json& result) : Base(result, false) {}

    // The depth test comes first, so a container beyond the limit is never added to the document.
    bool start_object(std::size_t elements) { return deeper() && Base::start_object(elements); }
    bool start_array(std::size_t elements) { return deeper() && Base::start_array(elements); }
    bool end_object() {
        // Leaving a container gives its level back: depth counts nesting, not containers, so
        // "[[],[]]" peaks at 2.
        --depth_;
        return Base::end_object();
    }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        // The text is copied out here because the exception object belongs to the parser and is
        // gone after this call.
        message = "parse error " + readable_parse_error(ex.what());
        return false;
    }

    std::string message;

private:
    bool deeper() {
        // With a limit of 512 the 512th level still opens and the 513th fails. The count is not
        // rolled back, since false ends the parse.
        if (++depth_ <= JsonAccess::MAX_DEPTH) return true;
        message = "nested deeper than " + std::to_string(JsonAccess::MAX_DEPTH) + " levels";
        return false;
    }

    int depth_ = 0;
};

template <class Json>
std::optional<Json> parse_bounded(std::string_view text, std::string* error, size_t max_bytes) {
    // Text of exactly max_bytes passes. The check runs before parsing, so oversized text costs no
    // document memory.
    if (text.size() > max_bytes) {
        if (error) *error = "larger than " + std::to_string(max_bytes) + " bytes";
        return std::nullopt;
    }
    Json result;
    BoundedDomParser<Json> sax(result);
    // The last two arguments are strict and ignore_comments: anything but whitespace after the
    // first value is an error, and so are comments. Empty text fails as well.
    if (!Json::sax_parse(text, &sax, Json::input_format_t::json, true, false)) {
        if (error) *error = sax.message.empty() ? std::string("parse error") : sax.message;
        return std::nullopt;
    }
    return result;
}

// Largest magnitude below which every whole double converts to int64_t exactly.
constexpr double EXACT_INT_LIMIT = 9007199254740992.0;   // 2^53

}  // namespace

std::optional<json> JsonAccess::parse_quietly(std::string_view text, std::string* error, size_t max_bytes) {
    return parse_bounded<json>(text, error, max_bytes);
}

std::optional<json> JsonAccess::parse(std::string_view text, std::string_view name_for_warnings, size_t max_bytes) {
    std::string why;
    std::optional<json> result = parse_quietly(text, &why, max_bytes);
    if (!result) Log::warning(std::string(name_for_warnings) + ": JSON " + why);
    return result;
}

std::optional<json> JsonAccess::read_resource(std::string_view path, size_t max_bytes) {
    const std::optional<std::string> text = ResourceFS::read_text(path, max_bytes);
    if (!text) return std::nullopt;
    // The same limit is applied to the file and then to its text, so a file that could be read is
    // not refused for size here. The path serves as the name in the warning.
    return parse(*text, path, max_bytes);
}

std::optional<nlohmann::ordered_json> JsonAccess::read_resource_ordered(std::string_view path, size_t max_bytes) {
    const std::optional<std::string> text = ResourceFS::read_text(path, max_bytes);
    if (!text) return std::nullopt;
    std::string why;
    // Calls the template directly because parse() returns the key-sorting type, which would lose
    // the file's member order; the warning is therefore built here in the same form.
    std::optional<nlohmann::ordered_json> result = parse_bounded<nlohmann::ordered_json>(*text, &why, max_bytes);
    if (!result) Log::warning(std::string(path) + ": JSON " + why);
    return result;
}

std::optional<json> JsonAccess::read_user(std::string_view relative, size_t max_bytes) {
    const std::optional<std::string> text = UserData::read_text(relative, max_bytes);
    if (!text) return std::nullopt;
    return parse(*text, relative, max_bytes);
}

std::string JsonAccess::dump(const json& value, int indent) {
    return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

json JsonAccess::deep_copy(const json& value) { return value; }

json JsonAccess::merge(const json& base, const json& overlay) {
    // Recursion ends here, when either side is not an object. An overlay null replaces the base
    // value and does not delete the key.
    if (!base.is_object() || !overlay.is_object()) return overlay;
    json result = base;
    for (auto it = overlay.begin(); it != overlay.end(); ++it) {
        // Base {"a":1,"b":{"x":1}} with overlay {"b":{"y":2}} gives {"a":1,"b":{"x":1,"y":2}}: "a"
        // stays, "b" is merged one level down.
        const auto existing = result.find(it.key());
        if (existing != result.end()) {
            *existing = merge(*existing, it.value());
        } else {
            result[it.key()] = it.value();
        }
    }
    return result;
}

std::optional<std::string> JsonAccess::as_string(const json& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get_ref<const std::string&>();
}

std::optional<bool> JsonAccess::as_bool(const json& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

std::optional<double> JsonAccess::as_number(const json& value, double min, double max) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    // Both bounds are allowed values. Integers are accepted too, and those beyond 2^53 may be
    // rounded by the conversion to double.
    if (!std::isfinite(v) || v < min || v > max) return std::nullopt;
    return v;
}

std::optional<int64_t> JsonAccess::as_int(const json& value, int64_t min, int64_t max) {
    int64_t v = 0;
    // Must come before the integer test, which is also true for unsigned values. Without the
    // check, 18446744073709551615 would turn into -1.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
        v = int64_t(u);
    } else if (value.is_number_integer()) {
        v = value.get<int64_t>();
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // 1e300 is whole but far outside int64_t, where the cast would be undefined; the limit
        // rejects it before the cast.
        if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > EXACT_INT_LIMIT) return std::nullopt;
        v = int64_t(d);
    } else {
        return std::nullopt;
    }
    if (v < min || v > max) return std::nullopt;
    return v;
}

const json& JsonAccess::member(const json& value, const char* key) {
    // One shared null lets lookups be chained without checks: a missing step yields null, and so
    // does every step after it. The result otherwise refers into `value`, which must outlive it. A
    // member holding null looks the same as a missing one.
    static const json none;
    if (!value.is_object()) return none;
    const auto it = value.find(key);
    return it == value.end() ? none : *it;
}

std::optional<Vec3> JsonAccess::as_vec3(const json& value, double max_length) {
    if (!value.is_array() || value.size() != 3) return std::nullopt;
    double c[3];
    for (size_t i = 0; i < 3; ++i) {
        // Each component must fit a float, since casting a larger double to float is undefined.
        const std::optional<double> n = as_number(value[i], -double(FLT_MAX), double(FLT_MAX));
        if (!n) return std::nullopt;
        c[i] = *n;
    }
    // Computed in double, where the squares of even the largest floats stay finite. [3, 4, 0] has
    // length 5 and passes a limit of 5 but not 4.9.
    if (std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) > max_length) return std::nullopt;
    return Vec3(float(c[0]), float(c[1]), float(c[2]));
}

}  // namespace engine
