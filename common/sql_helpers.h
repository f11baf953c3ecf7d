#pragma once
// Counting and summing rows with a built query. The condition holds '?' placeholders whose
// values come in params; outside values never become part of the query text.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace kv::common {

using vb::Variant;

// "SELECT " + fieldList + " FROM " + table + " " + where-part, where-part = "WHERE " + condition
// or "" for an empty condition (leaving a trailing blank).
std::string CountQueryText(const std::string& fieldList, const std::string& table,
                           const std::string& condition);
// "SELECT Sum(" + field + ") FROM " + table + " " + where-part.
std::string SumQueryText(const std::string& field, const std::string& table,
                         const std::string& condition);

// Number of rows of the query (read as a snapshot). A failure to open the query reaches the caller
// as vb::VbError; any later failure gives 0.
int64_t CountRecords(db::Database& db, const std::string& fieldList, const std::string& table,
                     const std::string& condition, const std::vector<Variant>& params = {});

// Sum of the field over the query's rows: Null over no rows or only Nulls, Empty when the query
// fails. Never throws.
Variant SumField(db::Database& db, const std::string& field, const std::string& table,
                 const std::string& condition, const std::vector<Variant>& params = {});

}  // namespace kv::common
