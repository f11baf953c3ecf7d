/*
 * Screens cells typed on an alternative's cost pages, keeps those pages bound to the alternative
 * they show, and shifts a list's rows when one is deleted. RefuseCostCell runs before a cell is
 * stored and tells the user why it is refused: a unit of the other system or a numeric unit,
 * non-numeric figures, a year past the analysis period, or a cost on a row without a year.
 * RefuseAnalysisPeriod is the reverse check, a period shorter than a year already entered.
 * CostPage ties its caption and shown values to its Dim2 box; writeCostCell stores a cell, then
 * recomputes that row and the list's totals.
 */
#include "lcca/cost_pages.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <optional>
#include <vector>

#include "lcca/cost_lists.h"
#include "lcca/lcca_texts.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/field_protocol.h"
#include "screens/grid.h"
#include "screens/grid_binding.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::lcca {

using vb::Variant;

namespace {

// Rows of this variable are keyed by Dim1 = row and Dim2 = alternative, as the lookups below use
// it.
constexpr const char* kYearField = "RehabYear";

// A null or empty low is left blank: low Null and high 20 give the range message followed by " and
// 20".
void ShowOutOfRange(const Variant& low, double high) {
    const std::string lowText = low.isNull() || low.isEmpty() ? "" : vb::CStr(low);
    sys::MsgBox(std::string(screens::kMsgOutOfRange) + lowText + " and " + vb::CStr(high));
}

// A unit name that is a number is refused with the list message; a unit of the other unit
// system (whose quantity the row would read in the wrong unit at the next switch) with the
// message that names its system.
bool RefuseUnitName(const std::string& typed) {
    // An empty unit always passes, so the cell can be cleared.
    if (typed.empty()) return false;
    if (UnitOfOtherSystem(typed)) {
        const char* pattern = store::MetricFlag != 0 ? kMsgEnglishUnit : kMsgMetricUnit;
        sys::MsgBox(QString::fromUtf8(pattern).arg(QString::fromStdString(typed)).toStdString(),
                    sys::Buttons::OK, sys::Icon::None, screens::kTitleList);
        return true;
    }
    // Only a numeric text is refused here: "12" is refused, while a name off the list such as
    // "each" passes.
    if (!vb::ParseNumber(typed)) return false;
    sys::MsgBox(screens::kMsgSelectFromList, sys::Buttons::OK, sys::Icon::None,
                screens::kTitleList);
    return true;
}

}  // namespace

// True means refused and already told; false lets the value be stored. Fields other than the unit,
// quantity, unit cost and, in the rehabilitation list, year always pass.
bool RefuseCostCell(CostPage& page, const CostListNames& list, long row, const QString& field,
                    const QString& text) {
    const std::string name = field.toStdString();
    const std::string typed = text.trimmed().toStdString();
    if (name == list.unit) return RefuseUnitName(typed);
    const bool quantity = name == list.quantity;
    const bool year = list.rehabilitation && name == kYearField;
    if (!quantity && !year && name != list.unitCost) return false;
    // A quantity may also be a name from the default-quantity list instead of a number.
    if (!typed.empty() && !vb::ParseNumber(typed) &&
        !(quantity && DefaultQuantityItem(list.quantityList, typed))) {
        sys::MsgBox(screens::kMsgNotNumeric, sys::Buttons::OK, sys::Icon::None,
                    screens::kTitleNotNumeric);
        return true;
    }
    // Row 1 of the rehabilitation list is the annual maintenance: it has no year.
    if (!list.rehabilitation || row < 2) return false;
    const int alt = page.alternative();
    const Variant r(row), d(alt);
    Variant high, low;
    screens::GetVariableRange(kYearField, high, low);
    const double period = store::GetProjectRValue(alt == 1 ? "AnalysisPeriodA" : "AnalysisPeriodB");
    // Without a period the year keeps its variable's range alone.
    const double last = period > 0 ? period : high.toDoubleOr(period);
    bool refused = false;
    // Clearing a year is refused while the row still holds a quantity or unit cost.
    if (year && typed.empty()) {
        refused = !store::GetProjectValueText(list.quantity, r, d).empty() ||
                  !store::GetProjectValueText(list.unitCost, r, d).empty();
    } else if (year) {
        // Only a numeric year reaches this line, since any other text was refused above; with
        // period 20, year 25 is refused.
        refused = *vb::ParseNumber(typed) > last;
    } else if (!typed.empty() && store::GetProjectValueText(kYearField, r, d).empty()) {
        // The typed cost is in range; what the row lacks is its year.
        sys::MsgBox(kMsgYearFirst);
        return true;
    }
    if (refused) ShowOutOfRange(low, last);
    return refused;
}

bool RefuseAnalysisPeriod(int alternative, const QString& text) {
    const std::optional<double> period = vb::ParseNumber(text.trimmed().toStdString());
    if (!period) return false;
    // Row 1 is the annual maintenance: it spans whatever period there is.
    double latest = 0;
    // latest is the largest year of rows 2..35, 0 when none is stored, so then any period passes.
    for (long row = 2; row <= kCostRows; ++row) {
        latest = std::max(
            latest, store::GetProjectRValueAt(kYearField, Variant(row), Variant(alternative)));
    }
    // Period 15 against a year 20 is refused; the message names 20 and the period's own high
    // limit.
    if (*period >= latest) return false;
    Variant high, low;
    screens::GetVariableRange(alternative == 1 ? "AnalysisPeriodA" : "AnalysisPeriodB", high, low);
    ShowOutOfRange(Variant(latest), high.toDoubleOr(latest));
    return true;
}

CostPage::CostPage(const QString& windowName, const char* captionPattern)
    : ScreenForm(windowName), captionPattern_(QString::fromUtf8(captionPattern)) {
    dim2_ = addDim2();
    // The status display File > Print reads; a cost page never writes it.
    addStatusLabel("SolveFor")->hide();
    // The caption and the values shown always belong to the alternative in Dim2, whoever
    // writes it.
    connect(dim2_, &QLineEdit::textChanged, this, [this] {
        updateCaption();
        // Before the page is loaded nothing is shown yet, so only the caption follows.
        if (isLoaded()) vb::SkipFailure("cost page: show", [&] { showAlternative(); });
    });
    updateCaption();
}

int CostPage::alternative() const {
    // Any text but "1", the empty one included, reads as alternative 2.
    return dim2_->text().trimmed() == "1" ? 1 : 2;
}

void CostPage::setAlternative(int alternative) {
    const QString text = alternative == 1 ? "1" : "2";
    if (dim2_->text() != text) dim2_->setText(text);
}

void CostPage::updateCaption() {
    setWindowTitle(captionPattern_.arg(alternative() == 1 ? "A" : "B"));
}

// The option oLcA1 on the project window picks alternative 1; with no such window or button the
// result is 2.
int CostPage::ProjectWindowAlternative() {
    screens::Form* tab = screens::WindowRegistry::instance().find("TabForm");
    auto* option = tab ? qobject_cast<QAbstractButton*>(tab->controlByName("oLcA1")) : nullptr;
    return option && option->isChecked() ? 1 : 2;
}

void CostPage::showAlternative() {
    screens::RefreshScreenFields(*this);
}

void CostPage::applyUnits() {
    showAlternative();
}

void CostPage::refillUnitLists(int column, const char* quantityField, const char* unitField) {
    // -1 for metric, 0 for English; listsMetric_ records the system the lists were last filled in,
    // so they are refilled only after a unit switch.
    const int metric = store::MetricFlag != 0 ? -1 : 0;
    if (metric == listsMetric_) return;
    listsMetric_ = metric;
    vb::SkipFailure("cost page: unit lists",
                    [&] { screens::FillGridValueListByUnits(*this, column, quantityField); });
    vb::SkipFailure("cost page: unit lists",
                    [&] { screens::FillGridValueListByUnits(*this, column + 1, unitField); });
}

void CostPage::writeCostCell(const CostListNames& list, long row, int column, int quantityColumn,
                             QuantityLoader load, const vb::Variant& value) {
    const int alt = alternative();
    const std::string field = grid_->dataField(column).toStdString();
    bool stored = false;
    // A value that was not stored skips the recomputation below, so the results stay consistent
    // with the stored cells.
    if (column == quantityColumn) {
        stored = load(*this, static_cast<int16_t>(row), list.quantity, list.unit, value);
    } else if (field == list.unit) {
        stored = StoreCostUnit(list, *this, row, value);
    } else {
        stored = screens::StoreOrTell(
            field, [&] { screens::WriteGridCell(*this, row, field, value.toString()); });
    }
    if (!stored) return;
    screens::RecalculateOrTell(ListCaption(list, alt), [&] {
        RecalcCostRow(list, static_cast<int>(row), alt);
        RecalcCostTotals(list, alt);
    });
}

void CostPage::setColumnWidthsTwips(std::initializer_list<int> widths) {
    int column = 0;
    int total = 0;
    const QFontMetrics fm = grid_->horizontalHeader()->fontMetrics();
    for (int w : widths) {
        // Never narrower than the heading.
        const int heading = fm.horizontalAdvance(grid_->column(column).caption) + 16;
        const int width = std::max(twipsToPixels(w), heading);
        grid_->setColumnWidth(column, width);
        total += width;
        ++column;
    }
    // Every column shows without scrolling sideways.
    const int scrollBar = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Column widths plus the row header, a vertical scroll bar, both frame edges and 4 pixels of
    // margin.
    grid_->setMinimumWidth(total + grid_->verticalHeader()->sizeHint().width() + scrollBar +
                           2 * grid_->frameWidth() + 4);
}

void CostPage::formLoad() {
    if (grid_) screens::HighlightCurrentRow(*grid_);
    // A cost row is typed across: Tab and Enter pass the computed columns by.
    if (grid_) grid_->setProperty("kvPassesLockedColumns", true);
    ScreenForm::formLoad();
    // The grid's frame and the window's margins around the grid's own width.
    sizeToContents(grid_ ? QSize(grid_->minimumWidth() + 44, 0) : QSize());
}

// Each column variable of the screen (Field rows of Class 'C') shifts up one row from the deleted
// one. Rows are walked upward so that row r reads row r+1 before that row is overwritten. Deleting
// row 3 copies 4 into 3, and so on up to 35; row 35 reads a row 36 that does not exist, so the
// subqueries give null and row 35 is emptied.
void DeleteCostRow(const QString& screenName, long row, int alternative) {
    if (!store::ProjectDatabase || !store::ProgramDatabase) return;
    std::vector<std::string> names;
    {
        // The names are read, and their recordset closed, before the transaction begins.
        auto rs = store::ProgramDatabase->OpenRecordset(
            "SELECT Name FROM Field WHERE Screen = ? AND Class = 'C' ORDER BY Seq",
            db::RecordsetType::Snapshot, {Variant(screenName.toStdString())});
        for (; !rs->Eof(); rs->MoveNext()) names.push_back(rs->Field("Name").toString());
    }
    db::Database& work = *store::ProjectDatabase;
    // All rows move or none: any failure rolls the whole shift back and is thrown on.
    work.BeginTrans();
    try {
        for (const std::string& name : names) {
            for (long r = row; r <= kCostRows; ++r) {
                work.Execute(
                    "UPDATE Project SET "
                    "RValue = (SELECT b.RValue FROM Project b WHERE b.Name = ? AND b.Dim2 = ? "
                    "AND b.Dim1 = ?), "
                    "SValue = (SELECT b.SValue FROM Project b WHERE b.Name = ? AND b.Dim2 = ? "
                    "AND b.Dim1 = ?) WHERE Name = ? AND Dim2 = ? AND Dim1 = ?",
                    {Variant(name), Variant(alternative), Variant(r + 1), Variant(name),
                     Variant(alternative), Variant(r + 1), Variant(name), Variant(alternative),
                     Variant(r)});
            }
        }
        work.CommitTrans();
    } catch (...) {
        work.Rollback();
        throw;
    }
}

}  // namespace kv::lcca
