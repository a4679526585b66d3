#pragma once
// A file's bytes read or written whole, for tests that look at what the
// program wrote or lay out what it reads.
#include <fstream>
#include <iterator>
#include <string>

namespace meridox::test {

// The file's bytes; "" when it cannot be read.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace meridox::test
