#include "engine/storage/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "engine/json/json_text.h"
#include "engine/storage/durable_file.h"

namespace engine {
namespace {

using json = nlohmann::json;

constexpr int kFormatVersion = 1;
// Far beyond any real settings file; a bigger one is damage, and reading it whole could
// exhaust memory.
constexpr off_t kMaxFileBytes = 16 * 1024 * 1024;

std::string Errno(std::string_view what) { return fmt::format("{}: {}", what, std::strerror(errno)); }

// Rejects what a JSON writer cannot encode: stray continuation bytes, overlong forms,
// surrogates and code points past U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t extra;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (extra > s.size() - i - 1) return false;
        for (size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Settings are shallow; a file nested deeper than this is damage, and writing such a value
// back out would recurse once per level (a megabyte of '[' overflows the stack).
constexpr int kMaxNesting = 64;

// Deepest bracket nesting outside strings, stopping once past the limit.
int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size() && deepest <= kMaxNesting; ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            depth = std::max(0, depth - 1);
        }
    }
    return deepest;
}

// For log lines: keys and parser messages may hold control characters or, from a damaged
// file, bytes that are not text at all.
std::string Printable(std::string_view s) {
    const bool utf8 = IsValidUtf8(s);
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f || (!utf8 && c >= 0x80))
            out += fmt::format("\\x{:02x}", c);
        else
            out += ch;
    }
    return out;
}

// Doubles below this magnitude round to a finite float; at or past it they would become
// infinity (FLT_MAX plus half of its last place).
constexpr double kFloatLimit = static_cast<double>(FLT_MAX) + 0x1p103;

// The shortest decimal that reads back as the same float keeps the file legible ("0.1", not
// "0.10000000149011612"); the exact widening is the fallback if the shortest form would not
// survive the trip through double.
double FloatForJson(float value) {
    double shortest = std::strtod(fmt::format("{}", value).c_str(), nullptr);
    if (std::bit_cast<uint32_t>(static_cast<float>(shortest)) == std::bit_cast<uint32_t>(value)) return shortest;
    return static_cast<double>(value);
}

bool SameValue(const std::variant<int, float, std::string>& a, const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    // Bitwise for floats, so -0 replacing 0 counts as a change and is saved.
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

struct FileRead {
    enum class State { Missing, Read, Failed } state = State::Missing;
    std::string bytes;
    std::string reason;
};

FileRead ReadWholeFile(const std::filesystem::path& path) {
    FileRead out;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return out;
        out.state = FileRead::State::Failed;
        out.reason = Errno("cannot open");
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.state = FileRead::State::Failed;
        out.reason = "not a regular file";
    } else if (st.st_size > kMaxFileBytes) {
        out.state = FileRead::State::Failed;
        out.reason = fmt::format("{} bytes is far too large for a settings file", st.st_size);
    } else {
        out.state = FileRead::State::Read;
        char buffer[16384];
        while (true) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.state = FileRead::State::Failed;
                out.reason = Errno("cannot read");
                break;
            }
            if (n == 0) break;
            out.bytes.append(buffer, static_cast<size_t>(n));
            // The file may grow while we read it; the size check above is not enough.
            if (out.bytes.size() > static_cast<size_t>(kMaxFileBytes)) {
                out.state = FileRead::State::Failed;
                out.reason = "far too large for a settings file";
                break;
            }
        }
    }
    ::close(fd);
    if (out.state != FileRead::State::Read) out.bytes.clear();
    return out;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    auto store = std::make_unique<SettingsStore>(std::filesystem::path{});
    store->memoryOnly_ = true;
    return store;
}

std::filesystem::path SettingsStore::filePath() const { return folder_ / "settings.json"; }
std::filesystem::path SettingsStore::backupPath() const { return folder_ / "settings.json.bak"; }

// --- values ---

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool SettingsStore::Put(std::string_view key, Value value) {
    if (!IsValidUtf8(key)) {
        Log::Error("settings: refused a key of {} bytes that is not valid UTF-8", key.size());
        return false;
    }
    // A newer build's entry under this key is replaced by what this build sets.
    if (auto f = foreign_.find(key); f != foreign_.end()) {
        foreign_.erase(f);
        dirty_ = true;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        dirty_ = true;
    } else if (!SameValue(it->second, value)) {
        // Games often set the same value every frame; only a real change costs a write.
        it->second = std::move(value);
        dirty_ = true;
    }
    return true;
}

bool SettingsStore::SetInt(std::string_view key, int value) { return Put(key, value); }

bool SettingsStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("settings: refused {} for '{}': the settings file cannot hold NaN or infinity; the old value stays",
                   value, Printable(key));
        return false;
    }
    return Put(key, value);
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (!IsValidUtf8(value)) {
        Log::Error("settings: refused a value of {} bytes for '{}' that is not valid UTF-8", value.size(),
                   Printable(key));
        return false;
    }
    return Put(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
    if (auto f = foreign_.find(key); f != foreign_.end()) {
        foreign_.erase(f);
        dirty_ = true;
    }
}

void SettingsStore::DeleteAll() {
    if (values_.empty() && foreign_.empty()) return;
    values_.clear();
    foreign_.clear();
    dirty_ = true;
}

// --- the document ---

Status SettingsStore::LoadFromBytes(std::string_view bytes) {
    if (NestingDepth(bytes) > kMaxNesting)
        return Error{"", "", fmt::format("nested more than {} levels deep", kMaxNesting)};
    // The line, column and byte where the parser stopped tell a truncated file apart; the
    // reason quotes what it last read, which in a damaged file may be any bytes.
    Result<json> parsed = ParseJsonText(bytes, "");
    if (!parsed) return Error{"", "", Printable(parsed.error().reason)};
    const json doc = std::move(parsed).value();
    if (!doc.is_object()) return Error{"", "", "the document is not a JSON object"};
    auto version = doc.find("version");
    if (version == doc.end()) return Error{"", "/version", "missing"};
    if (!version->is_number_integer() || version->get<long long>() != kFormatVersion)
        return Error{"", "/version", fmt::format("unsupported format version {}", version->dump())};
    auto entries = doc.find("values");
    if (entries == doc.end()) return Error{"", "/values", "missing"};
    if (!entries->is_object()) return Error{"", "/values", "not an object"};

    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, std::string, std::less<>> foreign;
    for (const auto& [key, entry] : entries->items()) {
        std::string problem;
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        auto value = entry.is_object() ? entry.find("value") : entry.end();
        if (!entry.is_object()) {
            problem = "the entry is not an object";
        } else if (type == entry.end() || !type->is_string()) {
            problem = "the entry has no type";
        } else if (value == entry.end()) {
            problem = "the entry has no value";
        } else if (*type == "int") {
            if (value->is_number_unsigned() && value->get<unsigned long long>() <= INT_MAX)
                values.emplace(key, static_cast<int>(value->get<unsigned long long>()));
            else if (value->is_number_integer() && !value->is_number_unsigned() && value->get<long long>() >= INT_MIN &&
                     value->get<long long>() <= INT_MAX)
                values.emplace(key, static_cast<int>(value->get<long long>()));
            else
                problem = fmt::format("{} is not a 32-bit integer", value->dump());
        } else if (*type == "float") {
            // The parser turns an overlong exponent such as 1e999 into infinity.
            double d = value->is_number() ? value->get<double>() : NAN;
            if (std::isfinite(d) && std::fabs(d) < kFloatLimit)
                values.emplace(key, static_cast<float>(d));
            else
                problem = fmt::format("{} is not a finite 32-bit float", value->dump());
        } else if (*type == "string") {
            if (value->is_string())
                values.emplace(key, value->get<std::string>());
            else
                problem = fmt::format("{} is not a string", value->dump());
        } else {
            problem = fmt::format("unknown type {}", type->dump());
        }
        if (!problem.empty()) {
            Log::Warning("settings: skipping '{}': {}; it is kept in the file as it is", Printable(key),
                         Printable(problem));
            foreign.emplace(key, entry.dump());
        }
    }
    values_ = std::move(values);
    foreign_ = std::move(foreign);
    return Ok{};
}

std::string SettingsStore::ToBytes() const {
    json entries = json::object();
    for (const auto& [key, raw] : foreign_) entries[key] = json::parse(raw);
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value))
            entries[key] = {{"type", "int"}, {"value", *i}};
        else if (const float* f = std::get_if<float>(&value))
            entries[key] = {{"type", "float"}, {"value", FloatForJson(*f)}};
        else
            entries[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    json doc = {{"version", kFormatVersion}, {"values", std::move(entries)}};
    return doc.dump(2) + "\n";
}

// --- files ---

void SettingsStore::MoveAside(const std::filesystem::path& bad) const {
    std::string base = bad.string() + ".corrupt-" + UtcStamp();
    std::filesystem::path target = base;
    std::error_code ec;
    // Two damaged files in one second must not overwrite each other.
    for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    if (::rename(bad.c_str(), target.c_str()) == 0)
        Log::Warning("settings: moved the unreadable {} aside to {}", bad.string(), target.string());
    else
        Log::Error("settings: could not move the unreadable {} aside to {} ({}); the next save replaces it",
                   bad.string(), target.string(), std::strerror(errno));
}

SettingsStore::LoadSource SettingsStore::Load() {
    values_.clear();
    foreign_.clear();
    dirty_ = false;
    primaryGood_ = false;
    if (folder_.empty()) return LoadSource::NoFile;

    const auto primaryPath = filePath();
    const auto backupFile = backupPath();
    FileRead primary = ReadWholeFile(primaryPath);
    if (primary.state == FileRead::State::Read) {
        if (Status s = LoadFromBytes(primary.bytes)) {
            primaryGood_ = true;
            return LoadSource::Primary;
        } else {
            primary.state = FileRead::State::Failed;
            primary.reason = s.error().path.empty() ? s.error().reason : s.error().path + ": " + s.error().reason;
        }
    }
    // A file that cannot be read is kept under another name before anything can be written
    // over it: it may still hold progress someone can recover by hand.
    if (primary.state == FileRead::State::Failed) MoveAside(primaryPath);
    const std::string primaryProblem = primary.state == FileRead::State::Missing
                                           ? std::string("is missing")
                                           : "cannot be read (" + primary.reason + ")";

    FileRead backup = ReadWholeFile(backupFile);
    if (backup.state == FileRead::State::Read) {
        if (Status s = LoadFromBytes(backup.bytes)) {
            Log::Warning("settings: {} {}; using the last good copy {}", primaryPath.string(), primaryProblem,
                         backupFile.string());
            // Rewrite settings.json from the backup at the next save; the backup itself stays.
            dirty_ = true;
            return LoadSource::Backup;
        } else {
            backup.state = FileRead::State::Failed;
            backup.reason = s.error().path.empty() ? s.error().reason : s.error().path + ": " + s.error().reason;
        }
    }
    if (primary.state == FileRead::State::Missing && backup.state == FileRead::State::Missing)
        return LoadSource::NoFile;
    if (backup.state == FileRead::State::Failed) MoveAside(backupFile);
    Log::Error("settings: {} {} and the last good copy {} {}; starting with empty settings", primaryPath.string(),
               primaryProblem, backupFile.string(),
               backup.state == FileRead::State::Missing ? std::string("is missing")
                                                        : "cannot be read (" + backup.reason + ")");
    return LoadSource::NothingReadable;
}

Status SettingsStore::WriteFile() {
    const auto primaryPath = filePath();
    const auto backupFile = backupPath();

    // The folder may have been removed while the game ran; put it back rather than lose a save.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);

    // 1. The new contents reach the disk beside settings.json (as settings.json.tmp) before
    //    anything is renamed. Any return before step 4 removes them again.
    Result<StagedFile> staged = StagedFile::Write(primaryPath, ToBytes(), StagedFile::kOwnerOnly);
    if (!staged) return staged.error();

    // 2. If settings.json was never read or written by us it may be anything: a good file
    //    becomes the backup like any other, a bad one is kept aside and not made the backup.
    struct stat st {};
    const bool primaryExists = ::lstat(primaryPath.c_str(), &st) == 0;
    if (primaryExists && !primaryGood_) {
        FileRead existing = ReadWholeFile(primaryPath);
        SettingsStore probe{{}};
        primaryGood_ = existing.state == FileRead::State::Read && probe.LoadFromBytes(existing.bytes).ok();
        if (!primaryGood_) MoveAside(primaryPath);
    }

    // 3. The current good file becomes the backup without settings.json ever going missing:
    //    a second name for it is made and renamed over the old backup in one step.
    if (primaryExists && primaryGood_) {
        const auto linkPath = folder_ / "settings.json.bak.tmp";
        ::unlink(linkPath.c_str());
        if (::link(primaryPath.c_str(), linkPath.c_str()) == 0) {
            if (::rename(linkPath.c_str(), backupFile.c_str()) != 0) {
                Error e{backupFile.string(), "", Errno("cannot replace the backup")};
                ::unlink(linkPath.c_str());
                return e;
            }
        } else if (::rename(primaryPath.c_str(), backupFile.c_str()) != 0) {
            // No hard links here (some removable-media filesystems): the good file itself
            // becomes the backup, which leaves a moment with only the backup, never with none.
            return Error{backupFile.string(), "", Errno("cannot keep the previous file as the backup")};
        }
    }

    // 4. The switch to the new contents is one atomic rename, then the folder is flushed so
    //    the renames (the backup's too) are on the disk.
    Status committed = staged->Commit();
    if (committed) primaryGood_ = true;
    return committed;
}

Status SettingsStore::Save() {
    if (!dirty_) return Ok{};
    if (memoryOnly_) {
        dirty_ = false;
        return Ok{};
    }
    Status result = Ok{};
    if (folder_.empty()) {
        result = Error{"", "", "there is no data folder; settings are kept in memory only"};
    } else {
        try {
            result = WriteFile();
        } catch (const std::exception& e) {
            result = Error{filePath().string(), "", e.what()};
        }
    }
    if (result) {
        dirty_ = false;
        if (!lastSaveError_.empty()) {
            Log::Info("settings: saved {} again after earlier failures", filePath().string());
            lastSaveError_.clear();
        }
        return result;
    }
    // A full disk fails every frame; one line per kind of failure is enough.
    std::string text = result.error().ToString();
    if (text != lastSaveError_) {
        Log::Error("settings: could not save, will try again: {}", text);
        lastSaveError_ = std::move(text);
    }
    return result;
}

bool SettingsStore::SaveIfDirty() noexcept {
    try {
        return Save().ok();
    } catch (...) {
        return false;
    }
}

}  // namespace engine
