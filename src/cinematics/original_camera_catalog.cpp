// OriginalCameraCatalog: reading the catalogue record by record, its look-ups and the iris return.
#include "cinematics/original_camera_catalog.h"

#include <algorithm>
#include <iterator>

#include <nlohmann/json.hpp>

#include "effects/original_restart_fade.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/field_reader.h"
#include "engine/io/json_access.h"
#include "contracts/wolf_movie_contract.h"

namespace woolbane {

using nlohmann::json;

// Holds the camera catalogue in static members that the whole program shares. The first look-up
// fills them through ensure, unless load_from has already been given a document; reset empties
// them so that the next look-up reads the resource again. Loading checks each record by itself,
// and a faulty one is warned about and left out while the rest stay usable. Look-ups go by record
// name, by movie file, along `next` or by level directory, and return copies that outlive a
// reload.
bool OriginalCameraCatalog::loaded_ = false;
std::map<std::string, CameraDescriptor> OriginalCameraCatalog::sequences_;
std::map<std::string, EntryPlan> OriginalCameraCatalog::entries_;
// The map sorts by name, so the document's order is kept here. Every name in this list must be in
// sequences_, because sequence() uses at(), which throws otherwise; the two are therefore cleared
// together.
std::vector<std::string> OriginalCameraCatalog::sequence_order_;

namespace {

// Also keeps the narrowing to int in read_descriptor free of loss.
constexpr int64_t MAX_CINE_ID = 1 << 20;

std::optional<CameraDescriptor> read_descriptor(const json& record, const std::string& file, const std::string& name,
                                                std::string& fault) {
    engine::FieldReader r(record, file + ": sequences." + name);
    CameraDescriptor d;
    d.source = r.get_string("source");
    d.kind = r.get_string("kind");
    d.return_transition = r.get_string("return_transition");
    d.next = r.opt_string("next").value_or("");
    if (auto id = r.opt_int("cine_id", 0, MAX_CINE_ID)) d.cine_id = int(*id);
    d.trigger = r.opt_string("trigger").value_or("");
    // The value checks run only while nothing has failed, so a missing field is reported as such
    // and not as a wrong value.
    if (r.ok() && !OriginalCameraCatalog::is_kind(d.kind)) r.fail("kind", "must be a camera kind");
    if (r.ok() && d.return_transition != OriginalCameraCatalog::TRANSITION_NONE &&
        d.return_transition != OriginalCameraCatalog::TRANSITION_IRIS)
        r.fail("return_transition", "must be \"none\" or \"iris\"");
    if (!r.ok()) {
        fault = r.error();
        return std::nullopt;
    }
    return d;
}

std::optional<EntryPlan> read_plan(const json& record, const std::string& file, const std::string& directory,
                                   std::string& fault) {
    engine::FieldReader r(record, file + ": entries." + directory);
    EntryPlan plan;
    plan.director = r.opt_string("director").value_or(OriginalCameraCatalog::DEFAULT_DIRECTOR);
    plan.first = r.get_string("first");
    plan.last = r.get_string("last");
    // An absent director takes the default above, but one written as an empty string is refused.
    if (r.ok() && plan.director.empty()) r.fail("director", "must name a node");
    if (!r.ok()) {
        fault = r.error();
        return std::nullopt;
    }
    return plan;
}

// Each member of `section` through `read`, in the document's order (kept in `order` when given); a
// failing record is warned about and left out.
template <typename Record, typename Read>
void read_section(const nlohmann::ordered_json& document, const char* section, const std::string& file,
                  std::map<std::string, Record>& into, engine::CappedWarnings& warnings, Read read,
                  std::vector<std::string>* order = nullptr) {
    const auto it = document.find(section);
    // An absent section is allowed and passes silently; only one of the wrong type is warned
    // about.
    if (it == document.end()) return;
    if (!it->is_object()) {
        engine::Log::warning(file + ": field '" + section + "' must be an object; it is ignored");
        return;
    }
    for (const auto& [name, value] : it->items()) {
        std::string fault;
        // The section is walked as ordered JSON to keep the document's order, and each value is
        // turned into plain json for the record readers.
        if (auto record = read(json(value), file, name, fault)) {
            // The name joins the order only if the map took the record, so no name is listed
            // twice.
            if (into.emplace(name, std::move(*record)).second && order) order->push_back(name);
        } else {
            warnings.warn(std::string(section) + " record skipped", [&] { return fault + " (record skipped)"; });
        }
    }
}

}  // namespace

bool OriginalCameraCatalog::is_kind(const std::string& kind) {
    return std::find(std::begin(KINDS), std::end(KINDS), kind) != std::end(KINDS);
}

// Plain json has already sorted its keys, so by this way in "first in the catalogue" means first
// by name.
void OriginalCameraCatalog::load_from(const json& document, const std::string& file) {
    load_from(nlohmann::ordered_json(document), file);
}

void OriginalCameraCatalog::load_from(const nlohmann::ordered_json& document, const std::string& file) {
    sequences_.clear();
    entries_.clear();
    sequence_order_.clear();
    // Set before the document is checked, so a bad one also counts as loaded and ensure does not
    // read and warn again at each look-up.
    loaded_ = true;
    if (!document.is_object()) {
        engine::Log::warning(file + ": the camera catalogue must be an object; no movie is classified");
        return;
    }
    engine::CappedWarnings warnings(file);
    read_section(document, "sequences", file, sequences_, warnings, read_descriptor, &sequence_order_);
    read_section(document, "entries", file, entries_, warnings, read_plan);
}

void OriginalCameraCatalog::ensure() {
    if (loaded_) return;
    std::optional<nlohmann::ordered_json> document = engine::JsonAccess::read_resource_ordered(PATH);
    if (!document) {
        // read_resource has said why when the file exists; a missing file is said here.
        engine::Log::warning(std::string(PATH) + ": no camera catalogue; levels open with the iris");
        // Loading an empty object marks the catalogue as loaded, so the warning above is given
        // once and later look-ups simply find nothing.
        load_from(nlohmann::ordered_json::object(), PATH);
        return;
    }
    load_from(*document, PATH);
}

void OriginalCameraCatalog::reset() {
    loaded_ = false;
    sequences_.clear();
    entries_.clear();
    sequence_order_.clear();
}

// Always gives a descriptor: a path that no record names gets the default one with only its source
// filled in.
CameraDescriptor OriginalCameraCatalog::sequence(const std::string& path) {
    ensure();
    // Several records may name one file: the first in the catalogue's own order counts.
    for (const std::string& name : sequence_order_) {
        const CameraDescriptor& descriptor = sequences_.at(name);
        if (descriptor.source == path) return descriptor;
    }
    CameraDescriptor fallback;
    fallback.source = path;
    return fallback;
}

std::optional<CameraDescriptor> OriginalCameraCatalog::named(const std::string& name) {
    ensure();
    const auto it = sequences_.find(name);
    if (it == sequences_.end()) return std::nullopt;
    return it->second;
}

// Goes from the file to its record, then by that record's `next` to another record. The result is
// empty if there is no `next` or if it names a record that is absent or was skipped.
std::optional<CameraDescriptor> OriginalCameraCatalog::next_sequence(const std::string& path) {
    const CameraDescriptor current = sequence(path);
    if (current.next.empty()) return std::nullopt;
    return named(current.next);
}

std::optional<EntryPlan> OriginalCameraCatalog::entry_for(const std::string& directory) {
    ensure();
    const auto it = entries_.find(directory);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void OriginalCameraCatalog::apply_return(engine::Node* player, const std::string& transition) {
    if (transition != TRANSITION_IRIS) return;
    // A null player, or one without the movie contract, fails the cast and nothing happens.
    if (auto* wolf = dynamic_cast<WolfMovieContract*>(player))
        wolf->set_restart_fade(true, 1.0f, float(OriginalRestartFade::DURATION));
}

}  // namespace woolbane
