/*
 * Builds the shared test database. It has a Project table keyed by a name and two optional
 * dimensions, and it holds eight rows that the database tests count, seek and edit.
 */
#pragma once
// A small project-like database in a temporary folder for the database layer's tests.
#include <memory>
#include <string>

#include "platform/db/database.h"
#include "support/temp_dir.h"

namespace kvtest {

// The database comes back still open. Callers that only need the file on disk close it themselves,
// as OpenTest's SetUp does.
inline std::shared_ptr<kv::db::Database> MakeProjectDb(const std::string& path) {
    auto db = kv::db::Database::Create(path);
    db->Execute(
        "CREATE TABLE Project (Name TEXT COLLATE NOCASE NOT NULL, Dim1 INTEGER, Dim2 INTEGER, "
        "RValue DOUBLE, SValue TEXT)");
    // The physical name is the table name, two underscores and the logical name, so record sets
    // ask for it as Lookup. Because Name is NOCASE, 'sn' and 'SN' with equal dimensions collide
    // here.
    db->Execute("CREATE UNIQUE INDEX Project__Lookup ON Project (Name, Dim1, Dim2)");
    // Rows differ only in their NULL dimensions, for example the three Layer rows with Dim2 NULL.
    // The seek tests need these to tell NULL keys apart.
    const char* rows[] = {"INSERT INTO Project VALUES ('SN', NULL, NULL, 3.5, '3.5')",
                          "INSERT INTO Project VALUES ('Layer', 1, NULL, 10, NULL)",
                          "INSERT INTO Project VALUES ('Layer', 1, 2, 12, NULL)",
                          "INSERT INTO Project VALUES ('Layer', 2, NULL, 20, NULL)",
                          "INSERT INTO Project VALUES ('Layer', NULL, NULL, 99, NULL)",
                          "INSERT INTO Project VALUES ('Agency', NULL, NULL, NULL, 'State DOT')",
                          "INSERT INTO Project VALUES ('BACKL', 1, NULL, 1.5, NULL)",
                          "INSERT INTO Project VALUES ('BACKL', 2, NULL, NULL, NULL)"};
    for (const char* sql : rows) db->Execute(sql);
    return db;
}

}  // namespace kvtest
