/*
 * Carries the hand-written end of an old report over to a new one: NotesOf finds the marker line
 * and WithNotes appends it, with all that follows, to the fresh table.
 */
#include "tools/balance/report_notes.h"

namespace tools::balance {

namespace {

// `line` without the spaces and the carriage return an editor may leave around it.
std::string_view Trimmed(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::optional<std::string> NotesOf(std::string_view report) {
    for (size_t start = 0; start < report.size();) {
        const size_t end = report.find('\n', start);
        const std::string_view line = report.substr(start, end == std::string_view::npos ? end : end - start);
        // The whole line must be the marker, so one quoted inside a sentence does not count. The
        // text returned starts at the untrimmed line.
        if (Trimmed(line) == kNotesMarker) return std::string(report.substr(start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

std::string WithNotes(std::string table, std::string_view previous) {
    // Ends the table's last line first, so that the next newline makes a blank line and the marker
    // starts a line of its own.
    if (!table.empty() && !table.ends_with('\n')) table += '\n';
    table += '\n';
    const std::optional<std::string> notes = NotesOf(previous);
    if (!notes) {
        table += kNotesMarker;
        table += '\n';
        return table;
    }
    table += *notes;
    if (!table.ends_with('\n')) table += '\n';
    return table;
}

}  // namespace tools::balance
