/*
 * Builds SELECT texts from a field list, a table and an optional condition, and runs them as
 * snapshots with bound parameters. CountRecords counts the rows of such a query, and SumField
 * reads the single Sum value.
 */
#include "common/sql_helpers.h"

#include <cmath>

namespace kv::common {

namespace {

// With an empty condition no WHERE is added, so "SELECT a FROM t " keeps its trailing blank.
std::string WherePart(const std::string& condition) {
    return condition.empty() ? std::string() : "WHERE " + condition;
}

}  // namespace

std::string CountQueryText(const std::string& fieldList, const std::string& table,
                           const std::string& condition) {
    return "SELECT " + fieldList + " FROM " + table + " " + WherePart(condition);
}

std::string SumQueryText(const std::string& field, const std::string& table,
                         const std::string& condition) {
    return "SELECT Sum(" + field + ") FROM " + table + " " + WherePart(condition);
}

int64_t CountRecords(db::Database& db, const std::string& fieldList, const std::string& table,
                     const std::string& condition, const std::vector<Variant>& params) {
    // Opened outside the try, so a failure to open reaches the caller.
    auto rs = db.OpenRecordset(CountQueryText(fieldList, table, condition),
                               db::RecordsetType::Snapshot, params);
    try {
        // Moving to the last row first means every row has been visited before RecordCount is
        // read.
        rs->MoveLast();
        return rs->RecordCount();
    } catch (...) {
        return 0;
    }
}

Variant SumField(db::Database& db, const std::string& field, const std::string& table,
                 const std::string& condition, const std::vector<Variant>& params) {
    try {
        auto rs = db.OpenRecordset(SumQueryText(field, table, condition),
                                   db::RecordsetType::Snapshot, params);
        // With no current row there is no sum to read, so the result is Null.
        if (!rs->HasCurrent()) return vb::Null;
        Variant sum = rs->Field(0);
        // A sum that overflowed to infinity, or that is NaN, is reported as Empty, just as a
        // failed query is.
        if (sum.isDouble() && !std::isfinite(sum.dbl())) return Variant();
        return sum;
    } catch (...) {
        return Variant();
    }
}

}  // namespace kv::common
