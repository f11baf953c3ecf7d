#pragma once
// Grid binding: each cell of a grid screen is one array project value (the column's variable,
// Dim1 = the row's bookmark, Dim2 = the screen's hidden Dim2, Null when empty). The operations
// answer the grid's requests from the project store, check edited cells, delete rows and
// recompute the grid's output columns.
#include <QString>
#include <functional>
#include <string>

#include "platform/vb/variant.h"

namespace kv::screens {

class Form;
class Grid;

inline constexpr const char* kMsgDeleteRow = "Do you want to delete this row?";
inline constexpr const char* kTitleDeleteRow = "Delete";
// Property of a bound grid: the index of its column that takes text (-1 for none).
inline constexpr const char* kExemptColumnProperty = "kvExemptColumn";

// The grid control of a screen (its control named "Grid"), or nullptr. The cells' second index
// is FormDim2Key(form) of the field protocol: Null when the hidden Dim2 is empty or missing.
Grid* GridOfForm(Form& form);

// The cell's text as its column shows it (GetProjectColumnValueText): one pattern per column in
// each unit system.
void ReadGridCell(Form& form, long row, const std::string& name, vb::Variant& value);
void ReadInitialQuantityCell(Form& form, long row, const std::string& name, vb::Variant& value);
void ReadRehabQuantityCell(Form& form, long row, const std::string& name, vb::Variant& value);
void WriteGridCell(Form& form, long row, const std::string& name, const std::string& text);
void WriteGridCellConverted(Form& form, long row, const std::string& name, const std::string& text,
                            double factor);

// The screen's FieldChanged := true and ProjectChanged := true / FieldChanged := false.
void MarkFieldChanged(Form& form);
void ClearFieldChanged(Form& form);
void IgnoreGridEvent();

// Numeric check (not for the exempt column; -1 exempts none), then, while FieldChanged is set,
// the range check of the column's variable in the unit system in force (digit grouping read
// whole). Either failure shows its message and sets cancel.
void ValidateGridCell(Form& form, int column, QString& text, bool& cancel, int exemptColumn);
// The range check alone.
void ValidateGridCellRange(Form& form, int column, QString& text, bool& cancel);

// Deletes grid row `row` at second index dim2 (Null or a number): asks first when ask is true
// (No sets cancel and changes nothing); then every grid column of the screen loses the row's
// value and the rows below move up by one together, whatever they hold. Rows of other second
// indexes are not touched.
void DeleteGridRow(Form& form, long row, const vb::Variant& dim2, bool& cancel, bool ask);

// Moves one variable's filled values up over its empty rows (a row whose text is "" and whose
// number is 0 counts as empty), keeping their order; the rows after the last one moved become
// empty. With dim2 Null only the rows whose Dim2 is Null are compacted. Errors are ignored.
void OpenProjectArrayRecords(const std::string& name, const vb::Variant& dim2);

// The grid's request for the row `offset` rows from `start` (Null start: from the first row, or
// the last for a negative offset): newBookmark := that row, Null outside 1..rowCount;
// position := newBookmark as a number (0 when Null).
void OnGridEvent(Form& form, const vb::Variant& start, long offset, vb::Variant& newBookmark,
                 long& position);
// The same arithmetic over a known row count.
vb::Variant RelativeBookmark(const vb::Variant& start, long offset, long rowCount);

// Recomputes every output column of the screen for the rows that already hold an output.
void RecalcGridScreenOutputs(Form& form);

// Binds the grid's events as a grid screen does by default:
// focus -> FindControlIndex("Grid") (FindControlIndex2 when useHelpIndex), cell read -> the
// given reader (ReadGridCell by default), cell write -> WriteGridCell and RecalcOutputFields of
// the row (when recalcAfterWrite), row delete -> DeleteGridRow asking first, relative bookmark
// -> OnGridEvent, before column update -> ValidateGridCell with the exempt column
// (ValidateGridCellRange when rangeOnly), after update -> MarkFieldChanged, edit start ->
// ClearFieldChanged, key down -> Enter moves to the next cell, F4 ignored, column enter ->
// SolveForField := the column's data field. A screen adds its own handling by wrapping them.
struct GridBindingOptions {
    int exemptColumn = -1;
    bool rangeOnly = false;
    bool recalcAfterWrite = true;
    bool useHelpIndex = false;
    std::function<void(Form&, long, const std::string&, vb::Variant&)> reader = &ReadGridCell;
};
void BindGridEvents(Form& form, Grid& grid, const GridBindingOptions& options = {});

}  // namespace kv::screens
