// Fuzz harness: a content pack as it arrives, through the checks that stand before the mount: the
// ZIP reader (directory, local headers, capped inflation of every entry), the entry name rules on
// every name and on the raw input as one name, and the whole pack check with a manifest that the
// input's size and digest satisfy, so that the archive and the release marker are always reached.
#include <nlohmann/json.hpp>

#include "engine/crypto/sha256.h"
#include "engine/io/json_access.h"
#include "engine/io/zip_archive.h"
#include "fuzz_support.h"
#include "updates/pack_entry_rules.h"
#include "updates/pack_verifier.h"

namespace {
constexpr size_t ENTRY_CAP = 256 * 1024;
constexpr const char* KEY_PATH = "config/update_key.pem";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const std::string_view bytes = fuzz_support::as_text(data, size);
    woolbane::PackEntryRules::refusal(bytes, KEY_PATH);
    woolbane::PackEntryRules::well_formed(bytes);

    const std::string file = fuzz_support::scratch_dir() + "/pack.zip";
    fuzz_support::write_file(file, bytes);
    if (auto archive = engine::ZipArchive::open(file)) {
        for (const engine::ZipEntry& entry : archive->entries()) {
            woolbane::PackEntryRules::refusal(entry.name, KEY_PATH);
            entry.is_symlink();
            std::string why;
            if (auto text = archive->read(entry.name, ENTRY_CAP, &why); text && text->size() > ENTRY_CAP) std::abort();
        }
    }
    woolbane::UpdateManifest manifest;
    manifest.sequence = 2;
    manifest.package_bytes = int64_t(size);
    manifest.package_sha256 = engine::Sha256::hex(bytes);
    const woolbane::PackCheck check =
        woolbane::PackVerifier::verify(file, manifest, woolbane::PackExpectations{"windows-x86_64", "woolbane", KEY_PATH});
    if (check.ok() != check.error.empty()) std::abort();
    return 0;
}
