#pragma once
// The program's catalog of the rows its windows show from the program database: each screen's
// row in table Screen and the rows of its fields in table Field, each with its variable's row in
// table Variable. Start-up and Felbrook refuse a program database that lacks any of them, since a
// window without its rows shows entries that it cannot store.
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace kv::common {

// A window's screen name (its Tag) and the variables of its fields, in the order it loads them.
struct WindowRows {
    const char* screen;
    std::vector<const char*> fields = {};
};

// Every screen of the program, by name.
const std::vector<WindowRows>& ProgramWindowRows();

// True when the catalog lists field (a variable name) on screen; names compare without case.
bool IsWindowField(const std::string& screen, const std::string& field);

// The catalog's rows that database lacks, each as a phrase naming them by table ("the rows of
// screens DeF, DeR in table Screen", "the rows of fields DeF SN, TrFa LIFE in table Field", "the
// rows of variables SN, LIFE in table Variable"), at most kMostRowsNamed names in each, then how
// many more; empty when it has them all. Names compare without case. Throws vb::VbError when
// tables Screen, Field or Variable or their name columns cannot be read.
inline constexpr size_t kMostRowsNamed = 10;
std::vector<std::string> MissingWindowRows(db::Database& database);

}  // namespace kv::common
