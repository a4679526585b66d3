/*
 * Reads and writes integers byte by byte, so the host's byte order and alignment do not matter.
 * Offsets are not checked: the caller's string must reach past the field's last byte.
 */
#pragma once
// Little- and big-endian fields of on-disk structures.
#include <cstdint>
#include <string>

namespace meridox::fatbytes {

// The cast to unsigned char keeps bytes from 0x80 up from being sign-extended where char is
// signed.
inline std::uint32_t byteAt(const std::string& b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
inline std::uint32_t le16(const std::string& b, std::size_t at) { return byteAt(b, at) | byteAt(b, at + 1) << 8; }
inline std::uint32_t le32(const std::string& b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }
inline std::uint32_t be32(const std::string& b, std::size_t at) {
    return byteAt(b, at) << 24 | byteAt(b, at + 1) << 16 | byteAt(b, at + 2) << 8 | byteAt(b, at + 3);
}
inline void put16(std::string& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
inline void put32(std::string& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

}  // namespace meridox::fatbytes
