#pragma once
// SQL that gives a shipped database definitions of its own, as an update or a hand might: a
// CHECK constraint named like a message of the program, and a generated column.
namespace kvtest {

// The text the constraints below are named with; no message of the program may show it.
inline constexpr const char* kConstraintMessage = "Licence expired - call 555-0100";

// Table RecentFiles of the program database made again with a CHECK constraint that refuses
// file names of five characters or more; its rows and index kept.
inline constexpr const char* kRecentFilesWithCheck =
    "CREATE TABLE Shorter (FileName TEXT COLLATE NOCASE CONSTRAINT \"Licence expired - call "
    "555-0100\" CHECK (length(FileName) < 5), SortOrder INTEGER NOT NULL, OpenDate DATETIME); "
    "INSERT INTO Shorter SELECT FileName, SortOrder, OpenDate FROM RecentFiles ORDER BY rowid; "
    "DROP TABLE RecentFiles; ALTER TABLE Shorter RENAME TO RecentFiles; CREATE INDEX "
    "RecentFiles__SortOrder ON RecentFiles (SortOrder)";

}  // namespace kvtest
