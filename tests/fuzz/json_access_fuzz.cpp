// Fuzz harness: the bounded JSON entry point and the checked readers over whatever it accepts.
#include <nlohmann/json.hpp>

#include "engine/io/field_reader.h"
#include "engine/io/json_access.h"
#include "fuzz_support.h"

using engine::FieldReader;
using engine::JsonAccess;
using nlohmann::json;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    std::optional<json> value = JsonAccess::parse_quietly(fuzz_support::as_text(data, size), nullptr);
    if (!value) return 0;
    // Whatever is accepted can be dumped, copied, merged and read back as it stands.
    const std::string text = JsonAccess::dump(*value);
    const json copy = JsonAccess::deep_copy(*value);
    const json merged = JsonAccess::merge(copy, *value);
    if (!JsonAccess::parse_quietly(text, nullptr, text.size())) std::abort();
    (void)merged;
    JsonAccess::as_int(*value, -100, 100);
    JsonAccess::as_number(*value);
    JsonAccess::as_vec3(*value, 10.0);
    if (value->is_object()) {
        FieldReader r(*value, "fuzz.json");
        for (auto it = value->begin(); it != value->end(); ++it) {
            r.opt_string(it.key());
            r.opt_int(it.key(), -5, 5);
            r.opt_vec3(it.key());
            FieldReader nested = r.object(it.key());
            nested.opt_number("x");
        }
    }
    return 0;
}
