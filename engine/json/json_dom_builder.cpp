/*
 * Builds a JSON tree from parser events. Every value goes through Place, which puts it where the
 * text has reached; open_ holds the path of containers being filled, pushed at their start and
 * popped at their end. In an object, key must come before each value, as it sets the member that
 * Place fills.
 */
#include "engine/json/json_dom_builder.h"

#include <utility>

namespace engine {

nlohmann::json* JsonDomBuilder::Place(nlohmann::json value) {
    if (open_.empty()) {
        // With nothing open, the value is the whole document.
        root_ = std::move(value);
        return &root_;
    }
    nlohmann::json& container = *open_.back();
    if (container.is_array()) {
        container.push_back(std::move(value));
        return &container.back();
    }
    // Pointers into the open containers stay valid: an array only grows while it is innermost,
    // and object members never move.
    *member_ = std::move(value);
    return member_;
}

bool JsonDomBuilder::null() {
    Place(nullptr);
    return true;
}

bool JsonDomBuilder::boolean(bool value) {
    Place(value);
    return true;
}

bool JsonDomBuilder::number_integer(number_integer_t value) {
    Place(value);
    return true;
}

bool JsonDomBuilder::number_unsigned(number_unsigned_t value) {
    Place(value);
    return true;
}

bool JsonDomBuilder::number_float(number_float_t value, const string_t&) {
    Place(value);
    return true;
}

bool JsonDomBuilder::string(string_t& value) {
    Place(std::move(value));
    return true;
}

bool JsonDomBuilder::binary(binary_t& value) {
    Place(nlohmann::json(std::move(value)));
    return true;
}

bool JsonDomBuilder::start_object(std::size_t) {
    // Place runs before the push, so the new object lands in its parent, not in itself.
    open_.push_back(Place(nlohmann::json::object()));
    return true;
}

// Creates the member at once, as null if new; the next Place fills it.
bool JsonDomBuilder::key(string_t& name) {
    // operator[] finds a key given before, so its value is replaced: the last one stays.
    member_ = &(*open_.back())[std::move(name)];
    return true;
}

bool JsonDomBuilder::end_object() {
    open_.pop_back();
    return true;
}

bool JsonDomBuilder::start_array(std::size_t) {
    open_.push_back(Place(nlohmann::json::array()));
    return true;
}

bool JsonDomBuilder::end_array() {
    open_.pop_back();
    return true;
}

bool JsonDomBuilder::parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& error) {
    failed_ = true;
    errorPosition_ = position;
    errorMessage_ = error.what();
    // False tells the parser to stop; the other callbacks return true to go on.
    return false;
}

}  // namespace engine
