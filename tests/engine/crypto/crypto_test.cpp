// SHA-256, strict base64, RSA signature checks and random bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/crypto/base64.h"
#include "engine/crypto/rsa_verifier.h"
#include "engine/crypto/secure_random.h"
#include "engine/crypto/sha256.h"
#include "support/test_paths.h"

namespace {

using engine::Base64;
using engine::RsaVerifier;

// Binary mode keeps the signature bytes unchanged. A file that cannot be opened gives an empty
// string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Sha256, KnownVectors) {
    EXPECT_EQ(engine::Sha256::hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(engine::Sha256::hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    testing_support::TempDir temp;
    {
        // The inner scope closes the stream, so the bytes are on disk before the digest reads the
        // file.
        std::ofstream out(temp.file("abc.txt"), std::ios::binary);
        out << "abc";
    }
    const auto file = engine::Sha256::file_digest(temp.file("abc.txt"));
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, engine::Sha256::digest("abc"));
    // A missing file gives no value, which keeps it apart from the valid digest of an empty file.
    EXPECT_FALSE(engine::Sha256::file_digest(temp.file("missing")));
}

TEST(Base64, EncodesAndDecodesStrictly) {
    struct Case { const char* plain; const char* text; };
    // The lengths cover each padding form. "a" is 0x61: its first six bits are 24 (Y), the other
    // two are filled up with zeros to 16 (Q), and "==" completes the group of four.
    const Case good[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
                         {"\xff\xfe\xfd", "//79"}, {"\xfb\xff", "+/8="}};
    for (const Case& c : good) {
        EXPECT_EQ(Base64::encode(std::string_view(c.plain)), c.text);
        EXPECT_EQ(Base64::decode(c.text), bytes_of(c.plain)) << c.text;
    }
    // Besides wrong padding, spaces and the URL alphabet, strict decoding refuses unused bits that
    // are not zero. R is 17, binary 010001, and after "Y" its last four bits belong to no byte, so
    // "YR==" would be a second spelling of "YQ==".
    const char* bad[] = {"YQ", "YWJ", "Y===", "====", "YWJj====", "YQ=a", "Y=Q=", "YR==", "YWJ=",
                         "YW Jj", "YWJj\n", " YWJj", "YW-j", "YW_j", "YWJj!"};
    for (const char* text : bad) EXPECT_EQ(Base64::decode(text), std::nullopt) << text;

    // The table above uses C strings, which cannot hold a zero byte; this input covers all 256
    // values.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = uint8_t(i);
    EXPECT_EQ(Base64::decode(Base64::encode(all)), all);
}

// Each test gets a new key pair and a signature made by the openssl command, so the verifier is
// checked against signatures it had no part in making.
class RsaVerifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp and gtest then leaves out the test body, so a machine
        // without the command reports a skip and not a failure.
        if (std::system("openssl version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command";
        run("openssl genrsa -out " + temp_.file("key.pem") + " 2048");
        run("openssl rsa -in " + temp_.file("key.pem") + " -pubout -out " + temp_.file("pub.pem"));
        // The temporary stream closes at the end of this statement, before openssl reads the file.
        std::ofstream(temp_.file("msg.txt"), std::ios::binary) << message_;
        run("openssl dgst -sha256 -sign " + temp_.file("key.pem") + " -out " + temp_.file("sig.bin") + " " +
            temp_.file("msg.txt"));
        pem_ = slurp(temp_.file("pub.pem"));
        signature_ = bytes_of(slurp(temp_.file("sig.bin")));
        // An RSA signature is as long as the modulus: 2048 / 8 = 256 bytes. The tests index into
        // it and rely on this length.
        ASSERT_EQ(signature_.size(), 256u);
    }
    // A failed assertion leaves only this function and SetUp runs on, but gtest does not start the
    // test body after a fatal failure in SetUp.
    void run(const std::string& command) { ASSERT_EQ(std::system((command + " 2>/dev/null").c_str()), 0) << command; }

    testing_support::TempDir temp_;
    const std::string message_ = "{\"sequence\": 7, \"version\": \"1.2\"}";
    std::string pem_;
    std::vector<uint8_t> signature_;
};

TEST_F(RsaVerifierTest, AcceptsOnlyTheSignedMessage) {
    const auto verifier = RsaVerifier::from_pem(pem_);
    ASSERT_TRUE(verifier);
    EXPECT_EQ(verifier->key_bits(), 2048);
    EXPECT_TRUE(verifier->verify(message_, signature_));

    std::string tampered_message = message_;
    tampered_message[15] = '8';
    EXPECT_FALSE(verifier->verify(tampered_message, signature_));
    std::vector<uint8_t> tampered = signature_;
    // One flipped bit keeps the length at 256, so the refusal must come from the signature check
    // and not from a size check.
    tampered[100] ^= 1;
    EXPECT_FALSE(verifier->verify(message_, tampered));
    EXPECT_FALSE(verifier->verify(message_, std::span(signature_).first(255)));
    EXPECT_FALSE(verifier->verify(message_, {}));
    EXPECT_TRUE(RsaVerifier::verify_with_pem(pem_, message_, signature_));   // the error queue did not linger
}

TEST_F(RsaVerifierTest, RefusesKeysThatAreNotUsable) {
    EXPECT_FALSE(RsaVerifier::from_pem(""));
    EXPECT_FALSE(RsaVerifier::from_pem("-----BEGIN PUBLIC KEY-----\nnot a key\n-----END PUBLIC KEY-----\n"));
    EXPECT_FALSE(RsaVerifier::verify_with_pem(pem_.substr(0, pem_.size() / 2), message_, signature_));
    // This key is well formed, so only its size can be the reason to refuse it.
    run("openssl genrsa -out " + temp_.file("small.pem") + " 1024");
    run("openssl rsa -in " + temp_.file("small.pem") + " -pubout -out " + temp_.file("small_pub.pem"));
    EXPECT_FALSE(RsaVerifier::from_pem(slurp(temp_.file("small_pub.pem"))));
}

TEST(SecureRandom, GivesTheBytesAskedFor) {
    const auto a = engine::SecureRandom::bytes(32);
    const auto b = engine::SecureRandom::bytes(32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    // Two equal draws of 32 random bytes have a chance of 1 in 2^256, so equality means the source
    // repeats itself.
    EXPECT_NE(*a, *b);
    // Zero bytes is a success with an empty vector, not the empty optional.
    EXPECT_EQ(engine::SecureRandom::bytes(0), std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{}));
    const auto hex = engine::SecureRandom::hex(8);
    ASSERT_TRUE(hex);
    EXPECT_EQ(hex->size(), 16u);
    EXPECT_EQ(hex->find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
