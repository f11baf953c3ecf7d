/*
 * Connects a screen's data grid to the project store. Each grid event is bound to a function here
 * that reads or writes one variable's cell at the form's second index, checks an entry, deletes a
 * row or answers a bookmark request. Cells are Project rows keyed by Name, Dim1 (the grid row) and
 * Dim2, and a grid's columns are the screen's class 'C' fields that name a variable.
 * BindGridEvents captures plain pointers to the form and grid, so both must outlive the bound
 * handlers.
 */
#include "screens/grid_binding.h"

#include <QLineEdit>
#include <cmath>
#include <limits>
#include <vector>

#include "calc/dispatch.h"
#include "common/values.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/entry_range.h"
#include "screens/field_protocol.h"
#include "screens/form.h"
#include "screens/grid.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::screens {

namespace {

using vb::Variant;

// The entry's value for the range check: the leading number once the digit grouping is removed.
double EntryValue(const std::string& text) {
    // ValNoCommas drops the digit grouping and reads the leading number, so "1,500 ft" is checked
    // as 1500. Only VbError is caught here; any other exception reaches the caller.
    try {
        return common::ValNoCommas(text);
    } catch (const vb::VbError&) {
        // Beyond a double's range: above every bound.
        return text.find('-') == 0 ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
    }
}

// Raises VB error 91 when no project is open, so callers meet a failure they can catch or skip
// rather than a null dereference.
db::Database& WorkDb() {
    if (!store::ProjectDatabase)
        throw vb::VbError(91, "Object variable or With block variable not set");
    return *store::ProjectDatabase;
}

// Grid columns of a screen in their Seq order.
std::vector<std::string> GridColumnNames(const QString& screenName) {
    std::vector<std::string> names;
    // The join keeps only fields that name a variable. Rows whose name is Null or empty are
    // dropped.
    auto rs = store::ProgramDatabase->OpenRecordset(
        "SELECT Field.Name FROM Field INNER JOIN Variable ON Field.Name = Variable.Name "
        "WHERE Field.Screen = ? AND Field.Class = 'C' ORDER BY Field.Seq, Field.FieldOrder",
        db::RecordsetType::Snapshot, {Variant(screenName.toStdString())});
    for (; !rs->Eof(); rs->MoveNext()) {
        const Variant n = rs->Field("Name");
        if (n.isText() && !n.text().empty()) names.push_back(n.text());
    }
    return names;
}

// Dim1 values of one variable's rows at the second index, ascending.
std::vector<long> RowNumbers(db::Database& work, const std::string& name, const Variant& dim2,
                             long from) {
    std::vector<long> rows;
    // "Dim2 IS ?" also matches a Null Dim2 against a Null key, so a form without a second index
    // still finds its rows, where "=" would match none.
    auto rs = work.OpenRecordset(
        "SELECT Dim1 FROM Project WHERE Name = ? AND Dim2 IS ? AND Dim1 >= ? ORDER BY Dim1",
        db::RecordsetType::Snapshot, {Variant(name), dim2, Variant(from)});
    for (; !rs->Eof(); rs->MoveNext()) {
        const Variant d = rs->Field("Dim1");
        // Rows with a Null Dim1 are skipped, and the others are truncated to whole numbers.
        if (!d.isNull()) rows.push_back(static_cast<long>(d.toDoubleOr(0)));
    }
    return rows;
}

// Every row of the variable from `row` on takes the values of the row below it; the last row
// is emptied.
void ShiftRowsUp(db::Database& work, const std::string& name, const Variant& dim2, long row) {
    // Rows go in ascending order, so each row reads its neighbour d+1 before that row is
    // overwritten. With rows 3, 4 and 5 and row 3 deleted, 3 takes 4, 4 takes 5, and 5 reads the
    // missing row 6 and gets Null. A gap also yields Null: if only rows 3 and 5 exist, row 3 takes
    // the absent row 4.
    for (long d : RowNumbers(work, name, dim2, row)) {
        work.Execute(
            "UPDATE Project SET "
            "RValue = (SELECT b.RValue FROM Project b WHERE b.Name = ? AND b.Dim2 IS ? AND b.Dim1 "
            "= ?), "
            "SValue = (SELECT b.SValue FROM Project b WHERE b.Name = ? AND b.Dim2 IS ? AND b.Dim1 "
            "= ?) "
            "WHERE Name = ? AND Dim2 IS ? AND Dim1 = ?",
            {Variant(name), dim2, Variant(d + 1), Variant(name), dim2, Variant(d + 1),
             Variant(name), dim2, Variant(d)});
    }
}

}  // namespace

Grid* GridOfForm(Form& form) {
    // Null when the form has no control named "Grid" or that control is no Grid.
    return dynamic_cast<Grid*>(form.controlByName("Grid"));
}

void ReadGridCell(Form& form, long row, const std::string& name, Variant& value) {
    value = Variant(store::GetProjectColumnValueText(name, Variant(row), FormDim2Key(form)));
}

void ReadInitialQuantityCell(Form& form, long row, const std::string& name, Variant& value) {
    value = Variant(store::GetInitialCostValueText(name, Variant(row), FormDim2Key(form)));
}

void ReadRehabQuantityCell(Form& form, long row, const std::string& name, Variant& value) {
    value = Variant(store::GetRehabCostValueText(name, Variant(row), FormDim2Key(form)));
}

void WriteGridCell(Form& form, long row, const std::string& name, const std::string& text) {
    store::BeginEntry();
    store::SetProjectValue(name, Variant(row), FormDim2Key(form), Variant(text));
}

void WriteGridCellConverted(Form& form, long row, const std::string& name, const std::string& text,
                            double factor) {
    store::BeginEntry();
    store::SetProjectValueFactor(name, Variant(row), FormDim2Key(form), Variant(text), factor);
}

void MarkFieldChanged(Form& form) {
    // A failure to set the form's flag is reported and skipped, but ProjectChanged is still set.
    vb::SkipFailure("grid: mark field changed", [&] { form.setFieldChanged(true); });
    store::ProjectChanged = true;
}

void ClearFieldChanged(Form& form) {
    vb::SkipFailure("grid: clear field changed", [&] { form.setFieldChanged(false); });
}

void IgnoreGridEvent() {}

void ValidateGridCell(Form& form, int column, QString& text, bool& cancel, int exemptColumn) {
    const std::string t = text.toStdString();
    // An empty text passes, so a cell may be cleared, and the exempt column takes any text. A
    // refusal sets cancel, so the grid shows the old value again.
    if (!t.empty() && !vb::ParseNumber(t) && column != exemptColumn) {
        sys::MsgBox(kMsgNotNumeric, sys::Buttons::OK, sys::Icon::None, kTitleNotNumeric);
        cancel = true;
        return;
    }
    ValidateGridCellRange(form, column, text, cancel);
}

void ValidateGridCellRange(Form& form, int column, QString& text, bool& cancel) {
    // The check runs only after a change: AfterUpdate sets the flag, EditStart clears it, and
    // clearing it here keeps a second commit of the same edit from checking again.
    if (!form.fieldChanged()) return;
    form.setFieldChanged(false);
    Grid* grid = GridOfForm(form);
    const std::string name = grid ? grid->dataField(column).toStdString() : std::string();
    // Without its range the entry cannot be checked: the user is told and the cell keeps its
    // value.
    Variant high, low;
    if (!StoreOrTell(name, [&] { GetVariableRange(name, high, low); })) {
        cancel = true;
        return;
    }
    const std::string t = text.toStdString();
    // An empty entry passes, but only after its range could be read.
    if (t.empty()) return;
    if (const std::string refusal = RangeRefusal(name, EntryValue(t), low, high);
        !refusal.empty()) {
        sys::MsgBox(refusal);
        cancel = true;
    }
}

void DeleteGridRow(Form& form, long row, const Variant& dim2, bool& cancel, bool ask) {
    // With ask false the rows shift without any confirmation.
    if (ask) {
        const sys::Answer a =
            sys::MsgBox(kMsgDeleteRow, sys::Buttons::YesNo, sys::Icon::None, kTitleDeleteRow);
        if (a != sys::Answer::Yes) {
            cancel = true;
            return;
        }
    }
    cancel = false;
    Variant d = dim2;
    // A numeric or text key is made a whole number through CInt. Empty becomes Null, so "Dim2 IS"
    // matches rows without a second index.
    if (!d.isNull() && !d.isEmpty()) d = Variant(static_cast<long>(vb::CInt(d)));
    if (d.isEmpty()) d = vb::Null;
    const std::vector<std::string> names = GridColumnNames(form.screenName());
    db::Database& work = WorkDb();
    // One transaction covers every column, so either all of them shift or none does. A failure
    // rolls back and is rethrown to the caller.
    work.BeginTrans();
    try {
        for (const std::string& name : names) ShiftRowsUp(work, name, d, row);
        work.CommitTrans();
    } catch (...) {
        work.Rollback();
        throw;
    }
}

// Packs the variable's filled rows to the top. With rows 1 to 4 filled only at 2 and 4, rows 1 and
// 2 take those values and rows 3 and 4 become Null.
void OpenProjectArrayRecords(const std::string& name, const Variant& dim2) {
    if (name.empty()) return;
    try {
        db::Database& work = WorkDb();
        struct Values {
            Variant r, s;
        };
        std::vector<Values> filled;
        {
            auto rs = work.OpenRecordset(
                "SELECT RValue, SValue FROM Project WHERE Name = ? AND Dim2 IS ? AND "
                "(RValue IS NOT NULL OR SValue IS NOT NULL) ORDER BY Dim1",
                db::RecordsetType::Snapshot, {Variant(name), dim2});
            for (; !rs->Eof(); rs->MoveNext()) {
                Values v{rs->Field("RValue"), rs->Field("SValue")};
                const std::string s = v.s.isText() ? v.s.text() : std::string();
                const double r = v.r.toDoubleOr(0);
                // A row counts as empty when its text is empty and its number is 0 or unreadable,
                // so a stored 0 with no text is dropped too.
                if (s.empty() && r == 0) continue;  // an empty row
                filled.push_back(v);
            }
        }
        // The lowest long as the start takes every row of the variable.
        const std::vector<long> rows =
            RowNumbers(work, name, dim2, std::numeric_limits<long>::min());
        for (size_t k = 0; k < rows.size(); ++k) {
            const Variant r = k < filled.size() ? filled[k].r : vb::Null;
            const Variant s = k < filled.size() ? filled[k].s : vb::Null;
            // A failing row is reported and skipped while the others are still written. Any other
            // failure is reported once and never leaves the function.
            vb::SkipFailure("grid: pack array row", [&] {
                work.Execute(
                    "UPDATE Project SET RValue = ?, SValue = ? WHERE Name = ? AND Dim2 IS ? AND "
                    "Dim1 = ?",
                    {r, s, Variant(name), dim2, Variant(rows[k])});
            });
        }
    } catch (...) {
        vb::ReportSkippedFailure("grid: pack array", std::current_exception());
    }
}

Variant RelativeBookmark(const Variant& start, long offset, long rowCount) {
    long target = 0;
    // A Null start gives row 1 for any offset of 0 or more, or the last row for any negative one,
    // whatever the offset's size. From start 3.7 with offset -2, floor gives 3 and the target is
    // 1. With 6 rows, start 4 and offset 5 give 9, which returns Null, and with 0 rows every
    // request returns Null.
    if (start.isNull() || start.isEmpty()) {
        target = offset >= 0 ? 1 : rowCount;
    } else {
        target = static_cast<long>(std::floor(start.toDoubleOr(0))) + offset;
    }
    if (target < 1 || target > rowCount) return vb::Null;
    return Variant(target);
}

void OnGridEvent(Form& form, const Variant& start, long offset, Variant& newBookmark,
                 long& position) {
    Grid* grid = GridOfForm(form);
    newBookmark = RelativeBookmark(start, offset, grid ? grid->approxCount() : 0);
    // A bookmark is its row number, so the position equals it, or 0 when there is none.
    position = newBookmark.isNull() ? 0 : static_cast<long>(newBookmark.toDoubleOr(0));
}

void RecalcGridScreenOutputs(Form& form) {
    struct Output {
        std::string name, equation;
    };
    std::vector<Output> outputs;
    {
        auto rs = store::ProgramDatabase->OpenRecordset(
            "SELECT Name, Class, Equation FROM Field WHERE Screen = ? AND Type = 'o' "
            "ORDER BY FieldOrder",
            db::RecordsetType::Snapshot, {Variant(form.screenName().toStdString())});
        for (; !rs->Eof(); rs->MoveNext()) {
            const Variant cls = rs->Field("Class");
            // Class is compared without regard to case, and output fields of other classes are
            // passed by.
            if (!cls.isText() || !vb::EqualsNoCase(cls.text(), "C")) continue;
            const Variant eq = rs->Field("Equation");
            outputs.push_back({rs->Field("Name").toString(), eq.isText() ? eq.text() : ""});
        }
    }
    if (outputs.empty()) return;
    const Variant d = FormDim2Key(form);
    db::Database& work = WorkDb();
    for (const Output& o : outputs) {
        std::vector<Variant> rows;
        {
            // Only rows holding a number are recalculated for each output, in Dim1 order.
            auto rs = work.OpenRecordset(
                "SELECT Dim1 FROM Project WHERE Name = ? AND Dim2 IS ? AND RValue IS NOT NULL "
                "ORDER BY Dim1",
                db::RecordsetType::Snapshot, {Variant(o.name), d});
            for (; !rs->Eof(); rs->MoveNext()) {
                const Variant d1 = rs->Field("Dim1");
                if (!d1.isNull()) rows.emplace_back(static_cast<long>(d1.toDoubleOr(0)));
            }
        }
        calc::CalcRowVariables(o.name, rows, d, o.equation);
    }
}

void BindGridEvents(Form& form, Grid& grid, const GridBindingOptions& options) {
    Form* f = &form;
    Grid* g = &grid;
    // The exempt column is also stored on the grid as a property.
    grid.setProperty(kExemptColumnProperty, options.exemptColumn);
    grid.onFocus = [f, g, options] {
        if (options.useHelpIndex) {
            // useHelpIndex chooses which of the two index lookups locates the grid for Help.
            FindControlIndex2("Grid", *f);
        } else {
            FindControlIndex("Grid", *f);
        }
        // The cell with the cursor is the field Help serves, also when the grid takes the focus
        // back from a help, so that the next Help serves that cell and no box of the window.
        if (g->col() >= 0) f->setSolveForField(g->dataField(g->col()));
    };
    // The reader in the options picks the store read, for example ReadGridCell,
    // ReadInitialQuantityCell or ReadRehabQuantityCell.
    grid.onCellRead = [f, g, reader = options.reader](long row, int column, Variant& value) {
        reader(*f, row, g->dataField(column).toStdString(), value);
    };
    grid.onCellWrite = [f, g, options](long row, int column, const Variant& value) {
        // A value that is not text is written in its toString form.
        WriteGridCell(*f, row, g->dataField(column).toStdString(),
                      value.isText() ? value.text() : value.toString());
        // A row left with the results of its old cell is told.
        if (options.recalcAfterWrite) {
            // Recalculates the outputs of the written row only. RecalculateOrTell tells the user
            // of a failure under the screen's shown name.
            RecalculateOrTell(ShownName(*f),
                              [&] { RecalcOutputFields(*f, "", static_cast<int16_t>(row)); });
        }
    };
    grid.onRowDelete = [f](long row, bool& cancel) {
        // Passing true makes the user confirm the deletion, and answering No cancels it.
        DeleteGridRow(*f, row, FormDim2Key(*f), cancel, true);
    };
    grid.onRelativeBookmark = [f](const Variant& start, long offset, Variant& result,
                                  long& position) {
        OnGridEvent(*f, start, offset, result, position);
    };
    grid.onBeforeColumnUpdate = [f, options](int column, const Variant&, QString& text,
                                             bool& cancel) {
        // rangeOnly skips the numeric check and keeps only the range check.
        if (options.rangeOnly) {
            ValidateGridCellRange(*f, column, text, cancel);
        } else {
            ValidateGridCell(*f, column, text, cancel, options.exemptColumn);
        }
    };
    grid.onAfterUpdate = [f] { MarkFieldChanged(*f); };
    grid.onEditStart = [f](int, bool&) { ClearFieldChanged(*f); };
    grid.onKeyDown = [g](int& keyCode, int) {
        // Enter moves to the next cell that takes an entry. Setting the code to 0 swallows it, so
        // the grid does not act on Enter a second time. F4 and every other key pass through
        // unchanged.
        if (keyCode == 13) {
            g->moveToNextCell();
            keyCode = 0;
        } else if (keyCode == 115) {
            IgnoreGridEvent();
        }
    };
    // When no column is current, dataField gives "".
    grid.onColumnEnter = [f, g] { f->setSolveForField(g->dataField(g->col())); };
}

}  // namespace kv::screens
