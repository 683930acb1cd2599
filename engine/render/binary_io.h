/*
 * Turns numbers, strings and arrays into a flat run of bytes and reads them back. The writer
 * appends to one vector, while the reader moves a single cursor over a buffer it does not own,
 * which must outlive it. No types or tags are stored, so reads must follow the order of the
 * writes. Arrays carry no length either, so their count has to be stored separately.
 */
#pragma once
// Little-endian byte writer and bounds-checked reader for the engine's binary resource files.
// The reader never reads past its buffer: every read reports failure instead.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine {

class ByteWriter {
public:
    void u8(uint8_t v) { bytes_.push_back(v); }
    void u16(uint16_t v) { raw(&v, 2); }
    void u32(uint32_t v) { raw(&v, 4); }
    void f32(float v) { raw(&v, 4); }
    void str(const std::string& s) { u32(uint32_t(s.size())); raw(s.data(), s.size()); }
    void raw(const void* data, size_t n) {
        // Values are copied as they lie in memory, so a big-endian build must fail here.
        static_assert(std::endian::native == std::endian::little, "binary resources are little-endian");
        const auto* p = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + n);
    }
    template <typename T>
    void array(const std::vector<T>& v) { if (!v.empty()) raw(v.data(), v.size() * sizeof(T)); }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

class ByteReader {
public:
    static constexpr uint32_t MAX_STRING = 4096;

    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t remaining() const { return size_ - pos_; }
    size_t position() const { return pos_; }
    bool at_end() const { return pos_ == size_; }

    bool raw(void* out, size_t n) {
        if (n > remaining()) return false;
        // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
        if (n) std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    bool u8(uint8_t& v) { return raw(&v, 1); }
    bool u16(uint16_t& v) { return raw(&v, 2); }
    bool u32(uint32_t& v) { return raw(&v, 4); }
    bool f32(float& v) { return raw(&v, 4); }
    bool str(std::string& s) {
        uint32_t n = 0;
        // When the length is refused, its four bytes have already been consumed, so the cursor
        // does not return to the start of the string.
        if (!u32(n) || n > MAX_STRING || n > remaining()) return false;
        s.assign(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return true;
    }
    // Reads `count` elements; fails (reading nothing) when the buffer is too short.
    template <typename T>
    bool array(std::vector<T>& v, uint64_t count) {
        // Dividing avoids the overflow that count * sizeof(T) could hit with a huge count. With 10
        // bytes left and 4-byte elements, 2 pass and 3 fail.
        if (count > remaining() / sizeof(T)) return false;
        v.resize(size_t(count));
        return raw(v.data(), size_t(count) * sizeof(T));
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace engine
