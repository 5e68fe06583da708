#pragma once
#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "engine/core/log.h"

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

    // The value; asking a failed result for it is a programming error and stops with the error.
    T& value() & {
        CheckHasValue();
        return *std::get_if<0>(&data_);
    }
    const T& value() const& {
        CheckHasValue();
        return *std::get_if<0>(&data_);
    }
    T&& value() && {
        CheckHasValue();
        return std::move(*std::get_if<0>(&data_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }

    // The error; asking a successful result for one is a programming error and stops.
    const Error& error() const {
        ASSERT(!ok(), "error() of a successful result: check ok() before reading the error");
        return *std::get_if<1>(&data_);
    }

private:
    void CheckHasValue() const {
        if (ok()) [[likely]]
            return;
        detail::AssertFailed("ok()",
                             "value() of a failed result: " + std::get_if<1>(&data_)->ToString() +
                                 " (check ok() and handle error() before reading the value)",
                             __FILE__, __LINE__);
    }

    std::variant<T, Error> data_;
};

// For operations that produce nothing but may fail.
struct Ok {};
using Status = Result<Ok>;

}  // namespace engine
