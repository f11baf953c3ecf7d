#pragma once
// The life-cycle cost analysis table of the report database, from the one cost model.
namespace kv::db {
class Database;
}

namespace kv::lcca {

// Writes the twelve totals of both alternatives (initial, maintenance and rehabilitation, total,
// inflated, present worth, annual cost) into the one row of table LCCAnalysis of the caller's
// open report database, in one transaction. On any failure (a math error of the model, a missing
// table, field or row) it shows the overflow message, leaves the row as it was and returns false:
// the cost reports must not be rendered then.
bool WriteLCCAnalysisReport(db::Database& db);

}  // namespace kv::lcca
