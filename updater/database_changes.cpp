/*
 * Applies database schema changes: adds fields and indexes to existing tables, and copies a whole
 * table, structure and rows, from another database. AppendField and CopyTable open their databases
 * exclusively and close them on every path. They show most failures in a message box and return
 * false, but turn a locked database into a DatabaseHeld exception. ProcessPeltisUpdate catches
 * that exception to stop the run and record the held path. CopyTable builds the table with
 * CreateTableStructure and fills it with CopyTableData inside one transaction on the target.
 */
#include "updater/database_changes.h"

#include <memory>

#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "updater/messages.h"

namespace kv::updater {

namespace {

// The only type code whose fieldSize is applied by AppendField.
constexpr int kJetText = 10;
constexpr int kInvalidFieldType = 3259;  // the engine's "Invalid field data type"

// Every open here is exclusive; readOnly is false only where the database is changed.
db::Database::Options Exclusive(bool readOnly) {
    db::Database::Options options;
    options.exclusive = true;
    options.readOnly = readOnly;
    return options;
}

// A null pointer, from a database that never opened, is passed over; a failure while closing goes
// to SkipFailure, so cleanup does not replace the error already being handled.
void CloseQuietly(const std::shared_ptr<db::Database>& database) {
    vb::SkipFailure("close database", [&] {
        if (database) database->Close();
    });
}

void ShowCopyTableError(const ErrorInfo& error) {
    sys::MsgBox(NumberedErrorText(msg::kErrorInCopyTable, error.number, error.description),
                sys::Buttons::OK, sys::Icon::None, msg::kCopyTableTitle);
}

}  // namespace

// Carries the DatabaseLocked number as well as the path, so it can be told apart by type or by
// number.
DatabaseHeld::DatabaseHeld(const std::string& path)
    : vb::VbError(vb::err::DatabaseLocked, "The database " + path + " is held by another program."),
      path_(path) {}

// Any code not listed, such as 9 or 11, gives nullopt, which AppendField turns into the
// invalid-type error.
std::optional<db::FieldType> FieldTypeOfJetCode(int code) {
    switch (code) {
        case 1:
            return db::FieldType::Boolean;
        case 2:
            return db::FieldType::Byte;
        case 3:
            return db::FieldType::Integer;
        case 4:
            return db::FieldType::Long;
        case 5:
            return db::FieldType::Currency;
        case 6:
            return db::FieldType::Single;
        case 7:
            return db::FieldType::Double;
        case 8:
            return db::FieldType::DateTime;
        case 10:
            return db::FieldType::Text;
        case 12:
            return db::FieldType::Memo;
        default:
            return std::nullopt;
    }
}

bool AppendField(const std::string& dbPath, const std::string& tableName,
                 const std::string& fieldName, const std::string& fieldType, int16_t fieldSize,
                 bool makeIndex, bool allowZeroLength) {
    std::shared_ptr<db::Database> database;
    bool ok = true;
    try {
        database = db::Database::Open(dbPath, Exclusive(false));
        // Called only so that a missing table fails here; the definition itself is discarded.
        database->GetTableDef(tableName);  // the table must be there

        const double code = vb::Val(fieldType);
        const auto type = FieldTypeOfJetCode(static_cast<int>(code));
        // The code must be a whole listed number: "4" gives Long, while "4.5" casts to 4 but
        // differs from it and is refused.
        if (!type || code != static_cast<int>(code))
            throw vb::VbError(kInvalidFieldType, "Invalid field data type.");
        db::FieldDef field;
        field.name = fieldName;
        field.type = *type;
        // With "10" and a size of 50, the column is text of length 50; other types keep the
        // FieldDef default size.
        if (static_cast<int>(code) == kJetText) field.size = fieldSize;
        // Text columns of the database layer always take the empty text, so the zero-length
        // setting needs no further step.
        field.allowZeroLength = allowZeroLength;
        try {
            database->CreateField(tableName, field);
        } catch (const vb::VbError& e) {
            // A field that already exists counts as done, so running the same change again
            // succeeds; any other error reaches the outer handler.
            if (e.number() != db::err::FieldExists) throw;
        }

        if (makeIndex) {
            db::IndexDef index;
            // The index is named after the field plus "Index", for example CountryCodeIdIndex, and
            // an existing one is accepted in the same way.
            index.name = fieldName + "Index";
            index.fields = {fieldName};
            try {
                database->CreateIndex(tableName, index);
            } catch (const vb::VbError& e) {
                if (e.number() != db::err::IndexExists) throw;
            }
        }
    } catch (...) {
        const ErrorInfo error = CurrentError();
        // A locked database is closed and rethrown as DatabaseHeld so the caller can stop; every
        // other failure is shown and returned as false.
        if (error.number == vb::err::DatabaseLocked) {
            CloseQuietly(database);
            throw DatabaseHeld(dbPath);
        }
        ShowRoutineError(msg::kAppendFieldRoutine, error.description, error.number);
        ok = false;
    }
    CloseQuietly(database);
    return ok;
}

bool CopyTable(const std::string& sourcePath, const std::string& targetPath,
               const std::string& tableName, Progress* progress) {
    std::shared_ptr<db::Database> source;
    std::shared_ptr<db::Database> target;
    bool ok = true;
    bool inTransaction = false;
    // The database a held lock names: the one being opened, then the one being changed.
    std::string changing = sourcePath;
    try {
        source = db::Database::Open(sourcePath, Exclusive(true));
        changing = targetPath;
        target = db::Database::Open(targetPath, Exclusive(false));

        // Creating the table and copying its rows share one transaction, so a failure part way
        // through the rows leaves no partial table.
        target->BeginTrans();
        inTransaction = true;
        std::string name = tableName;
        bool tableExists = false;
        bool failed = false;
        // When the table already exists, no rows are copied and the empty transaction is
        // committed, so CopyTable returns true.
        CreateTableStructure(*source, *target, name, name, true, tableExists, failed);
        if (progress) progress->DoEvents();

        std::optional<vb::VbError> copyFailure;
        bool copied = true;
        if (!tableExists && !failed)
            copied = CopyTableData(*source, *target, name, name, &copyFailure);
        if (failed || !copied) {
            target->Rollback();
            inTransaction = false;
            ok = false;
            // A row-copy error is rethrown after the rollback so the outer handler shows it or
            // turns a lock into DatabaseHeld; a structure failure was already shown and only
            // returns false.
            if (copyFailure) throw *copyFailure;
        } else {
            target->CommitTrans();
            inTransaction = false;
        }
        if (progress) progress->DoEvents();
    } catch (...) {
        const ErrorInfo error = CurrentError();
        // Rolls back only if the transaction is still open, which also prevents a second rollback
        // after the one above; a failure of the rollback itself is skipped.
        if (inTransaction) {
            vb::SkipFailure("roll back table copy", [&] { target->Rollback(); });
        }
        if (error.number == vb::err::DatabaseLocked) {
            CloseQuietly(source);
            CloseQuietly(target);
            throw DatabaseHeld(changing);
        }
        ShowCopyTableError(error);
        ok = false;
    }
    CloseQuietly(source);
    CloseQuietly(target);
    return ok;
}

bool CreateTableStructure(db::Database& sourceDb, db::Database& targetDb, std::string& sourceName,
                          std::string& targetName, bool copyIndexes, bool& tableExists,
                          bool& failed) {
    tableExists = false;
    failed = false;
    try {
        // Names compare without case, so "countrycodes" matches an existing "CountryCodes"; an
        // existing table returns false without setting failed.
        for (const std::string& existing : targetDb.TableNames()) {
            if (vb::EqualsNoCase(existing, targetName)) {
                tableExists = true;
                return false;
            }
        }
        // Everything up to and including the first dot is dropped, so "db.Table" becomes "Table";
        // the caller sees the change through the reference.
        if (const size_t dot = targetName.find('.'); dot != std::string::npos)
            targetName = targetName.substr(dot + 1);

        const db::TableDef source = sourceDb.GetTableDef(sourceName);
        db::TableDef copy;
        copy.name = targetName;
        // Only the name, type and size of each field are copied; any other field setting keeps its
        // FieldDef default.
        for (const db::FieldDef& field : source.fields) {
            db::FieldDef f;
            f.name = field.name;
            f.type = field.type;
            f.size = field.size;
            copy.fields.push_back(std::move(f));
        }
        if (copyIndexes) {
            for (const db::IndexDef& index : source.indexes) {
                db::IndexDef ix;
                ix.name = index.name;
                ix.fields = index.fields;
                ix.unique = index.unique;
                // The primary flag is carried over only for an index named PrimaryKey.
                if (ix.name == "PrimaryKey") ix.primary = index.primary;
                copy.indexes.push_back(std::move(ix));
            }
        }
        targetDb.CreateTable(copy);
        return true;
    } catch (...) {
        const ErrorInfo error = CurrentError();
        sys::MsgBox(NumberedErrorText(msg::kErrorCreatingTable, error.number, error.description),
                    sys::Buttons::OK, sys::Icon::None, msg::kProgramTitle);
        // Any failure is shown here and reported through failed, which makes CopyTable roll back.
        failed = true;
        return false;
    }
}

bool CopyTableData(db::Database& sourceDb, db::Database& targetDb, const std::string& sourceName,
                   const std::string& targetName, std::optional<vb::VbError>* failure) {
    try {
        auto source = sourceDb.OpenRecordset(sourceName, db::RecordsetType::Dynaset);
        auto target = targetDb.OpenRecordset(targetName, db::RecordsetType::Dynaset);
        while (!source->Eof()) {
            target->AddNew();
            // Fields are matched by position: target field i gets source field i, which relies on
            // both tables listing their fields in the same order.
            for (int i = 0; i < source->FieldCount(); ++i)
                target->SetField(target->FieldName(i), source->Field(i));
            target->Update();
            source->MoveNext();
        }
        return true;
    } catch (...) {
        // The caller may pass null; the error is then reported only through the false result.
        if (failure) {
            const ErrorInfo error = CurrentError();
            *failure = vb::VbError(static_cast<int>(error.number), error.description);
        }
        return false;
    }
}

bool AddCompanyContactFields(const UpdateContext& context, const std::string& fileName) {
    bool ok = true;
    // Step numbers go to context.Step between changes, and &= still runs each later change after a
    // failure while keeping the false.
    context.Step(2);
    ok &= AppendField(fileName, "Company", "CorporatePhone", "10", 50, false, true);
    context.Step(3);
    ok &= AppendField(fileName, "Company", "CorporateWebAddress", "10", 255, false, true);
    context.Step(4);
    return ok;
}

bool AddCountryCodes(const UpdateContext& context, const std::string& fileName) {
    bool ok = true;
    context.Step(2);
    // CountryCodes is copied from the settings' source database before the indexed CountryCodeId
    // fields (type code 4) are added to three tables.
    ok &= CopyTable(context.settings.sourceDatabase, fileName, "CountryCodes", context.progress);
    context.Step(3);
    ok &= AppendField(fileName, "Company", "CountryCodeId", "4", 0, true, false);
    context.Step(4);
    ok &= AppendField(fileName, "Office", "CountryCodeId", "4", 0, true, false);
    context.Step(5);
    ok &= AppendField(fileName, "Employee", "CountryCodeId", "4", 0, true, false);
    context.Step(7);
    return ok;
}

UpdateOutcome ProcessPeltisUpdate(const UpdateContext& context, const std::string& fileName) {
    UpdateOutcome outcome;
    bool ok = false;
    try {
        ok = AddCompanyContactFields(context, fileName);
        ok &= AddCountryCodes(context, fileName);
    } catch (const DatabaseHeld& held) {
        // Held since the check that it was free: every further change would fail the same way.
        outcome.failed = true;
        outcome.heldDatabase = held.path();
        return outcome;
    }
    // Without a lock, completed and failed are opposites, and a failed run also gets the
    // kChangesFailed note.
    outcome.completed = ok;
    outcome.failed = !ok;
    if (!ok) outcome.notes.push_back(msg::kChangesFailed);
    return outcome;
}

}  // namespace kv::updater
