// Update settings, read key by key: wrong optional values fall back with a warning, wrong required
// values are listed as missing.
#include "updates/update_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"

namespace woolbane {
namespace {

using engine::JsonAccess;
using nlohmann::json;

// Fills an UpdateSettings from one JSON object, key by key. The typed readers fetch a key and give
// nullopt when it is absent or cannot be read within the given limits; optional() and required()
// then decide what nullopt means: a kept default or an entry in `missing`. from_json() drives this
// for the keys and puts its own checks of the storage folder and the channel between the two
// steps. It returns a result even when required keys are unusable, so complete() has to be asked
// before those fields are relied on.
class SettingsReader {
public:
    // A value that is not an object becomes a null pointer, so each lookup finds nothing: no
    // warnings, and all six required keys end up in `missing`. The reader copies nothing, so the
    // arguments must outlive it.
    SettingsReader(const json& settings, std::string_view source, UpdateSettings& out)
        : settings_(settings.is_object() ? &settings : nullptr), source_(source), out_(out) {}

    const json* find(const char* key) const {
        if (!settings_) return nullptr;
        const auto it = settings_->find(key);
        return it == settings_->end() ? nullptr : &*it;
    }

    // An optional setting that is present but unusable keeps its default.
    template <typename Field, typename T>
    void optional(const char* key, Field& field, std::optional<T> value, const char* expected) {
        // Nullopt alone cannot tell an absent key from an unusable one, so the object is asked
        // again; an absent key stays silent.
        if (!find(key)) return;
        if (value) {
            field = std::move(*value);
            return;
        }
        engine::Log::warning(std::string(source_) + ": setting '" + key + "' must be " + expected + "; using the default");
    }

    template <typename Field, typename T>
    void required(const char* key, Field& field, std::optional<T> value) {
        // On failure the field keeps its initial value, such as 0 for max_package_bytes.
        if (value) field = std::move(*value);
        else out_.missing.emplace_back(key);
    }

    std::optional<std::string> text(const char* key) const {
        const json* v = find(key);
        return v ? JsonAccess::as_string(*v) : std::nullopt;
    }
    std::optional<std::string> non_empty_text(const char* key) const {
        std::optional<std::string> t = text(key);
        return t && !t->empty() ? t : std::nullopt;
    }
    std::optional<int64_t> whole(const char* key, int64_t min, int64_t max) const {
        const json* v = find(key);
        return v ? JsonAccess::as_int(*v, min, max) : std::nullopt;
    }
    std::optional<double> seconds(const char* key) const {
        const json* v = find(key);
        std::optional<double> s = v ? JsonAccess::as_number(*v, 0.0, UpdateSettings::MAX_TIMEOUT_SECONDS) : std::nullopt;
        // The range above starts at 0, so this test is what refuses a timeout of exactly 0.
        return s && *s > 0.0 ? s : std::nullopt;
    }

private:
    const json* settings_;
    std::string_view source_;
    UpdateSettings& out_;
};

}  // namespace

bool UpdateSettings::valid_path_segment(std::string_view text) {
    // Only the whole names "." and ".." are refused; "1..2" passes.
    if (text.empty() || text == "." || text == "..") return false;
    for (const char c : text) {
        // Spelled-out ranges do not depend on the locale, and they refuse '/', '%' and all
        // non-ASCII bytes.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> UpdateSettings::abi_text(const json* value) {
    if (!value || value->is_null()) return std::nullopt;
    // Dumping keeps the JSON type visible: the number 3 gives 3, the text "3" keeps its quotes, so
    // the two never compare equal.
    return JsonAccess::dump(*value);
}

UpdateSettings UpdateSettings::from_json(const json& settings, std::string_view source) {
    UpdateSettings s;
    SettingsReader r(settings, source, s);
    const json* enabled = r.find("enabled");
    r.optional("enabled", s.enabled, enabled ? JsonAccess::as_bool(*enabled) : std::nullopt, "true or false");
    std::optional<std::string> storage = r.non_empty_text("storage");
    // A folder that confine() refuses becomes nullopt while its key is still present, so
    // optional() warns and "updates" stays.
    if (storage) storage = engine::ResourceFS::confine(*storage);
    r.optional("storage", s.storage, std::move(storage), "a folder inside the per-user data folder");
    r.optional("key_id", s.key_id, r.text("key_id"), "a text");
    r.optional("public_key", s.public_key, r.text("public_key"), "a text");
    r.optional("bundled_sequence", s.bundled_sequence, r.whole("bundled_sequence", 0, MAX_SEQUENCE),
               "a whole number from 0 to 2147483647");
    r.optional("game_scene", s.game_scene, r.non_empty_text("game_scene"), "a scene path");
    r.optional("platform_override", s.platform_override, r.non_empty_text("platform_override"), "a platform identity");
    s.bootstrap_abi = abi_text(r.find("bootstrap_abi"));

    r.required("product_id", s.product_id, r.non_empty_text("product_id"));
    std::optional<std::string> channel = r.text("channel");
    // Clearing a bad channel, such as "beta/1", makes required() list it as missing instead of
    // storing it.
    if (channel && !valid_path_segment(*channel)) channel.reset();
    r.required("channel", s.channel, std::move(channel));
    r.required("max_package_bytes", s.max_package_bytes, r.whole("max_package_bytes", 1, MAX_PACKAGE_BYTES_LIMIT));
    r.required("base_url", s.base_url, r.text("base_url"));
    r.required("manifest_timeout", s.manifest_timeout, r.seconds("manifest_timeout"));
    r.required("download_timeout", s.download_timeout, r.seconds("download_timeout"));
    return s;
}

}  // namespace woolbane
