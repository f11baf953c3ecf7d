#pragma once
// Checks of the new copies that lie beside Felbrook before they replace anything: a program
// file must be one the system can run, a program database must be a sound database with the
// tables the program opens.
#include <optional>
#include <string>

namespace kv::updater {

// Why path cannot be installed as the program file (empty, unreadable, neither a native program
// nor a script starting with "#!"); nullopt when it can. The text names the file.
std::optional<std::string> ProgramFileProblem(const std::string& path);

// Why path cannot be installed as the program database (no database, damaged, holding triggers
// or views, or lacking a table, column, index or rows that Karvel reads:
// common/program_database.h, each named); nullopt when it can. The text names the file.
std::optional<std::string> ProgramDatabaseProblem(const std::string& path);

// True when both files can be read and hold the same bytes.
bool SameContents(const std::string& a, const std::string& b);

}  // namespace kv::updater
