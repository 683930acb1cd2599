// ZipArchive: the listing and capped reads of plain archives, and the refusal of every archive that
// another reader could see differently (or not at all).
#include "engine/io/zip_archive.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/test_paths.h"
#include "support/zip_writer.h"

namespace {

using engine::ZipArchive;
using testing_support::ZipItem;

// The fixed part of the end record, without the archive comment that may follow it.
constexpr size_t END_RECORD_BYTES = 22;
// The fixed part of a directory header; the entry's name comes right after it.
constexpr size_t CENTRAL_HEADER_BYTES = 46;

// Sets only the name, the data and the compression. The tests change further ZipItem fields
// afterwards to forge headers.
ZipItem item(std::string name, std::string data, bool deflate = false) {
    ZipItem z;
    z.name = std::move(name);
    z.data = std::move(data);
    z.deflate = deflate;
    return z;
}

// ZIP numbers are little-endian, so the low byte comes first. The value is overwritten in place
// and the length stays the same, which keeps all other offsets valid.
void put_u16(std::string& bytes, size_t at, uint16_t v) {
    bytes[at] = char(v & 0xFF);
    bytes[at + 1] = char(v >> 8);
}
void put_u32(std::string& bytes, size_t at, uint32_t v) {
    put_u16(bytes, at, uint16_t(v & 0xFFFF));
    put_u16(bytes, at + 2, uint16_t(v >> 16));
}
uint32_t get_u32(const std::string& bytes, size_t at) {
    // The cast to unsigned char keeps bytes of 0x80 and above from being sign-extended into the
    // upper bits.
    const auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}
// Offset 16 of the end record holds the start of the central directory. This works only for an
// archive without a comment, where the end record is the last 22 bytes.
size_t central_offset(const std::string& bytes) { return get_u32(bytes, bytes.size() - END_RECORD_BYTES + 16); }

class ZipArchiveTest : public ::testing::Test {
protected:
    std::string write(const std::string& bytes) {
        // The counter gives each archive its own path, so a test can write several without
        // overwriting one that is still open.
        const std::string path = temp_.file("pack" + std::to_string(++count_) + ".zip");
        EXPECT_TRUE(testing_support::write_file(path, bytes));
        return path;
    }
    testing_support::TempDir temp_;
    int count_ = 0;
};

TEST_F(ZipArchiveTest, ListsEntriesAsStoredAndReadsThemBack) {
    const std::string text(5000, 'x');
    const std::string path = write(testing_support::zip_bytes(
        {item("assets/", ""), item("assets/a.txt", "stored"), item("assets/b.txt", text, true), item("empty", "")},
        "a comment"));
    std::string error;
    const std::optional<ZipArchive> zip = ZipArchive::open(path, &error);
    ASSERT_TRUE(zip) << error;
    ASSERT_EQ(zip->entries().size(), 4u);
    EXPECT_EQ(zip->entries()[0].name, "assets/");
    // The slash at the end of the name is what marks a directory; such an entry is listed but does
    // not read.
    EXPECT_TRUE(zip->entries()[0].is_directory());
    EXPECT_EQ(zip->entries()[2].method, ZipArchive::METHOD_DEFLATED);
    EXPECT_LT(zip->entries()[2].compressed_size, zip->entries()[2].size);

    // The cap of 6 is exactly the length of "stored", so a cap equal to the size is enough.
    EXPECT_EQ(zip->read("assets/a.txt", 6), "stored");
    EXPECT_EQ(zip->read("assets/b.txt", text.size()), text);
    // An empty entry gives an empty string and not a missing value, even with a cap of 0.
    EXPECT_EQ(zip->read("empty", 0), "");
    EXPECT_FALSE(zip->read("assets/", 100));
    EXPECT_FALSE(zip->read("assets/c.txt", 100, &error));
    EXPECT_NE(error.find("no entry"), std::string::npos);
    // find returns a pointer into the entries of this archive, not a copy, so it must not outlive
    // zip.
    EXPECT_EQ(zip->find("assets/a.txt"), &zip->entries()[1]);
    EXPECT_EQ(zip->find("Assets/a.txt"), nullptr);   // names compare exactly
}

TEST_F(ZipArchiveTest, ReadsStopAtTheCapWhateverTheHeaderDeclares) {
    const std::string big(100 * 1024, '\0');   // inflates from a few hundred bytes
    ZipItem honest = item("big", big, true);
    ZipItem lying = item("lying", big, true);
    // The declared 10 bytes are far below the cap, so a check of the header alone would let the
    // entry through while it inflates to 102400.
    lying.declared_size = 10;
    const std::string path = write(testing_support::zip_bytes({honest, lying}));
    const std::optional<ZipArchive> zip = ZipArchive::open(path);
    ASSERT_TRUE(zip);
    EXPECT_LT(zip->find("big")->compressed_size, 1024u);

    std::string error;
    EXPECT_FALSE(zip->read("big", 64 * 1024, &error));
    EXPECT_NE(error.find("larger than 65536 bytes"), std::string::npos) << error;
    EXPECT_FALSE(zip->read("lying", 64 * 1024, &error));
    EXPECT_NE(error.find("larger than 65536 bytes"), std::string::npos) << error;
    // With the cap raised to the real size the same entry reads, so the refusal above was due to
    // the cap alone.
    EXPECT_EQ(zip->read("big", big.size()), big);
    EXPECT_FALSE(zip->read("lying", big.size(), &error));   // inflates fine, but not to its declared length
    EXPECT_NE(error.find("length"), std::string::npos) << error;
}

TEST_F(ZipArchiveTest, DamagedEntriesDoNotRead) {
    std::string bytes = testing_support::zip_bytes({item("a.txt", "hello world")});
    const size_t data_at = 30 + 5;   // local header, then the name
    // Changes the first stored byte, 'h' to 'j'. The headers stay intact, so open succeeds and
    // only the checksum in read can notice.
    bytes[data_at] = 'j';
    const std::optional<ZipArchive> zip = ZipArchive::open(write(bytes));
    ASSERT_TRUE(zip);
    std::string error;
    EXPECT_FALSE(zip->read("a.txt", 100, &error));
    EXPECT_NE(error.find("checksum"), std::string::npos) << error;

    std::string garbage = testing_support::zip_bytes({item("g", std::string(64, 'q'), true)});
    // The name is one byte long, so the data starts at 31. In 0xFF the lowest bit marks the last
    // block and the next two bits, both 1, give the type that DEFLATE does not define.
    garbage[30 + 1] = char(0xFF);   // a block of the reserved type
    const std::optional<ZipArchive> broken = ZipArchive::open(write(garbage));
    // open checks the structure and does not inflate anything, so damaged data shows only in read.
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->read("g", 1000));
}

TEST_F(ZipArchiveTest, RefusesArchivesThatOtherReadersCouldSeeDifferently) {
    const std::string good = testing_support::zip_bytes({item("a.txt", "first"), item("b.txt", "second", true)});
    // The archive has no comment, so the end record starts exactly 22 bytes before the end.
    const size_t end = good.size() - END_RECORD_BYTES;
    const size_t central = central_offset(good);
    struct Case {
        const char* what;
        // A function, so that each archive is built when its case runs. The captures refer to
        // good, end and central, which outlive the loop.
        std::function<std::string()> bytes;
        // A part of the expected message; it shows that the intended check refused the archive and
        // not an earlier one.
        const char* reason;
    };
    // Patches name their field by offset. From end: 4 is the disk number, 8 and 10 the two entry
    // counts. From central: 8 is the flags, 10 the method, 20 and 24 the compressed and full size,
    // 42 the local header's place. The last case steps over the first header, 46 bytes, and its
    // 5-byte name to reach the name length, at 28, of the second.
    const Case cases[] = {
        {"an empty file", [] { return std::string(); }, "too short"},
        {"text", [] { return std::string(100, 't'); }, "no end of central directory"},
        {"a byte cut off", [&] { return good.substr(0, good.size() - 1); }, "does not close the file"},
        {"bytes after the end record", [&] { return good + "junk"; }, "does not close the file"},
        {"data in front", [&] { return "MZ" + good; }, "does not end at the end record"},
        {"an end signature at the end of the comment",
         [&] { return testing_support::zip_bytes({item("a.txt", "first")}, std::string("PK\x05\x06", 4) + "x"); },
         "does not close the file"},
        {"an end signature inside the comment",
         [&] { return testing_support::zip_bytes({item("a.txt", "first")}, std::string("PK\x05\x06", 4) + std::string(30, 'c')); },
         "does not close the file"},
        {"a ZIP64 locator before the end record",
         [&] {
             std::string b = good.substr(0, end);
             const std::string locator = std::string("PK\x06\x07", 4) + std::string(16, '\0');
             std::string tail = good.substr(end);
             b += locator;
             std::string out = b + tail;
             // The locator adds 20 bytes between the directory and the end record. The directory
             // size at offset 12 grows by the same 20, so that the directory still meets the end
             // record and the ZIP64 check is the one that refuses.
             put_u32(out, out.size() - END_RECORD_BYTES + 12, uint32_t(end - central + locator.size()));
             return out;
         },
         "ZIP64"},
        {"a ZIP64 entry count", [&] { std::string b = good; put_u16(b, end + 8, 0xFFFF); put_u16(b, end + 10, 0xFFFF); return b; }, "ZIP64"},
        {"split over disks", [&] { std::string b = good; put_u16(b, end + 4, 1); return b; }, "disks"},
        {"fewer entries than counted", [&] { std::string b = good; put_u16(b, end + 8, 3); put_u16(b, end + 10, 3); return b; }, "damaged central directory"},
        {"more entries than counted", [&] { std::string b = good; put_u16(b, end + 8, 1); put_u16(b, end + 10, 1); return b; }, "left over"},
        {"the same name twice",
         [&] { return testing_support::zip_bytes({item("a.txt", "first"), item("a.txt", "second")}); }, "twice"},
        {"a local header naming another entry",
         [&] {
             ZipItem z = item("assets/a.txt", "x");
             // Both names are 12 bytes long, so lengths and offsets agree and only a comparison of
             // the text can tell them apart.
             z.local_name = "config/a.txt";
             return testing_support::zip_bytes({z});
         },
         "local header names another entry"},
        {"an encrypted entry", [&] { std::string b = good; put_u16(b, central + 8, 1); return b; }, "encrypted"},
        {"another compression method", [&] { std::string b = good; put_u16(b, central + 10, 12); return b; }, "method 12"},
        {"a stored entry with two sizes", [&] { std::string b = good; put_u32(b, central + 24, 99); return b; }, "two sizes"},
        {"data running into the directory", [&] { std::string b = good; put_u32(b, central + 20, 500); put_u32(b, central + 24, 500); return b; }, "runs into"},
        {"a local header out of place", [&] { std::string b = good; put_u32(b, central + 42, 3); return b; }, "no local header"},
        {"a name running past the directory",
         [&] { std::string b = good; put_u16(b, central + CENTRAL_HEADER_BYTES + 5 + 28, 0xFFFF); return b; },
         "damaged central directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ZipArchive::open(write(c.bytes()), &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The unpatched archive opens, so each refusal built from it is due to its patch.
    EXPECT_TRUE(ZipArchive::open(write(good)));
    EXPECT_FALSE(ZipArchive::open(temp_.file("missing.zip")));
    // A directory is no archive, although it exists. Neither call passes an error string, which is
    // optional.
    EXPECT_FALSE(ZipArchive::open(temp_.path()));
}

// A reader that trusts the local header (as the mount does) must find the entry the directory
// describes: every field the two headers share must agree.
TEST_F(ZipArchiveTest, RefusesLocalHeadersThatDifferFromTheDirectory) {
    struct Case {
        const char* what;
        // Alters the item before the archive is built, so the writer puts the wrong value into the
        // local header itself.
        std::function<void(ZipItem&)> change;
    };
    // The local_ fields affect the local header only, and each value differs from the one the
    // directory holds: method 0 against a deflated entry, for example, or size 3 against 30 bytes
    // of text.
    const Case cases[] = {
        {"the version needed", [](ZipItem& z) { z.local_version = 45; }},
        {"the flags", [](ZipItem& z) { z.local_flags = 1u << 11; }},
        {"the method", [](ZipItem& z) { z.local_method = 0; }},
        {"the date", [](ZipItem& z) { z.local_date = 0x5A21; }},
        {"the checksum", [](ZipItem& z) { z.local_crc = 1; }},
        {"the compressed size", [](ZipItem& z) { z.local_compressed_size = 2; }},
        {"the size", [](ZipItem& z) { z.local_size = 3; }},
        {"zero sizes without a data descriptor", [](ZipItem& z) { z.local_compressed_size = 0; z.local_size = 0; z.local_crc = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZipItem z = item("assets/a.txt", "a line of text, a line of text", true);
        c.change(z);
        std::string error;
        // The good "b.txt" comes first, so the altered item is entry 1, counted from 0, as the
        // message must say.
        EXPECT_FALSE(ZipArchive::open(write(testing_support::zip_bytes({item("b.txt", "b"), z})), &error));
        EXPECT_NE(error.find("entry 1: the local header differs from the central directory"), std::string::npos) << error;
    }
    // With a data descriptor the local header may leave the checksum and sizes at 0.
    ZipItem described = item("assets/a.txt", "a line of text, a line of text", true);
    // Bit 3 announces a data descriptor: the checksum and sizes follow the data. Without this bit,
    // the same zeros are refused in the last case above.
    described.flags = 1u << 3;
    described.local_crc = described.local_compressed_size = described.local_size = 0;
    const auto archive = ZipArchive::open(write(testing_support::zip_bytes({described})));
    ASSERT_TRUE(archive);
    // The local header holds only zeros here, so the read has to rely on the directory for the
    // sizes.
    EXPECT_EQ(archive->read("assets/a.txt", 100), "a line of text, a line of text");
}

TEST_F(ZipArchiveTest, RecognisesUnixSymbolicLinks) {
    ZipItem link = item("assets/link", "../config/project.json");
    // The high byte 3 names Unix as the maker, which is what gives the upper 16 bits of the
    // external attributes their meaning as a file mode.
    link.made_by = 3 << 8 | 20;
    // In the mode 0120777 the leading 0120000 is the type for a symbolic link; 0100000 below is a
    // regular file.
    link.external_attributes = 0120777u << 16;
    ZipItem file = item("assets/file", "x");
    file.made_by = 3 << 8 | 20;
    file.external_attributes = 0100644u << 16;
    const std::optional<ZipArchive> zip = ZipArchive::open(write(testing_support::zip_bytes({link, file})));
    ASSERT_TRUE(zip);
    EXPECT_TRUE(zip->find("assets/link")->is_symlink());
    EXPECT_FALSE(zip->find("assets/file")->is_symlink());
}

}  // namespace
