#pragma once
// The project value store: every value of the open project by variable name and row indexes,
// kept in English units in table Project of the work database and shown in the unit system in
// force. No operation adds or deletes rows; project values are never cached.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/database.h"
#include "platform/vb/variant.h"

namespace kv::store {

using vb::Variant;

// Writes that store nothing are told to the user (store::Tell, as a warning): a write that
// finds no row (its indexes Null or from 1) once per variable name for each project opened, a
// write that fails (disk full, read-only work file) once with its reason until a write works
// again or the user enters another value (BeginEntry). Without an open project nothing is
// written and nothing is told.
std::string MissingRowMessage(const std::string& name);
std::string FailedWriteMessage(const std::string& name, const std::string& reason);
// Starts over for a newly opened project (OpenWorkFile calls it).
void ForgetToldWrites();
// A value the user entered is about to be stored: a failure of its write is told even while the
// same trouble was told before, so that no refused entry goes unsaid; the writes that follow it
// (the recalculation it starts) are the same trouble and not told again.
void BeginEntry();
// The values whose writes failed (not those without a row) since the project was opened or
// last saved and that no later write stored, each named once with its indexes ("Agency",
// "LDLayerThick 3"; a failed commit by its scope's name), oldest first.
std::vector<std::string> UnstoredValues();
// Starts the list over: another project opened, or the project saved and told of it.
void ForgetUnstoredValues();
// How many writes failed since the program started, so that a caller can see whether the
// writes of one step all stored their values.
uint64_t FailedWriteCount();

// Called after every write that stored a value and after the work file is opened (none by
// default), so that what shows the values or their results can show them again; it must write
// no value itself. One listener per owner: a later one of the same owner replaces the earlier,
// an empty one removes it.
void SetProjectWriteListener(const std::string& owner, std::function<void()> listener);
// Calls the write listeners, failures skipped: the work file's values may all be new.
void NotifyProjectWriteListener();

// Groups the writes of a scope to the open project (a calculation and its results) into one
// transaction. A commit that fails (disk full, read-only work file) leaves every value as it was
// before the scope and is told once, as a failed write of name. Without an open project it
// does nothing.
class ProjectWriteScope {
  public:
    explicit ProjectWriteScope(const std::string& name);

  private:
    db::TransactionScope scope_;
};

// Throws vb::VbError unless the store's own statements can read and write table Project of
// database, and every row of it can be read.
void CheckProjectTable(db::Database& database);
// Adds to table Project of database every key (Name, Dim1, Dim2) of the template's table
// Project that it lacks, with empty values; rows it has keep their values. Throws vb::VbError:
// a row the table refuses (a constraint of its own) as DuplicateKey or 3314, a failed commit
// with its reason.
void AddMissingTemplateRows(db::Database& database, const std::string& templatePath);

// Table Variable and table Convert are read once per opening of the program database; call this
// after changing either of them while the program runs (OpenProgramDatabases and ResetGlobals
// call it).
void ForgetProgramLookups();

// 1.0 in English mode; in metric mode Convert.Factor of the English unit (1.0 when unknown).
double GetConversionFactor(const Variant& units);

// The pattern a variable's value `shown` (in the unit system in force, a number or a text that
// reads as one) is shown with: its Format, with the decimals a metric conversion takes away
// given back as far as the value needs them (ConvertedPattern). "" for a variable without a row
// or without a Format. Every display of a variable's value formats with it.
std::string DisplayPattern(const std::string& name, const Variant& shown);
// The text a number held in English units under `name` is shown with, as GetProjectValueText
// shows a stored one; "" without a Variable row or for a number that is not finite.
std::string FormatProjectNumber(const std::string& name, double english);

// The most characters a box takes: a box answers each key at once up to this length, where a
// text of a million characters would hold the window for seconds per key.
inline constexpr int kLongestBoxText = 65536;

// True for a text variable (Format "@": a name, a description, a material), whose value is the
// text as typed and is never read as a number; false for any other name or one without a row.
bool IsTextVariable(const std::string& name);

// Text to show in a field: number converted and formatted with the variable's pattern, text as
// stored, "" for an empty value or a missing row. A text variable (Format "@") shows the text as
// typed, even one that reads as a number.
std::string GetProjectValueText(const std::string& name, const Variant& dim1, const Variant& dim2);
// The same for a cell of a grid column: a figure the program wrote, or one entered in the other
// unit system, shows with one pattern per variable and unit system, as in English units (a metric
// column of moduli "70.400", "64.000", "75.167", not "70.4", "64", "75.167"); a figure typed in
// the units in force shows as GetProjectValueText shows it.
std::string GetProjectColumnValueText(const std::string& name, const Variant& dim1,
                                      const Variant& dim2);
// The same for a cell of a cost list (initial, or maintenance and rehabilitation): a quantity in
// its row's unit and a unit cost per that unit, both with the decimals that make their row
// multiply out (CostRowMultiplyingOut), as the page and its report show them.
std::string GetInitialCostValueText(const std::string& name, const Variant& dim1,
                                    const Variant& dim2);
std::string GetRehabCostValueText(const std::string& name, const Variant& dim1,
                                  const Variant& dim2);

// A value's text as GetProjectValueText shows it, or why it cannot be shown: failure names the
// value ("the project has no row for LDLayerThick 3") and is empty when the value was read. An
// empty value is read as "". No project open, no row for the key, a row that cannot be read, no
// Variable row, and a stored number that is no finite number are failures.
struct ValueTextRead {
    std::string text;
    std::string failure;
};
ValueTextRead ReadProjectValueText(const std::string& name, const Variant& dim1,
                                   const Variant& dim2);

// Stores what a user typed (current unit system); "" or Null empties the value; a text that is
// no number, and any text of a text variable, is kept in SValue alone.
void SetProjectValue(const std::string& name, const Variant& dim1, const Variant& dim2,
                     const Variant& value);
// Cost items: metric mode stores value in RValue and value / factor in SValue.
void SetProjectValueFactor(const std::string& name, const Variant& dim1, const Variant& dim2,
                           const Variant& value, double factor);

// English-unit numbers; an empty or text value, or a missing row, reads 0.
double GetProjectRValue(const std::string& name);
double GetProjectRValueAt(const std::string& name, const Variant& dim1, const Variant& dim2);
// RValue as stored (Null for an empty or text value or a missing row).
Variant GetProjectRawRValueAt(const std::string& name, const Variant& dim1, const Variant& dim2);

// True when a stored number is there but is no finite number (+Inf, NaN, text in the number
// column: a damaged or hand-edited file); it shows empty, and reports print it empty.
bool ProjectValueUnreadable(const std::string& name, const Variant& dim1, const Variant& dim2);
// What opening a project tells of its stored values, each value named once with its row
// indexes as messages name it ("TestArr 1 2"), in key order, the values staying as stored:
// unreadable, those that are no finite number (ProjectValueUnreadable); unshowable, the numbers
// their boxes cannot show and take back in either unit system: a text that is empty or reads back
// as no number (the largest double, rounded up past it), a figure of more than 15 whole digits
// (-1e300), a number too small to hold a double's precision (4.9e-324). Values without a
// Variable row are shown by no box and never unshowable. Throws vb::VbError when table Project
// cannot be read.
// tooLong, the texts longer than a box takes (kLongestBoxText characters), which their boxes
// show cut.
struct ValuesToTell {
    std::vector<std::string> unreadable;
    std::vector<std::string> unshowable;
    std::vector<std::string> tooLong;
};
ValuesToTell ProjectValuesToTell();

// Several scalar values read by one statement, each as GetProjectRValue reads it, in the order
// of names.
std::vector<double> GetProjectRValues(const std::vector<std::string>& names);

// Every row of each name (names distinct without case) whose Dim1 is a whole number and whose
// Dim2 matches dim2, read by one statement: per name, Dim1 -> RValue and SValue of the row that
// the one-value calls find at that Dim1. A Dim1 without an entry has no row. nullopt when the
// rows cannot be read.
struct StoredValue {
    Variant rvalue;
    Variant svalue;
};
using ProjectArray = std::unordered_map<int64_t, StoredValue>;
std::optional<std::vector<ProjectArray>> GetProjectArrays(const std::vector<std::string>& names,
                                                          const Variant& dim2);

// Store English-unit numbers (calculation results); a text kept beside the earlier number goes,
// so that the value shows as the number formats. A missing row: nothing; a number that is not
// finite: nothing.
void SetProjectRValue(const std::string& name, double value);
void SetProjectRValueAt(const std::string& name, const Variant& dim1, const Variant& dim2,
                        double value);
// Empties the value, its text too (a result that cannot be computed shows nothing).
void ClearProjectRValueAt(const std::string& name, const Variant& dim1, const Variant& dim2);
// Both columns of a value as stored; nullopt for a missing row.
std::optional<StoredValue> GetProjectStoredValue(const std::string& name, const Variant& dim1,
                                                 const Variant& dim2);
// Writes both columns as given, no conversion: a value put back as it was read, or a number
// beside the text it was shown with. A missing row: nothing.
void SetProjectStoredValue(const std::string& name, const Variant& dim1, const Variant& dim2,
                           const StoredValue& value);
// Both columns = value, no conversion; Null empties the scalar value.
void SetProjectRawValue(const std::string& name, const Variant& value);

}  // namespace kv::store
