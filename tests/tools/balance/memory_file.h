#pragma once
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace balance_test {

// A FILE* that writes into memory, for what the tool prints to a terminal or a log.
class MemoryFile {
public:
    MemoryFile() : file_(open_memstream(&data_, &size_)) {}
    ~MemoryFile() {
        std::fclose(file_);
        std::free(data_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::FILE* file() { return file_; }
    std::string text() {
        std::fflush(file_);
        return std::string(data_, size_);
    }
    size_t Lines() {
        const std::string all = text();
        return static_cast<size_t>(std::count(all.begin(), all.end(), '\n'));
    }

private:
    char* data_ = nullptr;
    size_t size_ = 0;
    std::FILE* file_;
};

}  // namespace balance_test
