#pragma once
// ZipArchive: the table of contents of a ZIP file and capped reads of single entries, for checking
// a content pack before the resource file system mounts it. Only the plain form is accepted, so
// that this reader and the mount see the same entries: one end record that closes the file exactly,
// the central directory right before it, no ZIP64, no archive split over disks, no data in front,
// no encrypted entries, stored or deflated data only, each local header naming its entry and
// giving the same version, flags, method, time, checksum and sizes as the central directory does
// (a data descriptor's entry may leave the last three at 0 there), and no name twice.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ZipEntry {
    std::string name;                  // exactly as stored, bytes unchanged
    uint16_t method = 0;               // 0 stored, 8 deflated
    uint16_t flags = 0;
    uint16_t made_by = 0;              // high byte: the host system (3 is Unix)
    uint32_t crc32 = 0;
    uint32_t compressed_size = 0;
    uint32_t size = 0;                 // uncompressed, as declared
    uint32_t external_attributes = 0;
    uint64_t data_offset = 0;          // where the entry's data starts in the file

    bool is_directory() const { return !name.empty() && name.back() == '/'; }
    // A Unix symbolic link (its data is the link's target).
    bool is_symlink() const;
};

class ZipArchive {
public:
    static constexpr uint16_t METHOD_STORED = 0;
    static constexpr uint16_t METHOD_DEFLATED = 8;

    // nullopt, with the reason in `error`, when the file cannot be read or is not a ZIP of the plain
    // form above.
    static std::optional<ZipArchive> open(const std::string& path, std::string* error = nullptr);

    const std::string& path() const { return path_; }
    const std::vector<ZipEntry>& entries() const { return entries_; }
    const ZipEntry* find(std::string_view name) const;

    // The bytes of one entry, inflated. The cap is counted while inflating, whatever the entry's
    // header declares; nullopt (with the reason) when the entry is missing, a directory, larger than
    // max_bytes, or damaged (its length or checksum differ from the directory's).
    std::optional<std::string> read(std::string_view name, size_t max_bytes, std::string* error = nullptr) const;

private:
    ZipArchive() = default;
    std::string path_;
    std::vector<ZipEntry> entries_;
};

}  // namespace engine
