#pragma once
#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// A content or input error: which file, where in it (a JSON path such as "/items/3/color"),
// and why. Shown to people, so each part reads on its own.
struct Error {
    std::string file;
    std::string path;
    std::string reason;

    std::string ToString() const {
        if (file.empty() && path.empty()) return reason;
        if (path.empty()) return fmt::format("{}: {}", file, reason);
        return fmt::format("{}: at {}: {}", file, path, reason);
    }
};

// A value or the error that kept it from being made. Content errors travel as values so a bad
// file never becomes a crash or a half-built object.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : data_(std::move(value)) {}
    Result(Error error) : data_(std::move(error)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(data_); }
    const T& value() const& { return std::get<0>(data_); }
    T&& value() && { return std::get<0>(std::move(data_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }

    const Error& error() const { return std::get<1>(data_); }

private:
    std::variant<T, Error> data_;
};

// For operations that produce nothing but may fail.
struct Ok {};
using Status = Result<Ok>;

}  // namespace engine
