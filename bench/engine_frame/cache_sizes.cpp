#include "bench/engine_frame/cache_sizes.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>

namespace bench_engine_frame {
namespace {

std::string ReadWord(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string word;
    in >> word;
    return word;
}

// "48K", "1024K", "32M" or plain bytes, as the kernel writes a cache size; 0 when unreadable.
long ParseCacheSize(const std::string& text) {
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits == 0 || digits > 12) return 0;
    const long number = std::stol(text.substr(0, digits));
    const std::string unit = text.substr(digits);
    if (unit.empty()) return number;
    if (unit == "K") return number * 1024;
    if (unit == "M") return number * 1024 * 1024;
    return 0;
}

long FromSysconf(int level) {
    const long bytes = sysconf(level == 1 ? _SC_LEVEL1_DCACHE_SIZE : _SC_LEVEL2_CACHE_SIZE);
    return bytes > 0 ? bytes : 0;
}

// index0, index1, ... each describe one cache: its level, its type (Data, Instruction,
// Unified) and its size.
long FromCacheTree(int level, const std::string& cacheDir) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(cacheDir, error)) {
        if (entry.path().filename().string().rfind("index", 0) != 0) continue;
        if (ReadWord(entry.path() / "level") != std::to_string(level)) continue;
        const std::string type = ReadWord(entry.path() / "type");
        if (type != "Data" && type != "Unified") continue;
        return ParseCacheSize(ReadWord(entry.path() / "size"));
    }
    return 0;
}

// A level 1 data or level 2 cache's size in bytes; 0 when neither source says.
long CacheBytes(int level, const std::string& cacheDir) {
    if (const long bytes = FromSysconf(level)) return bytes;
    return FromCacheTree(level, cacheDir);
}

std::string KiB(long bytes) { return bytes > 0 ? std::to_string(bytes / 1024) + " KiB" : "unknown"; }

}  // namespace

std::string CacheSizesLine() {
    const std::string cacheDir = "/sys/devices/system/cpu/cpu0/cache";
    return "cache L1d " + KiB(CacheBytes(1, cacheDir)) + ", L2 " + KiB(CacheBytes(2, cacheDir)) + " per core";
}

}  // namespace bench_engine_frame
