#include "engine/serial/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

Result<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Error{path, "", std::string("cannot open: ") + std::strerror(errno)};
    // A folder opens as a stream too, and tells a size no read can give.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Error{path, "", "not a file that can be read whole"};
    const std::streamoff size = in.tellg();
    if (size < 0) return Error{path, "", "cannot tell the file's size"};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size) || in.gcount() != size)
        return Error{path, "", "cannot read the whole file"};
    return bytes;
}

}  // namespace engine
