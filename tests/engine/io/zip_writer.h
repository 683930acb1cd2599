/*
 * Builds the archive in memory in one pass and writes it out at the end. Each entry goes out as a
 * local header, its name and its bytes, while its directory header gathers in a second string that
 * follows the last entry and comes before the end record. Both headers carry the same checksum,
 * worked out bit by bit.
 */
#pragma once
// Writes a small ZIP with stored (uncompressed) entries, so the pack tests need no zip tool and
// no binary files in the repository.
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace io_test {

// Starts from all ones and inverts at the end, as ZIP expects; empty data gives 0.
inline uint32_t crc32(const std::string& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char c : data) {
        crc ^= c;
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// entries: (name inside the archive, content)
inline bool write_stored_zip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out, central;
    // Appends the low byte first, so 0x0102 becomes 02 01.
    const auto u16 = [](std::string& s, uint32_t v) { s += char(v & 0xFF); s += char(v >> 8 & 0xFF); };
    const auto u32 = [&](std::string& s, uint32_t v) { u16(s, v & 0xFFFF); u16(s, v >> 16); };
    for (const auto& [name, data] : entries) {
        // Taken before the local header is appended, since the directory must point at the
        // header's first byte.
        const uint32_t offset = uint32_t(out.size());
        const uint32_t crc = crc32(data);
        // The date 0x21 is 1 January 1980; 0 would mean month 0 and day 0.
        u32(out, 0x04034b50); u16(out, 20); u16(out, 0); u16(out, 0); u16(out, 0); u16(out, 0x21);
        u32(out, crc); u32(out, uint32_t(data.size())); u32(out, uint32_t(data.size()));
        u16(out, uint32_t(name.size())); u16(out, 0);
        out += name;
        out += data;
        u32(central, 0x02014b50); u16(central, 20); u16(central, 20); u16(central, 0); u16(central, 0);
        u16(central, 0); u16(central, 0x21); u32(central, crc); u32(central, uint32_t(data.size()));
        u32(central, uint32_t(data.size())); u16(central, uint32_t(name.size())); u16(central, 0); u16(central, 0);
        u16(central, 0); u16(central, 0); u32(central, 0); u32(central, offset);
        central += name;
    }
    // Read before the directory is appended, when the length of out is still where the directory
    // will start.
    const uint32_t central_offset = uint32_t(out.size());
    out += central;
    u32(out, 0x06054b50); u16(out, 0); u16(out, 0); u16(out, uint32_t(entries.size()));
    u16(out, uint32_t(entries.size())); u32(out, uint32_t(central.size())); u32(out, central_offset); u16(out, 0);
    // Binary mode keeps newline bytes in the data from being translated, which would shift the
    // offsets.
    std::ofstream file(path, std::ios::binary);
    file << out;
    return bool(file);
}

}  // namespace io_test
