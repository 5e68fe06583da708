#include "engine/serial/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

Result<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Error{path, "", std::string("cannot open: ") + std::strerror(errno)};
    const std::streamoff size = in.tellg();
    if (size < 0) return Error{path, "", "cannot tell the file's size"};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size) || in.gcount() != size)
        return Error{path, "", "cannot read the whole file"};
    return bytes;
}

}  // namespace engine
