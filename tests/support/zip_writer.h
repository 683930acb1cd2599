#pragma once
// Writes small ZIP archives for the pack tests, so that they need no zip tool and no binary files in
// the repository. Entries are stored or deflated; the fields a hostile archive lies about (the
// declared size, the local header's name and fields, the host and attributes) can be set per entry.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ZipItem {
    std::string name;
    std::string data;
    bool deflate = false;
    std::optional<uint32_t> declared_size;    // written instead of the true uncompressed size
    std::optional<std::string> local_name;    // written in the local header instead of `name`
    uint16_t flags = 0;                       // both headers
    // Written in the local header instead of what the central directory says.
    std::optional<uint16_t> local_version, local_flags, local_method, local_date;
    std::optional<uint32_t> local_crc, local_compressed_size, local_size;
    uint16_t made_by = 20;                    // high byte 3: made on Unix
    uint32_t external_attributes = 0;
};

inline uint32_t zip_crc32(const std::string& data) {
    return uint32_t(crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), data.size()));
}

// Raw deflate data (no zlib header), as ZIP stores it.
inline std::string raw_deflate(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, uLong(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline std::string zip_bytes(const std::vector<ZipItem>& items, const std::string& comment = "") {
    std::string out, central;
    const auto u16 = [](std::string& s, uint32_t v) { s += char(v & 0xFF); s += char(v >> 8 & 0xFF); };
    const auto u32 = [&](std::string& s, uint32_t v) { u16(s, v & 0xFFFF); u16(s, v >> 16); };
    for (const ZipItem& item : items) {
        const uint32_t offset = uint32_t(out.size());
        const uint32_t crc = zip_crc32(item.data);
        const std::string stored = item.deflate ? raw_deflate(item.data) : item.data;
        const uint16_t method = item.deflate ? 8 : 0;
        const uint32_t size = item.declared_size.value_or(uint32_t(item.data.size()));
        const std::string& local_name = item.local_name ? *item.local_name : item.name;
        u32(out, 0x04034b50); u16(out, item.local_version.value_or(20)); u16(out, item.local_flags.value_or(item.flags));
        u16(out, item.local_method.value_or(method)); u16(out, 0); u16(out, item.local_date.value_or(0x21));
        u32(out, item.local_crc.value_or(crc)); u32(out, item.local_compressed_size.value_or(uint32_t(stored.size())));
        u32(out, item.local_size.value_or(size));
        u16(out, uint32_t(local_name.size())); u16(out, 0);
        out += local_name;
        out += stored;
        u32(central, 0x02014b50); u16(central, item.made_by); u16(central, 20); u16(central, item.flags); u16(central, method);
        u16(central, 0); u16(central, 0x21); u32(central, crc); u32(central, uint32_t(stored.size()));
        u32(central, size); u16(central, uint32_t(item.name.size())); u16(central, 0); u16(central, 0);
        u16(central, 0); u16(central, 0); u32(central, item.external_attributes); u32(central, offset);
        central += item.name;
    }
    const uint32_t central_offset = uint32_t(out.size());
    out += central;
    u32(out, 0x06054b50); u16(out, 0); u16(out, 0); u16(out, uint32_t(items.size()));
    u16(out, uint32_t(items.size())); u32(out, uint32_t(central.size())); u32(out, central_offset);
    u16(out, uint32_t(comment.size()));
    out += comment;
    return out;
}

inline bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    return bool(file);
}

inline bool write_zip(const std::string& path, const std::vector<ZipItem>& items) {
    return write_file(path, zip_bytes(items));
}

// entries: (name inside the archive, content), stored.
inline bool write_stored_zip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<ZipItem> items;
    for (const auto& [name, data] : entries) {
        ZipItem item;
        item.name = name;
        item.data = data;
        items.push_back(std::move(item));
    }
    return write_zip(path, items);
}

}  // namespace testing_support
