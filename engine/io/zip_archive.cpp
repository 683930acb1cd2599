// ZIP reading for pack checks: the end record, the central directory and each local header are read
// with every length checked against the file before it is used; entries inflate through zlib.
#include "engine/io/zip_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unordered_set>

namespace engine {
namespace {

// Checks the structure of a ZIP file and then reads single entries on demand. ZipArchive::open
// runs read_directory, which works from the end record to the central directory and on to each
// local header, and refuses the whole archive at the first mismatch. Accepted entries keep offsets
// and sizes that were checked against the file. ZipArchive::read relies on these when it opens the
// path again, and compares the length and checksum of the result with the directory before
// returning it.
constexpr uint32_t END_SIGNATURE = 0x06054b50;
constexpr uint32_t ZIP64_LOCATOR_SIGNATURE = 0x07064b50;
constexpr uint32_t CENTRAL_SIGNATURE = 0x02014b50;
constexpr uint32_t LOCAL_SIGNATURE = 0x04034b50;
constexpr size_t END_RECORD_BYTES = 22;
constexpr size_t ZIP64_LOCATOR_BYTES = 20;
constexpr size_t CENTRAL_HEADER_BYTES = 46;
constexpr size_t LOCAL_HEADER_BYTES = 30;
// The comment length is a 16-bit field, which bounds how far from the end of the file the end
// record can start.
constexpr size_t MAX_COMMENT_BYTES = 0xFFFF;
constexpr uint64_t MAX_ARCHIVE_BYTES = 0xFFFFFFFFull;   // larger needs ZIP64, which is refused
// In the ZIP format a field with all bits set means that the real value is in a ZIP64 record, so
// it must not be used as a count, size or offset.
constexpr uint16_t ZIP64_ENTRY_COUNT = 0xFFFF;
constexpr uint32_t ZIP64_VALUE = 0xFFFFFFFF;
constexpr uint16_t FLAG_ENCRYPTED = 1u << 0;
constexpr uint16_t FLAG_STRONG_ENCRYPTION = 1u << 6;
constexpr uint16_t FLAG_MASKED_HEADERS = 1u << 13;
constexpr uint16_t FLAG_DATA_DESCRIPTOR = 1u << 3;   // checksum and sizes follow the data; the local header may hold 0
constexpr uint16_t HOST_UNIX = 3;
// Octal, as in st_mode: a symlink with mode 0120777 keeps 0120000 under this mask.
constexpr uint32_t UNIX_FILE_TYPE_MASK = 0170000;
constexpr uint32_t UNIX_SYMLINK = 0120000;
constexpr size_t ZIP_READ_CHUNK = 64 * 1024;
constexpr int RAW_DEFLATE_WINDOW = -15;   // negative: raw deflate data, no zlib header

// ZIP numbers are little-endian. Putting them together byte by byte works at odd offsets and on
// any host: the bytes 50 4b 05 06 give 0x06054b50.
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more shifted by 24
// would not fit.
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// A read-only file descriptor that closes itself.
class File {
public:
    // Without waiting: a FIFO in its place opens at once and is then refused as no regular file.
    explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {}
    ~File() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool is_open() const { return fd_ >= 0; }
    std::optional<uint64_t> size() const {
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        return uint64_t(st.st_size);
    }
    // Exactly `count` bytes at `offset`, or false.
    bool read_at(uint64_t offset, uint8_t* out, size_t count) const {
        // pread may return fewer bytes than asked, so the loop goes on until all have arrived.
        // Reaching the end of the file gives 0 and counts as failure, and `out` may then be partly
        // filled.
        while (count > 0) {
            const ssize_t got = ::pread(fd_, out, count, off_t(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            out += got;
            offset += uint64_t(got);
            count -= size_t(got);
        }
        return true;
    }

private:
    int fd_;
};

// Returning false lets a check store its reason and leave in one statement. `error` may be null
// when the caller does not want the reason.
bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Whether a local header says what its central directory entry says: the version needed, flags,
// method, time and date, and the checksum and sizes (which the local header of an entry with a data
// descriptor may leave at 0). A reader that trusts the local header must see the same entry.
bool local_header_agrees(const uint8_t* central, const uint8_t* local) {
    const uint16_t flags = u16(central + 8);
    if (u16(local + 4) != u16(central + 6) || u16(local + 6) != flags || u16(local + 8) != u16(central + 10) ||
        u32(local + 10) != u32(central + 12))
        return false;
    for (const size_t at : {size_t(14), size_t(18), size_t(22)}) {
        // The central header has one more 2-byte field ahead of the shared ones, hence the + 2:
        // the checksum is at 14 in the local header and at 16 in the central one.
        const uint32_t local_value = u32(local + at), central_value = u32(central + at + 2);
        // Each value is judged by itself. With a data descriptor a local 0 passes, but a local
        // value other than 0 must still match.
        if (local_value != central_value && !((flags & FLAG_DATA_DESCRIPTOR) && local_value == 0)) return false;
    }
    return true;
}

// Fills `entries` from the central directory; false with the reason when anything is off.
bool read_directory(const File& file, uint64_t file_size, std::vector<ZipEntry>& entries, std::string* error) {
    // The search below counts on this minimum: with fewer than 4 bytes its start index would wrap
    // around.
    if (file_size < END_RECORD_BYTES) return fail(error, "too short for a ZIP archive");
    if (file_size > MAX_ARCHIVE_BYTES) return fail(error, "larger than a ZIP archive without ZIP64 can be");

    // The last end-record signature in the file is the one every reader takes; it must close the file.
    const size_t tail_size = size_t(std::min<uint64_t>(file_size, END_RECORD_BYTES + MAX_COMMENT_BYTES));
    // At most 22 + 65535 = 65557 bytes, however large the file is.
    std::vector<uint8_t> tail(tail_size);
    if (!file.read_at(file_size - tail_size, tail.data(), tail_size)) return fail(error, "cannot read the file");
    size_t end_at = std::string::npos;
    // Runs backwards from the last place where 4 bytes fit. For a tail of 22 bytes i starts at 19,
    // and the first index tested is 18.
    for (size_t i = tail_size - 4 + 1; i-- > 0;) {
        if (u32(&tail[i]) == END_SIGNATURE) {
            end_at = i;
            break;
        }
    }
    if (end_at == std::string::npos) return fail(error, "no end of central directory record");
    // Must come before the fields are read: a signature within the last 21 bytes has no complete
    // record behind it.
    if (tail_size - end_at < END_RECORD_BYTES) return fail(error, "the end record does not close the file");
    const uint8_t* end = &tail[end_at];
    const uint64_t end_offset = file_size - tail_size + end_at;
    // The record and its comment must end exactly where the file does. A record at offset 1000
    // with a 5-byte comment needs a file of 1027 bytes; bytes appended after that get the archive
    // refused.
    if (end_offset + END_RECORD_BYTES + u16(end + 20) != file_size)
        return fail(error, "the end record does not close the file");
    const uint16_t disk = u16(end + 4), directory_disk = u16(end + 6);
    const uint16_t count_here = u16(end + 8), count = u16(end + 10);
    const uint32_t directory_size = u32(end + 12), directory_offset = u32(end + 16);
    if (disk != 0 || directory_disk != 0 || count_here != count) return fail(error, "split over several disks");
    if (count == ZIP64_ENTRY_COUNT || directory_size == ZIP64_VALUE || directory_offset == ZIP64_VALUE)
        return fail(error, "ZIP64 archives are not accepted");
    // The locator sits directly ahead of the end record, so this finds ZIP64 archives whose
    // ordinary fields hold normal values. The condition keeps the subtraction below from wrapping.
    if (end_offset >= ZIP64_LOCATOR_BYTES) {
        uint8_t locator[4];
        if (!file.read_at(end_offset - ZIP64_LOCATOR_BYTES, locator, sizeof locator)) return fail(error, "cannot read the file");
        if (u32(locator) == ZIP64_LOCATOR_SIGNATURE) return fail(error, "ZIP64 archives are not accepted");
    }
    // Added in 64 bits, so the sum cannot wrap. Equality also proves that the directory lies
    // within the file, which bounds the allocation that follows.
    if (uint64_t(directory_offset) + directory_size != end_offset)
        return fail(error, "the central directory does not end at the end record");

    std::vector<uint8_t> directory(directory_size);
    if (directory_size > 0 && !file.read_at(directory_offset, directory.data(), directory_size))
        return fail(error, "cannot read the central directory");
    std::unordered_set<std::string> names;
    size_t at = 0;
    entries.clear();
    entries.reserve(count);
    for (uint16_t index = 0; index < count; ++index) {
        const std::string which = "entry " + std::to_string(index);
        // `at` never passes directory_size, so the subtraction cannot wrap. The size test comes
        // first because the signature may be read only when a whole header is left.
        if (directory_size - at < CENTRAL_HEADER_BYTES || u32(&directory[at]) != CENTRAL_SIGNATURE)
            return fail(error, which + ": damaged central directory");
        const uint8_t* h = &directory[at];
        const size_t name_length = u16(h + 28), extra_length = u16(h + 30), comment_length = u16(h + 32);
        // Covers the variable part of the header before the name is copied and `at` moves past it.
        if (directory_size - at - CENTRAL_HEADER_BYTES < name_length + extra_length + comment_length)
            return fail(error, which + ": damaged central directory");
        ZipEntry entry;
        entry.made_by = u16(h + 4);
        entry.flags = u16(h + 8);
        entry.method = u16(h + 10);
        entry.crc32 = u32(h + 16);
        entry.compressed_size = u32(h + 20);
        entry.size = u32(h + 24);
        entry.external_attributes = u32(h + 38);
        const uint16_t start_disk = u16(h + 34);
        const uint32_t local_offset = u32(h + 42);
        // Copied by length, as names in a ZIP have no terminator.
        entry.name.assign(reinterpret_cast<const char*>(h + CENTRAL_HEADER_BYTES), name_length);
        at += CENTRAL_HEADER_BYTES + name_length + extra_length + comment_length;

        if (start_disk != 0) return fail(error, which + ": split over several disks");
        if (entry.compressed_size == ZIP64_VALUE || entry.size == ZIP64_VALUE || local_offset == ZIP64_VALUE)
            return fail(error, which + ": ZIP64 entries are not accepted");
        if (entry.flags & (FLAG_ENCRYPTED | FLAG_STRONG_ENCRYPTION | FLAG_MASKED_HEADERS))
            return fail(error, which + ": encrypted");
        if (entry.method != ZipArchive::METHOD_STORED && entry.method != ZipArchive::METHOD_DEFLATED)
            return fail(error, which + ": compression method " + std::to_string(entry.method) + " is not accepted");
        // Stored data is copied as it is. read() takes `size` bytes, while the bounds check below
        // uses compressed_size, so the two must be equal.
        if (entry.method == ZipArchive::METHOD_STORED && entry.compressed_size != entry.size)
            return fail(error, which + ": stored entry with two sizes");
        // Names are compared byte by byte, so "A.txt" and "a.txt" count as two. Unique names leave
        // find() with a single possible match.
        if (!names.insert(entry.name).second) return fail(error, which + ": the name appears twice");

        uint8_t local[LOCAL_HEADER_BYTES];
        // The fixed part of the local header must end before the central directory; the 64-bit sum
        // keeps a large offset from wrapping.
        if (uint64_t(local_offset) + LOCAL_HEADER_BYTES > directory_offset ||
            !file.read_at(local_offset, local, sizeof local) || u32(local) != LOCAL_SIGNATURE)
            return fail(error, which + ": no local header where the directory points");
        const size_t local_name_length = u16(local + 26), local_extra_length = u16(local + 28);
        // Uses the lengths of the local header, since its extra field may differ in length from
        // the central one. A header at 100 with a 5-byte name and no extra field puts the data at
        // 100 + 30 + 5 = 135.
        entry.data_offset = uint64_t(local_offset) + LOCAL_HEADER_BYTES + local_name_length + local_extra_length;
        // This also shows that the local name, which lies ahead of the data, is inside the file
        // before it is read.
        if (entry.data_offset + entry.compressed_size > directory_offset)
            return fail(error, which + ": data runs into the central directory");
        std::string local_name(local_name_length, '\0');
        if (local_name_length > 0 && !file.read_at(local_offset + LOCAL_HEADER_BYTES,
                                                   reinterpret_cast<uint8_t*>(local_name.data()), local_name_length))
            return fail(error, which + ": cannot read its local header");
        if (local_name != entry.name) return fail(error, which + ": the local header names another entry");
        if (!local_header_agrees(h, local)) return fail(error, which + ": the local header differs from the central directory");
        entries.push_back(std::move(entry));
    }
    // The entry count and the directory size must agree; a count that is too low would leave
    // entries here that nobody looked at.
    if (at != directory_size) return fail(error, "bytes left over in the central directory");
    return true;
}

struct InflateStream {
    // Zeroed because inflateInit2 reads the allocator fields, where null selects zlib's own
    // functions.
    z_stream z{};
    bool ready = false;
    InflateStream() { ready = inflateInit2(&z, RAW_DEFLATE_WINDOW) == Z_OK; }
    ~InflateStream() {
        // inflateEnd may run only on a stream that was set up.
        if (ready) inflateEnd(&z);
    }
    // zlib's internal state refers back to its z_stream, so a copied struct would not work.
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
};

// Inflates `entry` into `out`, stopping as soon as the output passes max_bytes.
bool inflate_entry(const File& file, const ZipEntry& entry, size_t max_bytes, std::string& out, std::string* error) {
    InflateStream stream;
    if (!stream.ready) return fail(error, "cannot start inflating");
    std::vector<uint8_t> input(ZIP_READ_CHUNK);
    std::vector<uint8_t> output(ZIP_READ_CHUNK);
    uint64_t offset = entry.data_offset;
    uint64_t left = entry.compressed_size;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // New input is read only when the last piece is used up, as one piece can fill the output
        // buffer several times.
        if (stream.z.avail_in == 0) {
            if (left == 0) return fail(error, "deflated data ends early");
            const size_t piece = size_t(std::min<uint64_t>(left, input.size()));
            if (!file.read_at(offset, input.data(), piece)) return fail(error, "cannot read the entry");
            offset += piece;
            left -= piece;
            stream.z.next_in = input.data();
            stream.z.avail_in = uInt(piece);
        }
        stream.z.next_out = output.data();
        stream.z.avail_out = uInt(output.size());
        status = inflate(&stream.z, Z_NO_FLUSH);
        // Z_BUF_ERROR only says that no progress was possible with the present buffers, so it is
        // not treated as damage here.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return fail(error, "damaged deflated data");
        const size_t produced = output.size() - stream.z.avail_out;
        // Checked before appending, so `out` never grows past max_bytes; the excess is at most one
        // chunk in the buffer.
        if (out.size() + produced > max_bytes) return fail(error, "larger than " + std::to_string(max_bytes) + " bytes");
        out.append(reinterpret_cast<const char*>(output.data()), produced);
        // Input is left, the output buffer was empty and still nothing came out: another round
        // would be the same, so the loop must end here.
        if (status == Z_BUF_ERROR && produced == 0 && stream.z.avail_in > 0) return fail(error, "damaged deflated data");
    }
    // The deflate stream marks its own end, which must fall exactly at compressed_size.
    if (left != 0 || stream.z.avail_in != 0) return fail(error, "bytes after the deflated data");
    return true;
}

}  // namespace

bool ZipEntry::is_symlink() const {
    // The high byte of made_by names the host system, and for Unix the upper half of the
    // attributes holds the file mode. With made_by 0x031E the host is 3, and attributes of
    // 0xA1FF0000 give the mode 0120777, a symlink.
    return (made_by >> 8) == HOST_UNIX && ((external_attributes >> 16) & UNIX_FILE_TYPE_MASK) == UNIX_SYMLINK;
}

std::optional<ZipArchive> ZipArchive::open(const std::string& path, std::string* error) {
    const File file(path);
    if (!file.is_open()) {
        fail(error, "cannot open the file");
        return std::nullopt;
    }
    const std::optional<uint64_t> size = file.size();
    if (!size) {
        fail(error, "not a regular file");
        return std::nullopt;
    }
    ZipArchive archive;
    archive.path_ = path;
    // Entries gathered before a refusal go away with `archive`, so a caller never sees half a
    // directory.
    if (!read_directory(file, *size, archive.entries_, error)) return std::nullopt;
    return archive;
}

// Searches the entries in order for an exact match. The pointer leads into entries_ and is valid
// only while the archive keeps them.
const ZipEntry* ZipArchive::find(std::string_view name) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const ZipEntry& e) { return e.name == name; });
    return it == entries_.end() ? nullptr : &*it;
}

std::optional<std::string> ZipArchive::read(std::string_view name, size_t max_bytes, std::string* error) const {
    const ZipEntry* entry = find(name);
    if (!entry) {
        fail(error, "no entry '" + std::string(name) + "'");
        return std::nullopt;
    }
    if (entry->is_directory()) {
        fail(error, "'" + entry->name + "' is a folder");
        return std::nullopt;
    }
    // Uses the declared size to refuse early, before the file is opened or memory reserved.
    // inflate_entry still counts the real output against the same limit.
    if (entry->size > max_bytes) {
        fail(error, "larger than " + std::to_string(max_bytes) + " bytes");
        return std::nullopt;
    }
    // The archive keeps only the path, so each read opens the file for itself and shares no
    // descriptor with others.
    const File file(path_);
    if (!file.is_open()) {
        fail(error, "cannot open the file");
        return std::nullopt;
    }
    std::string out;
    if (entry->method == METHOD_STORED) {
        out.resize(entry->size);
        if (entry->size > 0 && !file.read_at(entry->data_offset, reinterpret_cast<uint8_t*>(out.data()), out.size())) {
            fail(error, "cannot read the entry");
            return std::nullopt;
        }
    } else if (!inflate_entry(file, *entry, max_bytes, out, error)) {
        return std::nullopt;
    }
    // Matters for deflated entries, whose real length is known only after inflating.
    if (out.size() != entry->size) {
        fail(error, "its length differs from the directory's");
        return std::nullopt;
    }
    // crc32 with a null buffer gives the starting value, and crc32_z takes the length as size_t.
    const uLong crc = crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(out.data()), out.size());
    if (uint32_t(crc) != entry->crc32) {
        fail(error, "its checksum differs from the directory's");
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
