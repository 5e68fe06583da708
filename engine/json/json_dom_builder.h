#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Builds a document from the parser's events, as json::parse would, but takes every failure
// through parse_error with its position: json::parse throws a number too large for a double
// (1e999) as a different exception that carries no position at all. A key given twice in one
// object keeps the last value given.
class JsonDomBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    // The document is built into `root`; after a failure it holds what was read so far.
    explicit JsonDomBuilder(nlohmann::json& root) : root_(root) {}

    bool null() override;
    bool boolean(bool value) override;
    bool number_integer(number_integer_t value) override;
    bool number_unsigned(number_unsigned_t value) override;
    bool number_float(number_float_t value, const string_t& text) override;
    bool string(string_t& value) override;
    bool binary(binary_t& value) override;
    bool start_object(std::size_t elements) override;
    bool key(string_t& name) override;
    bool end_object() override;
    bool start_array(std::size_t elements) override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::json::exception& error) override;

    bool failed() const { return failed_; }
    // Where the parser stopped, counting the first byte as 1, and the library's message.
    std::size_t errorPosition() const { return errorPosition_; }
    const std::string& errorMessage() const { return errorMessage_; }

private:
    // Puts a value where the text has reached: the root, the end of the open array, or the
    // member of the open object whose key came last. Returns where it went.
    nlohmann::json* Place(nlohmann::json value);

    nlohmann::json& root_;
    std::vector<nlohmann::json*> open_;   // the arrays and objects being filled, innermost last
    nlohmann::json* member_ = nullptr;    // the member the open object's last key made
    bool failed_ = false;
    std::size_t errorPosition_ = 0;
    std::string errorMessage_;
};

}  // namespace engine
