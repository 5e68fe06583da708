#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "tools/balance/balance_table.h"

namespace tools::balance {

// How the runs of a report were made.
struct ReportContext {
    std::vector<std::string> command;  // the tool's own argv
    std::string chainfall;             // the game binary the runs used
    std::string policy;
    std::vector<uint64_t> seeds;
    int jobs = 0;
    int cores = 0;
    double totalSeconds = 0;
};

// balance.md: a table a person reads, one row per level, with failures listed after it.
std::string BalanceMarkdown(const BalanceTable& table, const ReportContext& context);
// balance.json: the same figures, every run, and how they were made.
nlohmann::json BalanceJson(const BalanceTable& table, const ReportContext& context);
// Writes both into `folder`, making it if needed. The notes below the marker line of the
// balance.md there (report_notes.h) stay below the new table.
engine::Status WriteBalanceReport(const std::string& folder, const BalanceTable& table, const ReportContext& context);

// The command as it would be typed, arguments quoted where a shell would need it.
std::string CommandLineText(const std::vector<std::string>& command);

}  // namespace tools::balance
