#pragma once
// Notes the windows keep in the open project beside its values: short texts under a name, in a
// table of their own that a project file gains when the first note is written, so that files
// written before it existed open as they are.
#include <optional>
#include <string>

#include "platform/db/database.h"

namespace kv::store {

inline constexpr const char* kNotesTable = "ProjectNote";
// Creates the notes table in database as the program defines it, unless it has one. Throws
// vb::VbError when it cannot.
void CreateProjectNoteTable(db::Database& database);

// The note stored under name (names compared without case); nullopt when there is none, no
// project is open or the project has no notes table.
std::optional<std::string> ReadProjectNote(const std::string& name);
// Stores text under name, creating the notes table when missing; false when no project is open
// or the database refuses it (the project's values are untouched then).
bool WriteProjectNote(const std::string& name, const std::string& text);

}  // namespace kv::store
