#pragma once
// A shipped database's own definitions against the program's (common/own_schema.h): what a
// file defines that could refuse, change or drop what the program writes or reads (a CHECK
// constraint, a generated column, a trigger, a view, another definition of a table it writes),
// named so that the file can be refused before anything is written to it.
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace kv::common {

// The CHECK constraints of sql (a CREATE statement), each from the word CHECK (outside quoted
// names, texts and comments) to its closing parenthesis, blanks collapsed and without the
// constraint's name, in the order written.
std::vector<std::string> CheckClauses(const std::string& sql);
// True when sql holds a CHECK constraint.
bool HasCheckConstraint(const std::string& sql);

// The generated columns of table in database, in column order; none for a table it lacks.
std::vector<std::string> GeneratedColumns(db::Database& database, const std::string& table);

// The program's own definitions of a database and the tables of it the program writes, whose
// definitions and indexes must be its own exactly.
struct OwnDefinitions {
    const char* sql = "";                   // the program's own SQL (common/own_schema.h)
    std::vector<std::string> written = {};  // tables the program writes (names without case)
    bool everyTableWritten = false;         // every table the own SQL makes is written
    // Whether triggers and views are named; a file opened as untrusted runs none of them.
    bool namesCode = true;
};

// What database defines unlike own, each as a phrase, in the order the file made them: "the
// trigger T", "the view V" (with namesCode), "a CHECK constraint in table X" and "the generated
// column C of table X" (in any table whose definition is not the program's own), "a definition of
// table X other than Karvel's" and "the index I of table X" (a written table defined otherwise, or
// an index of it the program does not make so). A constraint is never named by its own name. Tables
// and indexes the file lacks are not named. Throws vb::VbError when a schema cannot be read.
std::vector<std::string> DefinitionsUnlikeOwn(db::Database& database, const OwnDefinitions& own);

// The phrases joined by ", ".
std::string JoinPhrases(const std::vector<std::string>& phrases);

}  // namespace kv::common
