#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tools::balance {

// balance.md is the tool's table followed by notes people write by hand. The notes live
// below this line, which the tool writes after its table: a new report keeps everything
// from the line on, so running the tool again never loses what was written there.
inline constexpr std::string_view kNotesMarker = "<!-- notes: kept when this report is regenerated -->";

// The marker line of `report` and everything after it; nothing when it has no marker line.
std::optional<std::string> NotesOf(std::string_view report);

// The generated `table` followed by the notes of `previous` (the report it replaces), or by
// a bare marker line when `previous` has none.
std::string WithNotes(std::string table, std::string_view previous);

}  // namespace tools::balance
