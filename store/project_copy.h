#pragma once
// Taking a project file into the program's own tables: the file is read as untrusted (its schema
// runs nothing) and its rows are copied into a new work file made from the template, so that
// nothing the file defines itself (constraints, generated columns, indexes, triggers, views, other
// tables) reaches the work file. What was left out is named for the user.
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace kv::store {

enum class ProjectCheck { Project, NotProject, Damaged };

// The database has table Project. Its rows are copied into the program's own table, so that
// the file's indexes matter not.
bool HasProjectTable(db::Database& database);

// A new work file, as a temporary file beside the work file: table Project with its index as the
// program's own SQL defines them (common/own_schema.h), holding the template's rows (and its
// notes, in the program's table ProjectNote). Nothing the template defines itself (constraints,
// generated columns, indexes, triggers, views, other tables) reaches it. Throws vb::VbError (a
// missing template, a template without a readable table Project, a full disk); nothing is left
// behind then.
std::string MakeWorkFileFromTemplate();

// What taking a project file gave: whether it can serve, the new work file (a temporary file
// beside the work file, "" unless check is Project) and what the file held that was left out,
// each as "<kind> <name>" ("trigger Fake", "view Totals", "table Extra", "definition of table
// Project (a CHECK constraint; generated column Total)", "definition of table Project (no
// index Lookup)", "index Spare of table Project").
struct TakenProject {
    ProjectCheck check = ProjectCheck::NotProject;
    std::string workFile{};
    std::vector<std::string> leftOut{};
    // What the file lacks that a project file has ("index Project__Lookup of table Project"),
    // which the work file has again.
    std::vector<std::string> missing{};
    // Why a file with table Project is no project, when its rows cannot be read as one ("its
    // table Project has no column RValue, so its values cannot be read"); "" otherwise.
    std::string why{};
};

// Checks copy (a temporary copy of a project file) as the program will read it: the file whole,
// table Project with the columns of a value's key and number, every row readable; then copies
// its rows of table Project (the first row of each key; a file without column SValue gives
// empty texts) and of table ProjectNote into a new work file, and adds the template's rows the
// file lacks. Throws vb::VbError when the copy cannot be made (the description names no SQL).
TakenProject TakeProject(const std::string& copy);

}  // namespace kv::store
