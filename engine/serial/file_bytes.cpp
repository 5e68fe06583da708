#include "engine/serial/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Closes the file however the read ends.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd_ >= 0) close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

// Plain system calls rather than a stream: one open, one size query and one read for most
// files, which counts when a level's start reads a hundred and fifty of them.
Result<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    OpenFile file(path);
    if (file.fd() < 0) return Error{path, "", std::string("cannot open: ") + std::strerror(errno)};
    struct stat info {};
    if (fstat(file.fd(), &info) != 0)
        return Error{path, "", std::string("cannot tell the file's size: ") + std::strerror(errno)};
    // A folder opens too, and tells a size no read can give.
    if (!S_ISREG(info.st_mode)) return Error{path, "", "not a file that can be read whole"};
    std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = read(file.fd(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return Error{path, "", "cannot read the whole file"};
        done += static_cast<size_t>(got);
    }
    return bytes;
}

}  // namespace engine
