#pragma once
// Schema changes of the Peltis database: fields and indexes added one at a time, and a table
// copied with its rows from Felbrook's source database. Every change may be repeated: what is
// already there stays as it is.
#include <optional>
#include <string>

#include "platform/db/database.h"
#include "updater/updater_core.h"

namespace kv::updater {

// A database that another program holds open, met by a change: nothing more can be changed, so
// the update stops there and says once which database to close.
class DatabaseHeld : public vb::VbError {
  public:
    explicit DatabaseHeld(const std::string& path);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The database layer's field type for a Jet type code (1 Boolean, 2 Byte, 3 Integer, 4 Long,
// 5 Currency, 6 Single, 7 Double, 8 Date, 10 Text, 12 Memo); nullopt for any other code.
std::optional<db::FieldType> FieldTypeOfJetCode(int code);

// Adds one field to a table of the database at dbPath (opened exclusively), with an optional
// index named fieldName + "Index" (one field, neither unique nor primary). fieldType is the Jet
// type code as decimal text; fieldSize counts only for text (10). A field or index that exists
// is passed over. A database another program holds throws DatabaseHeld, unshown; any other
// failure is shown with ShowRoutineError and the result is false then.
bool AppendField(const std::string& dbPath, const std::string& tableName,
                 const std::string& fieldName, const std::string& fieldType, int16_t fieldSize,
                 bool makeIndex, bool allowZeroLength);

// Copies the table's structure and rows from the database at sourcePath into the database at
// targetPath under the same name; nothing happens when the target has a table of that name
// (letter case aside). Structure and rows are copied in one transaction: a copy that fails
// part-way leaves no table behind, so the next run makes it whole. A database another program
// holds throws DatabaseHeld naming it, unshown; other failures are shown and the result is false
// then. progress (may be null) lets windows repaint between steps.
bool CopyTable(const std::string& sourcePath, const std::string& targetPath,
               const std::string& tableName, Progress* progress = nullptr);

// Creates an empty copy of the source table's structure: fields with name, type and size;
// with copyIndexes also the indexes with name, fields and unique flag, the primary flag only
// for an index named exactly "PrimaryKey". A targetName with a dot is cut to the text after
// its first dot (pass the same variable as sourceName and targetName to cut both). Sets
// tableExists when the target already has the table, failed (after showing the error) when
// the creation failed; true when the table was created.
bool CreateTableStructure(db::Database& sourceDb, db::Database& targetDb, std::string& sourceName,
                          std::string& targetName, bool copyIndexes, bool& tableExists,
                          bool& failed);

// Appends every row of the source table to the target table, fields matched by position.
// False at the first failure, which is stored in failure when given.
bool CopyTableData(db::Database& sourceDb, db::Database& targetDb, const std::string& sourceName,
                   const std::string& targetName, std::optional<vb::VbError>* failure = nullptr);

// The two schema routines of the Peltis update, each with its progress texts. True when every
// change was made or was already there.
bool AddCompanyContactFields(const UpdateContext& context, const std::string& fileName);
bool AddCountryCodes(const UpdateContext& context, const std::string& fileName);

// Both routines in order; the outcome tells whether any change failed, and names the database
// another program held when one stopped the update (told by the caller, once).
UpdateOutcome ProcessPeltisUpdate(const UpdateContext& context, const std::string& fileName);

}  // namespace kv::updater
