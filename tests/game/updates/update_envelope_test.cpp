// Envelope checks: the order in which the tests decide the error code, and the package path rules.
#include "updates/update_envelope.h"

#include <gtest/gtest.h>

#include "engine/crypto/rsa_verifier.h"
#include "update_test_support.h"
#include "updates/update_result.h"

namespace woolbane::update_test {
namespace {

// Envelopes go through UpdateEnvelope::validate, and each result is either a manifest or the code
// of the first test that failed. expected() holds what the game demands, and good_manifest() is a
// manifest that meets it. with() and with_package() change a manifest before envelope_of signs it,
// so the signature still fits and the later tests are reached; envelope_field changes the finished
// envelope, after signing. The key is passed as a function, which lets the tests see whether and
// when it is read.
ManifestExpectations expected() {
    ManifestExpectations e;
    e.key_id = KEY_ID;
    e.product_id = PRODUCT;
    e.channel = CHANNEL;
    e.platform = PLATFORM;
    e.engine_version = engine::Platform::engine_version();
    e.max_package_bytes = MAX_PACK_BYTES;
    return e;
}

// Matches the KeyLoader form, so it can be handed to validate as it is; the PEM text is parsed
// anew on each call.
std::optional<engine::RsaVerifier> main_key() { return engine::RsaVerifier::from_pem(TestKey::main().public_pem()); }

// Only the form matters here, 64 lower-case hex digits, since validate is given no pack to compare
// it with.
const std::string PACK_SHA = std::string(64, 'a');

json good_manifest() {
    json m = manifest_for(5, "");
    // The whole package object is replaced, so path, size and digest are the fixed values that the
    // first test compares.
    m["package"] = {{"path", "releases/content-5.zip"}, {"bytes", 1000}, {"sha256", PACK_SHA}};
    return m;
}

json with(json m, const std::string& key, json value) {
    // A null value removes the field, so nullptr in the tables means a missing field, not one that
    // holds null.
    if (value.is_null()) m.erase(key);
    else m[key] = std::move(value);
    return m;
}

json with_package(json m, const std::string& key, json value) {
    // Unlike with(), this does not remove anything: a null would be stored as null. The case
    // without a digest therefore builds its package object by hand.
    m["package"][key] = std::move(value);
    return m;
}

TEST(UpdateEnvelope, AValidEnvelopeYieldsItsManifest) {
    const EnvelopeCheck check = UpdateEnvelope::validate(envelope_of(good_manifest()), expected(), main_key);
    // Must stop the test on failure, because the manifest is dereferenced below and an empty
    // optional has no value to read.
    ASSERT_TRUE(check.manifest) << check.error;
    EXPECT_EQ(check.error, "");
    EXPECT_EQ(*check.manifest, (UpdateManifest{5, "1.5", "releases/content-5.zip", 1000, PACK_SHA}));
}

// Every case breaks several tests at once; the first in the checking order names the error.
TEST(UpdateEnvelope, TheFirstFailingTestDecidesTheError) {
    const json good = good_manifest();
    // Wrong in two ways that have different codes, product and engine version. MANIFEST_IDENTITY
    // is expected, so the product is compared before the engine.
    const json other_identity = with(with(good, "product_id", "another"), "engine_version", "9.9.9");
    const auto signed_by = [](const json& manifest, const TestKey& key) { return envelope_of(manifest, key); };
    // Changes the key id and leaves the signature as it was. With a signature by the other key as
    // well, the row shows that the key id is compared before the signature.
    const auto tampered = [](json envelope) {
        envelope["key_id"] = "another-key";
        return envelope;
    };
    // Works on the signed envelope, so a new payload no longer fits its signature. A null would be
    // stored here, not removed.
    const auto envelope_field = [](json envelope, const char* key, json value) {
        envelope[key] = std::move(value);
        return envelope;
    };
    // One byte too long, and its row has no readable key. MANIFEST_FORMAT instead of PUBLIC_KEY
    // shows that the length is tested before the key is loaded.
    const std::string huge(UpdateEnvelope::MAX_PAYLOAD_BYTES + 1, ' ');
    // JSON allows spaces after the value, so the text can be padded to exactly the limit and still
    // parse. A manifest of 300 bytes would get 261844 spaces, 262144 bytes in all.
    const std::string largest = good.dump() + std::string(UpdateEnvelope::MAX_PAYLOAD_BYTES - good.dump().size(), ' ');

    struct Case {
        const char* what;
        json envelope;
        const char* error;
        // Rows that leave this out get the main key; with false the loader returns nothing, as for
        // a key that cannot be read.
        bool key_readable = true;
    };
    // Rows run in checking order: envelope form, key, signature, JSON, identity, engine and
    // compatibility level, sequence and version, then package path, size and digest. A row with
    // several faults pins two neighbours, for example sequence 0 with a bad path gives
    // MANIFEST_FORMAT, not PACKAGE_PATH. A new check needs such a row to fix its place.
    const Case cases[] = {
        {"not an object", json::array(), UpdateError::MANIFEST_FORMAT},
        {"another key id, also unsigned", tampered(signed_by(other_identity, TestKey::other())), UpdateError::MANIFEST_FORMAT},
        {"no key id", with(envelope_of(good), "key_id", nullptr), UpdateError::MANIFEST_FORMAT},
        {"a payload that is not text", envelope_field(envelope_of(good), "payload_base64", 5), UpdateError::MANIFEST_FORMAT},
        {"a signature that is not text", envelope_field(envelope_of(good), "signature_base64", json::array()), UpdateError::MANIFEST_FORMAT},
        {"a payload that is not base64", envelope_field(envelope_of(good), "payload_base64", "e30"), UpdateError::MANIFEST_FORMAT},
        {"an empty payload", envelope_field(envelope_of(good), "payload_base64", ""), UpdateError::MANIFEST_FORMAT},
        {"a payload over 262144 bytes, before the key is read", envelope_of_payload(huge), UpdateError::MANIFEST_FORMAT, false},
        {"an empty signature", envelope_field(envelope_of(good), "signature_base64", ""), UpdateError::MANIFEST_FORMAT},
        {"a signature that is not base64", envelope_field(envelope_of(good), "signature_base64", "a b="), UpdateError::MANIFEST_FORMAT},
        {"an unreadable key, also a bad signature", signed_by(other_identity, TestKey::other()), UpdateError::PUBLIC_KEY, false},
        {"a bad signature over a wrong identity", signed_by(other_identity, TestKey::other()), UpdateError::SIGNATURE},
        {"a signature of other bytes",
         envelope_field(envelope_of(good), "payload_base64", engine::Base64::encode(good.dump() + " ")), UpdateError::SIGNATURE},
        {"a signed payload that is not JSON", envelope_of_payload("{\"schema_version\": 1"), UpdateError::MANIFEST_FORMAT},
        {"a signed payload that is a list", envelope_of_payload("[1, 2]"), UpdateError::MANIFEST_FORMAT},
        {"schema 2 with another engine", envelope_of(with(with(good, "schema_version", 2), "engine_version", "0.0.1")), UpdateError::MANIFEST_IDENTITY},
        {"no schema", envelope_of(with(good, "schema_version", nullptr)), UpdateError::MANIFEST_IDENTITY},
        {"another product, another engine", envelope_of(other_identity), UpdateError::MANIFEST_IDENTITY},
        {"another platform", envelope_of(with(good, "platform", "android-arm64")), UpdateError::MANIFEST_IDENTITY},
        {"another channel, bad sequence", envelope_of(with(with(good, "channel", "stable"), "sequence", 0)), UpdateError::MANIFEST_IDENTITY},
        {"a channel that is a number", envelope_of(with(good, "channel", 7)), UpdateError::MANIFEST_IDENTITY},
        {"another engine, bad sequence", envelope_of(with(with(good, "engine_version", "9.9.9"), "sequence", -1)), UpdateError::BOOTSTRAP_REQUIRED},
        {"no engine version", envelope_of(with(good, "engine_version", nullptr)), UpdateError::BOOTSTRAP_REQUIRED},
        {"a compatibility level the game has none of", envelope_of(with(good, "bootstrap_abi", 2)), UpdateError::BOOTSTRAP_REQUIRED},
        {"sequence 0, bad path", envelope_of(with_package(with(good, "sequence", 0), "path", "/x.zip")), UpdateError::MANIFEST_FORMAT},
        {"sequence past 2147483647", envelope_of(with(good, "sequence", 2147483648ll)), UpdateError::MANIFEST_FORMAT},
        {"sequence 1.5", envelope_of(with(good, "sequence", 1.5)), UpdateError::MANIFEST_FORMAT},
        {"sequence as text", envelope_of(with(good, "sequence", "5")), UpdateError::MANIFEST_FORMAT},
        {"an empty content version", envelope_of(with(good, "content_version", "")), UpdateError::MANIFEST_FORMAT},
        {"a content version of 65 characters", envelope_of(with(good, "content_version", std::string(65, 'v'))), UpdateError::MANIFEST_FORMAT},
        {"a content version that is a number", envelope_of(with(good, "content_version", 1.5)), UpdateError::MANIFEST_FORMAT},
        {"no package", envelope_of(with(good, "package", nullptr)), UpdateError::MANIFEST_FORMAT},
        {"a package that is a list", envelope_of(with(good, "package", json::array())), UpdateError::MANIFEST_FORMAT},
        {"a bad path, bad size, bad digest",
         envelope_of(with_package(with_package(with_package(good, "path", "releases/../x.zip"), "bytes", 0), "sha256", "x")),
         UpdateError::PACKAGE_PATH},
        {"a path that is a number", envelope_of(with_package(good, "path", 5)), UpdateError::PACKAGE_PATH},
        {"size 0, bad digest", envelope_of(with_package(with_package(good, "bytes", 0), "sha256", "x")), UpdateError::PACKAGE_SIZE},
        {"a size over the limit", envelope_of(with_package(good, "bytes", MAX_PACK_BYTES + 1)), UpdateError::PACKAGE_SIZE},
        {"a size of 1.5", envelope_of(with_package(good, "bytes", 1.5)), UpdateError::PACKAGE_SIZE},
        {"an upper-case digest", envelope_of(with_package(good, "sha256", std::string(64, 'A'))), UpdateError::PACKAGE_HASH},
        {"a digest of 63 digits", envelope_of(with_package(good, "sha256", std::string(63, 'a'))), UpdateError::PACKAGE_HASH},
        {"no digest", envelope_of(with(good, "package", json{{"path", "releases/a.zip"}, {"bytes", 1}})), UpdateError::PACKAGE_HASH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UpdateEnvelope::KeyLoader key = [&]() -> std::optional<engine::RsaVerifier> {
            return c.key_readable ? main_key() : std::nullopt;
        };
        const EnvelopeCheck check = UpdateEnvelope::validate(c.envelope, expected(), key);
        // A refused envelope must not hand out a manifest, even when its payload could be parsed
        // before the failing test.
        EXPECT_FALSE(check.manifest);
        EXPECT_EQ(check.error, c.error);
    }

    // The edges that pass: the largest payload, 64 characters (not bytes), a top size, a matching level.
    EXPECT_TRUE(UpdateEnvelope::validate(envelope_of_payload(largest), expected(), main_key).manifest);
    std::string accents;
    for (int i = 0; i < 32; ++i) accents += "\xc3\xa9";   // 32 characters in 64 bytes
    // 32 plain letters and 32 accented ones make 64 characters but 96 bytes, so a limit counted in
    // bytes would refuse this version.
    EXPECT_TRUE(UpdateEnvelope::validate(envelope_of(with(good, "content_version", std::string(32, 'x') + accents)),
                                         expected(), main_key).manifest);
    // The limit itself is allowed; one byte more is refused in the table above.
    EXPECT_TRUE(UpdateEnvelope::validate(envelope_of(with_package(good, "bytes", MAX_PACK_BYTES)), expected(), main_key).manifest);
    ManifestExpectations level = expected();
    const json abi = "abi-2";
    // The level goes through the same conversion as a configured one, so the comparison uses the
    // text form that the settings produce.
    level.bootstrap_abi = UpdateSettings::abi_text(&abi);
    EXPECT_TRUE(UpdateEnvelope::validate(envelope_of(with(good, "bootstrap_abi", "abi-2")), level, main_key).manifest);
    // The manifest that passes for a game without a level fails once the game has one. Together
    // with the table row for the opposite case, this shows that neither side may have a level the
    // other lacks.
    EXPECT_EQ(UpdateEnvelope::validate(envelope_of(good), level, main_key).error, UpdateError::BOOTSTRAP_REQUIRED);
    EXPECT_EQ(UpdateEnvelope::validate(envelope_of(with(good, "bootstrap_abi", "abi-1")), level, main_key).error,
              UpdateError::BOOTSTRAP_REQUIRED);
}

TEST(UpdateEnvelope, TheKeyIsReadOnlyOnceTheEnvelopeIsWellFormed) {
    int key_reads = 0;
    const UpdateEnvelope::KeyLoader counting = [&] {
        ++key_reads;
        return main_key();
    };
    // The key id is wrong and payload and signature are absent, so validation ends before the
    // loader is called.
    UpdateEnvelope::validate(json{{"key_id", "another"}}, expected(), counting);
    EXPECT_EQ(key_reads, 0);
    UpdateEnvelope::validate(envelope_of(good_manifest()), expected(), counting);
    // The count runs on from the call before, which added nothing, so a full validation reads the
    // key exactly once.
    EXPECT_EQ(key_reads, 1);
}

TEST(UpdateEnvelope, PackagePathRules) {
    struct Case { const char* path; bool valid; };
    // A path has to start with "releases/" and end in ".zip", both in lower case, and ".." is
    // refused even inside a name, as in "a..b.zip". Nothing is needed before the extension, so
    // "releases/.zip" passes. Percent signs are refused outright, so an encoded dot such as "%2e"
    // is not accepted either.
    const Case cases[] = {
        {"releases/content-5.zip", true},
        {"releases/beta/windows_x86-64/c.5.zip", true},
        {"releases/.zip", true},
        {"", false},
        {"/releases/a.zip", false},
        {"releases/../a.zip", false},
        {"releases/a..b.zip", false},
        {"releases/a.zip/..", false},
        {"releases/a:b.zip", false},
        {"http://evil/releases/a.zip", false},
        {"releases/a b.zip", false},
        {"releases/a%2e.zip", false},
        {"releases/a?.zip", false},
        {"releases\\a.zip", false},
        {"releases/a.ZIP", false},
        {"releases/a.zip.exe", false},
        {"Releases/a.zip", false},
        {"other/a.zip", false},
        {"releases/\xc3\xa9.zip", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UpdateEnvelope::valid_package_path(c.path), c.valid) << c.path;
}

}  // namespace
}  // namespace woolbane::update_test
