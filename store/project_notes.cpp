/*
 * Keeps short named notes in the open project's database, in a table made only when the first note
 * is written. A read never creates the table and turns a missing table, a missing row or any
 * failure into no note. A write creates the table if needed, then stores the text, replacing any
 * note of the same name.
 */
#include "store/project_notes.h"

#include <exception>

#include "platform/vb/variant.h"
#include "store/globals.h"

namespace kv::store {

namespace {

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS ProjectNote (Name TEXT COLLATE NOCASE PRIMARY KEY, Note TEXT)";
constexpr const char* kRead = "SELECT Note FROM ProjectNote WHERE Name = ?1";
// The Name key ignores case, so writing "Width" after "width" replaces that row rather than adding
// a second one.
constexpr const char* kWrite = "INSERT OR REPLACE INTO ProjectNote (Name, Note) VALUES (?1, ?2)";

}  // namespace

void CreateProjectNoteTable(db::Database& database) {
    database.Execute(kCreate);
}

std::optional<std::string> ReadProjectNote(const std::string& name) {
    if (!ProjectDatabase) return std::nullopt;
    try {
        // Checking first leaves a project without the table unchanged when it is only read.
        if (!ProjectDatabase->TableExists(kNotesTable)) return std::nullopt;
        const vb::Variant note = ProjectDatabase->Scalar(kRead, {vb::Variant(name)});
        if (note.isNull() || note.isEmpty()) return std::nullopt;
        return note.toString();
    } catch (const std::exception&) {
        // An unreadable note is no note: the window starts from the values as they are.
        return std::nullopt;
    }
}

bool WriteProjectNote(const std::string& name, const std::string& text) {
    if (!ProjectDatabase) return false;
    try {
        CreateProjectNoteTable(*ProjectDatabase);
        ProjectDatabase->Execute(kWrite, {vb::Variant(name), vb::Variant(text)});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace kv::store
