// Pack checks in their deciding order: size, digest, archive, entry names, release marker.
#include "updates/pack_verifier.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/crypto/sha256.h"
#include "engine/io/json_access.h"
#include "engine/io/zip_archive.h"
#include "updates/pack_entry_rules.h"
#include "updates/update_result.h"
#include "updates/update_settings.h"

namespace woolbane {
namespace {

using engine::JsonAccess;
using nlohmann::json;

PackCheck refused(const char* code, std::string detail) { return PackCheck{code, std::move(detail)}; }

// An entry name as it may be printed: control characters become '?'.
std::string printable(std::string name) {
    // The cast matters where char is signed: without it, bytes from 0x80 up would be negative,
    // count as below 0x20 and turn every non-ASCII letter into '?'.
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return name;
}

// True only when all three marker fields agree. A field that is absent comes out of `text` as
// nullopt, which equals no expected string, so leaving a field out refuses the pack just as a
// wrong value does.
bool marker_matches(const json& marker, const UpdateManifest& manifest, const PackExpectations& expect) {
    const auto text = [&](const char* key) -> std::optional<std::string> {
        const auto it = marker.find(key);
        return it == marker.end() ? std::nullopt : JsonAccess::as_string(*it);
    };
    const auto sequence = marker.find("sequence");
    return sequence != marker.end() &&
           JsonAccess::as_int(*sequence, 1, UpdateSettings::MAX_SEQUENCE) == manifest.sequence &&
           text("platform") == expect.platform && text("product_id") == expect.product_id;
}

}  // namespace

PackCheck PackVerifier::verify(const std::string& pack_file, const UpdateManifest& manifest, const PackExpectations& expect) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(pack_file, ec);
    if (ec) return refused(UpdateError::PACKAGE_SIZE, "cannot be opened");
    // A manifest from UpdateEnvelope::validate has a size of at least 1, so the cast to unsigned
    // cannot wrap. Comparing sizes first also spares hashing a file that is cut short or too long.
    if (size != uintmax_t(manifest.package_bytes))
        return refused(UpdateError::PACKAGE_SIZE, std::to_string(size) + " bytes instead of " + std::to_string(manifest.package_bytes));
    const std::optional<std::array<uint8_t, 32>> digest = engine::Sha256::file_digest(pack_file);
    if (!digest) return refused(UpdateError::PACKAGE_SIZE, "cannot be read");
    // This compares text, so letter case counts; valid_sha256 has admitted only lower-case digits
    // into the manifest.
    if (engine::Sha256::to_hex(*digest) != manifest.package_sha256)
        return refused(UpdateError::PACKAGE_HASH, "its SHA-256 differs from the manifest's");

    std::string why;
    const std::optional<engine::ZipArchive> archive = engine::ZipArchive::open(pack_file, &why);
    if (!archive) return refused(UpdateError::PACKAGE_ZIP, why);
    // One refused entry refuses the whole pack, and the first one found is the one reported.
    for (const engine::ZipEntry& entry : archive->entries()) {
        std::string refusal = PackEntryRules::refusal(entry.name, expect.key_path);
        // The link test runs only when the name passed, so a bad name is the reason given when
        // both apply.
        if (refusal.empty() && entry.is_symlink()) refusal = "a symbolic link";
        // The name may be refused precisely because it holds control characters, so it goes
        // through printable() before it enters the log text.
        if (!refusal.empty()) return refused(UpdateError::PROTECTED_PATH, "entry '" + printable(entry.name) + "' is " + refusal);
    }

    const std::optional<std::string> text = archive->read(MARKER_PATH, MAX_MARKER_BYTES, &why);
    if (!text) return refused(UpdateError::PACKAGE_MARKER, std::string(MARKER_PATH) + ": " + why);
    const std::optional<json> marker = JsonAccess::parse(*text, MARKER_PATH, MAX_MARKER_BYTES);
    if (!marker || !marker->is_object()) return refused(UpdateError::PACKAGE_MARKER, std::string(MARKER_PATH) + " is not an object");
    // The digest ties the file to the manifest; the marker also makes the pack itself state its
    // sequence, platform and product.
    if (!marker_matches(*marker, manifest, expect))
        return refused(UpdateError::PACKAGE_MARKER, std::string(MARKER_PATH) + " names another sequence, platform or product");
    // An empty error is what PackCheck::ok() reads as success.
    return PackCheck{};
}

}  // namespace woolbane
