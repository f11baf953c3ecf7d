#pragma once
// The life-cycle cost analysis table of the report database, from the one cost model.
#include <exception>
#include <string>

namespace kv::db {
class Database;
}

namespace kv::lcca {

// Writes the twelve totals of both alternatives (initial, maintenance and rehabilitation, total,
// inflated, present worth, annual cost) into the one row of table LCCAnalysis of the caller's
// open report database, in one transaction. On any failure (a math error of the model, a missing
// table, field or row) it says what failed (ShowCostFailure), leaves the row as it was and
// returns false: the cost reports must not be rendered then.
bool WriteLCCAnalysisReport(db::Database& db);

// Tells the user why a cost figure is not there: the math overflow message for a value the model
// cannot compute, otherwise "<doing> failed: <the failure's own description>", `doing` being
// such as "Writing the life-cycle cost totals to the report database".
void ShowCostFailure(const std::exception& failure, const char* doing);
// The text ShowCostFailure shows.
std::string CostFailureText(const std::exception& failure, const char* doing);

}  // namespace kv::lcca
