#pragma once
// What Karvel reads of its program database: the tables, the columns its statements and record
// sets name, and the indexes its table-type record sets seek on. Felbrook checks a new program
// database against it before installing one, so that Karvel can start with what it installs.
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace kv::common {

// An index a record set selects by name, over its first column.
struct ProgramIndexNeed {
    const char* name;
    const char* column;
};

// One table: the columns read, the indexes sought on, and whether it must hold rows (a program
// without screens, fields or variables shows nothing).
struct ProgramTableNeed {
    const char* table;
    std::vector<const char*> columns = {};
    std::vector<ProgramIndexNeed> indexes = {};
    bool needsRows = false;
};

const std::vector<ProgramTableNeed>& ProgramDatabaseNeeds();

// What database lacks of the needs, each as a phrase ("the table Convert", "the column Name of
// table Screen", "the index Name of table Variable, over its column Name", "rows in table
// Field"), in the order of the needs; when it lacks none of them, the rows of the windows that
// it lacks (common/window_rows.h); empty when it has all. Names compare without case. Throws
// vb::VbError when the schema cannot be read.
std::vector<std::string> MissingProgramDatabaseParts(db::Database& database);

// What database defines that is not the program's own (common/own_definitions.h), in the order
// it was made: "the trigger <name>", "the view <name>", "a CHECK constraint in table <name>",
// "the generated column <column> of table <name>", and a definition of table RecentFiles (which
// Karvel writes) or of its indexes other than Karvel's. A program database holds none, so that
// no SQL of its own runs and none refuses, changes or drops what Karvel reads or writes.
std::vector<std::string> ProgramDatabaseDefinitions(db::Database& database);

// Why database cannot serve as Karvel's program database, in words that follow its name: "holds
// the trigger evil" (ProgramDatabaseDefinitions), "lacks the table Convert; ..."
// (MissingProgramDatabaseParts) or both joined by " and "; "" when it can serve. Throws
// vb::VbError when the schema cannot be read.
std::string ProgramDatabaseFault(db::Database& database);

}  // namespace kv::common
