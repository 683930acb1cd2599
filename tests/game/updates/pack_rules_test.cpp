// What a content pack may hold, and the checks of a pack file against its manifest in their order.
#include <gtest/gtest.h>

#include "update_test_support.h"
#include "updates/pack_entry_rules.h"
#include "updates/pack_verifier.h"
#include "updates/update_result.h"

namespace woolbane::update_test {
namespace {

using testing_support::ZipItem;

// Packs are built in memory as ZIP bytes and tested at two levels: PackEntryRules judges an entry
// by its name alone, and PackVerifier checks a whole file on disk against a manifest. entry()
// makes the items, zip_bytes or pack_bytes turns them into an archive, and check() writes that
// archive to the temporary folder and verifies it. manifest_of() takes size and digest from the
// same bytes, so a case fails only for what it changes on purpose. The order of the cases in the
// refusal table matters, because some break two rules and expect the code of the earlier one.
ZipItem entry(std::string name, std::string data = "x", bool deflate = false) {
    ZipItem z;
    z.name = std::move(name);
    z.data = std::move(data);
    z.deflate = deflate;
    return z;
}

TEST(PackEntryRules, NamesInTheLookupsOwnFormOutsideProtectedParts) {
    // The name is a std::string because one case holds a NUL byte. Its length of 14 is given by
    // hand (8 characters, the NUL, then 5); without it the string would end at "assets/a".
    struct Case { std::string name; bool allowed; };
    const Case cases[] = {
        {"assets/levels/lvl_01/data/entities.json", true},
        {"assets/", true},                      // a folder entry
        {"scenes/levels/Level01.scene.json", true},
        {"scenes/startup/LanguageWheel.scene.json", true},
        {"scenes/startup/UpdateGateway.scene.json", true},
        {"configuration/notes.txt", true},
        {"assets/config/x.json", true},
        {"assets/.hidden/x", true},
        {"assets/a.b.png", true},
        {"assets/caf\xc3\xa9.png", true},
        // the form the resource lookup matches in
        {"", false},
        {"/assets/a.png", false},
        {"assets//a.png", false},
        {"assets/./a.png", false},
        {"./assets/a.png", false},
        {"assets/../config/updates.json", false},
        {"..", false},
        {"assets/a.png/..", false},
        {"assets/..hidden/x", false},           // ".." anywhere in the name, not only as a part
        {"assets/a..b.png", false},
        {"assets/a.png..", false},
        {"assets//", false},
        {"assets\\a.png", false},
        {"C:/assets/a.png", false},
        {"assets/a:b.png", false},
        {"assets/a\tb.png", false},
        {"assets/a\x7f.png", false},
        {std::string("assets/a\0b.png", 14), false},
        // protected: start-up configuration, code, the start gate and the key
        {"config/updates.json", false},
        {"config/project.json", false},
        {"config/", false},
        {"config", false},
        {"scripts/updates/singleton_bridge.json", false},
        {"scripts/other.txt", false},
        {"shaders/retro_opaque.frag", false},
        {"scenes/startup/UpdateGate.scene.json", false},
        {"scenes/startup/UpdateGate", false},
        {"scenes/startup/UpdateGate.json", false},
        {"keys/update.pem", false},             // the configured key, wherever it lies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // refusal() gives back an empty text for an allowed name, so empty must equal allowed.
        EXPECT_EQ(PackEntryRules::refusal(c.name, "keys/update.pem").empty(), c.allowed);
    }
    // The name refused in the loop passes when no key is configured: the key is protected through
    // the configured path, not through its folder.
    EXPECT_TRUE(PackEntryRules::refusal("keys/update.pem", "").empty());
    EXPECT_TRUE(PackEntryRules::refusal("Config/updates.json", "").empty());   // lookups are case-sensitive
}

class PackVerifierTest : public ::testing::Test {
protected:
    // Each call writes to the same pack.zip, so a result belongs to the pack of the latest call.
    // The manifest is the caller's to falsify beforehand; nothing here corrects it to fit the
    // pack.
    PackCheck check(const std::string& pack, UpdateManifest manifest) {
        const std::string path = temp_.file("pack.zip");
        write_file(path, pack);
        return PackVerifier::verify(path, manifest, PackExpectations{PLATFORM, PRODUCT, KEY_RESOURCE});
    }
    static UpdateManifest manifest_of(int64_t sequence, const std::string& pack) {
        // The fields are filled by position: sequence, version, path, size, digest. A new field in
        // UpdateManifest must keep this order.
        return UpdateManifest{sequence, "1", package_path(sequence), int64_t(pack.size()), engine::Sha256::hex(pack)};
    }
    testing_support::TempDir temp_;
};

TEST_F(PackVerifierTest, AGoodPackPasses) {
    // Besides a good marker, the pack has a folder entry without data and a deflated file, so both
    // forms are shown to be accepted.
    const std::string pack = pack_bytes(4, {entry("assets/", ""), entry("assets/more.txt", "more", true)});
    const PackCheck result = check(pack, manifest_of(4, pack));
    EXPECT_TRUE(result.ok()) << result.error << ": " << result.detail;
}

TEST_F(PackVerifierTest, RefusesEachHostilePackWithItsCode) {
    ZipItem link = entry("assets/link", "../../config/updates.json");
    // In a ZIP the high byte of this field names the host system, 3 for Unix, and the low byte the
    // format version, 20 for 2.0. The Unix host is what gives the attributes below their meaning
    // as a file mode.
    link.made_by = 3 << 8 | 20;
    // The Unix mode sits in the upper 16 bits: 0120000 marks a symbolic link and 0777 its
    // permissions. The entry's name is harmless, so the refusal has to come from this type.
    link.external_attributes = 0120777u << 16;
    // One byte over the cap, and all spaces, so that it deflates to very little.
    ZipItem bomb = entry("assets/updates/content_release.json", std::string(PackVerifier::MAX_MARKER_BYTES + 1, ' '), true);
    ZipItem small_lie = bomb;
    // The header now claims 100 bytes for the same data. A check of the declared size alone would
    // let it through, so the bytes have to be counted while inflating.
    small_lie.declared_size = 100;
    // Builds an archive with nothing but the given marker, for cases that pack_bytes cannot
    // express by changing single marker fields.
    const auto marker_only = [](ZipItem marker) { return testing_support::zip_bytes({marker}); };
    ZipItem other_local_size = entry("assets/more.txt", "more text", true);
    // The data are 9 bytes long, but the local header says 4, so the two places where a ZIP
    // records the size disagree.
    other_local_size.local_size = 4;
    const std::string good = pack_bytes(4);

    struct Case {
        const char* what;
        std::string pack;
        std::function<void(UpdateManifest&)> change;   // applied to the pack's own manifest
        const char* error;
    };
    // The rows follow the order of the checks: size, digest, ZIP structure, entry names, marker.
    // The digest row is no ZIP either and still expects PACKAGE_HASH, which shows that the digest
    // is compared before the archive is opened.
    const Case cases[] = {
        {"a size that differs", good, [](UpdateManifest& m) { ++m.package_bytes; }, UpdateError::PACKAGE_SIZE},
        {"a digest that differs, not a ZIP either", std::string(100, 'n'), [](UpdateManifest& m) { m.package_sha256 = std::string(64, '0'); },
         UpdateError::PACKAGE_HASH},
        {"not a ZIP", std::string(100, 'n'), nullptr, UpdateError::PACKAGE_ZIP},
        {"data in front of the archive", "MZ" + good, nullptr, UpdateError::PACKAGE_ZIP},
        {"a local header that the mount reads otherwise", pack_bytes(4, {other_local_size}), nullptr, UpdateError::PACKAGE_ZIP},
        {"an entry escaping with ..", pack_bytes(4, {entry("assets/../config/updates.json")}), nullptr, UpdateError::PROTECTED_PATH},
        {"an entry under config/", pack_bytes(4, {entry("config/updates.json", "{\"enabled\": true}")}), nullptr, UpdateError::PROTECTED_PATH},
        {"an entry under scripts/updates/", pack_bytes(4, {entry("scripts/updates/bridge.json")}), nullptr, UpdateError::PROTECTED_PATH},
        {"the start gate's scene", pack_bytes(4, {entry("scenes/startup/UpdateGate.scene.json")}), nullptr, UpdateError::PROTECTED_PATH},
        {"a shader", pack_bytes(4, {entry("shaders/retro_opaque.vert")}), nullptr, UpdateError::PROTECTED_PATH},
        {"the update key", pack_bytes(4, {entry(KEY_RESOURCE)}), nullptr, UpdateError::PROTECTED_PATH},
        {"an absolute entry", pack_bytes(4, {entry("/etc/passwd")}), nullptr, UpdateError::PROTECTED_PATH},
        {"a backslash entry", pack_bytes(4, {entry("assets\\..\\config\\x")}), nullptr, UpdateError::PROTECTED_PATH},
        {"a symbolic link", pack_bytes(4, {link}), nullptr, UpdateError::PROTECTED_PATH},
        {"no marker", testing_support::zip_bytes({entry(GREETING)}), nullptr, UpdateError::PACKAGE_MARKER},
        {"a marker of another sequence", pack_bytes(4, {}, {{"sequence", 5}}), nullptr, UpdateError::PACKAGE_MARKER},
        {"a marker of another platform", pack_bytes(4, {}, {{"platform", "android-arm64"}}), nullptr, UpdateError::PACKAGE_MARKER},
        {"a marker of another product", pack_bytes(4, {}, {{"product_id", "other"}}), nullptr, UpdateError::PACKAGE_MARKER},
        {"a marker sequence as text", pack_bytes(4, {}, {{"sequence", "4"}}), nullptr, UpdateError::PACKAGE_MARKER},
        {"a marker that is a list", marker_only(entry("assets/updates/content_release.json", "[4]")), nullptr, UpdateError::PACKAGE_MARKER},
        {"a marker that is not JSON", marker_only(entry("assets/updates/content_release.json", "{")), nullptr, UpdateError::PACKAGE_MARKER},
        {"a marker that is a folder", marker_only(entry("assets/updates/content_release.json/", "")), nullptr, UpdateError::PACKAGE_MARKER},
        {"a marker inflating past its cap", marker_only(bomb), nullptr, UpdateError::PACKAGE_MARKER},
        {"a marker declaring less than it inflates to", marker_only(small_lie), nullptr, UpdateError::PACKAGE_MARKER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The manifest is made from the case's own bytes, so size and digest fit even a broken
        // pack, and the later checks are reached.
        UpdateManifest manifest = manifest_of(4, c.pack);
        // A row with nullptr holds an empty function, and calling that would throw.
        if (c.change) c.change(manifest);
        const PackCheck result = check(c.pack, manifest);
        EXPECT_EQ(result.error, c.error) << result.detail;
    }
    EXPECT_LT(testing_support::zip_bytes({bomb}).size(), 2048u);   // the cap acts on inflated bytes
}

TEST_F(PackVerifierTest, AMissingPackIsASizeFailure) {
    // Calls the verifier directly, because check() would write a file. None of that name exists,
    // so the 10 bytes promised cannot be found, and this is reported as a size error.
    const PackCheck result = PackVerifier::verify(temp_.file("none.zip"), UpdateManifest{1, "1", package_path(1), 10, std::string(64, 'a')},
                                                  PackExpectations{PLATFORM, PRODUCT, ""});
    EXPECT_EQ(result.error, UpdateError::PACKAGE_SIZE);
}

}  // namespace
}  // namespace woolbane::update_test
