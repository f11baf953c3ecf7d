/*
 * A help window for one layer coefficient cell of a grid screen. It shows a chart, the variable's
 * help text from the program database, and a single box with the cell's value. ShowLayerCoefHelp
 * fills it from the calling screen's selected field and records the caller's window name, row and
 * column in hidden boxes, then runs formActivate so the box takes the handed-over value. Typed
 * text is not stored by the box: takeTypedEntry or formUnload hands it to the caller's cell entry,
 * and a refused entry cancels the close. After a successful close, focus returns to the caller's
 * grid at the same cell and the hand-back rule runs.
 */
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/values.h"
#include "design/calculator_texts.h"
#include "design/help_calculators.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/skip_failure.h"
#include "screens/coefficient_chart.h"
#include "screens/field_protocol.h"
#include "screens/grid.h"
#include "screens/help_state.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::design {

namespace {

// A null field reads as an empty string, so a record with no Desc or HelpHead leaves its label
// blank.
std::string Str(const vb::Variant& v) {
    return v.isNull() ? std::string() : v.toString();
}

QChartView* MakeChart(QWidget* parent) {
    return screens::MakeLayerCoefficientChart(parent);
}

}  // namespace

LayerCoefChart::LayerCoefChart() : Form(kLayerCoefWindow) {
    setWindowTitle(kLayerCoefCaption);
    chart_ = MakeChart(this);
    addControl(chart_, "Chart1");
    auto* head = new QLabel("Help Item", this);
    addControl(head, "HelpHead");
    auto* label = new QLabel(this);
    addControl(label, "Label");
    auto* helpText = new QLabel(this);
    helpText->setWordWrap(true);
    addControl(helpText, "HelpText");
    textBox_ = new QLineEdit(this);
    textBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addControl(textBox_, "TextBox");
    // box_ wraps textBox_ for the hand-over and hand-back steps used by formActivate,
    // controlLostFocus, takeTypedEntry and formUnload, so it can only be built once textBox_
    // exists.
    box_.emplace(*this, textBox_);
    QPushButton* ok = screens::AddCloseCommand(*this, "Command1");
    setClosesOnEscape(true);
    // Enter closes as OK does (one box).
    screens::SetEnterPresses(*this, ok);
    // FormName, Dim1 and Column are set by ShowLayerCoefHelp and read back on hand-back to address
    // the caller's cell; SolveForField names the variable whose help is shown.
    for (const char* name : {"FormName", "SolveForField", "FieldChanged", "Dim1", "Column"})
        addHiddenText(name);

    auto* value = new QHBoxLayout;
    value->addWidget(label, 1);
    value->addWidget(textBox_);
    value->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addWidget(chart_, 1);
    layout->addWidget(helpText);
    layout->addLayout(value);
}

QLabel* LayerCoefChart::label(const QString& name) const {
    return qobject_cast<QLabel*>(controlByName(name));
}

// The order matters: the hidden boxes and solve-for field are set before the query, and
// formActivate runs last so that the text handed over is the stored value just placed in the box.
// An unknown variable gives a message box; a variable without help text gets a note in HelpText.
// Either way it returns before the value is loaded.
void ShowLayerCoefHelp(screens::Form& caller, LayerCoefChart& help, long row, int column) {
    const QString name = caller.solveForField();
    help.setSolveForField(name);
    help.hiddenText("FormName")->setText(caller.windowName());
    help.hiddenText("Dim1")->setText(QString::number(row));
    help.hiddenText("Column")->setText(QString::number(column));
    auto rs = store::ProgramDatabase->OpenRecordset(
        "SELECT \"Desc\", HelpText, HelpHead FROM Variable WHERE Name = ?",
        db::RecordsetType::Snapshot, {vb::Variant(name.toStdString())});
    if (rs->Eof()) {
        sys::MsgBox("Variable not found: " + name.toStdString());
        return;
    }
    if (rs->Field("HelpText").isNull()) {
        help.label("HelpText")->setText("No help available for: " + name);
        return;
    }
    help.label("HelpText")->setText(QString::fromStdString(Str(rs->Field("HelpText"))));
    help.label("Label")->setText(QString::fromStdString(Str(rs->Field("Desc"))));
    help.label("HelpHead")
        ->setText("Help Screen for the " + QString::fromStdString(Str(rs->Field("HelpHead"))));
    // The raw stored value decides emptiness, so a row with no value shows an empty box rather
    // than a formatted text.
    const vb::Variant stored =
        store::GetProjectRawRValueAt(name.toStdString(), vb::Variant(row), vb::Null);
    help.textBox()->setText(stored.isNull() ? QString()
                                            : QString::fromStdString(store::GetProjectValueText(
                                                  name.toStdString(), vb::Variant(row), vb::Null)));
    // The hand-over happens after the window became active: the saved text is the one handed.
    help.formActivate();
}

void LayerCoefChart::formLoad() {
    setSizeTwips(6435, 6120);
    screens::FitWindowToContents(*this);
}

void LayerCoefChart::formActivate() {
    // Each activation resets FieldChanged, so only edits made since then count as changes.
    setFieldChanged(false);
    box_->takeHandedOver();
    // The cursor goes into the box, not the chart, so that typing after F1 lands there.
    queueFocus(textBox_);
}

void LayerCoefChart::controlChanged(QWidget* control) {
    if (control == textBox_) setFieldChanged(true);
}

void LayerCoefChart::controlGotFocus(QWidget* control) {
    if (control == textBox_) box_->emptyZeroForTyping();
}

void LayerCoefChart::formKeyPress(int& keyAscii) {
    screens::EnterKeyOfWindow(*this, keyAscii);
}

void LayerCoefChart::controlLostFocus(QWidget* control) {
    // The box stores nothing itself: its text goes to the cell's own entry when the window
    // closes.
    if (control == textBox_) box_->left(solveForField().toStdString());
}

// Uses the same cell entry as formUnload, reading the caller and cell from the hidden boxes at the
// moment it is called.
void LayerCoefChart::takeTypedEntry() {
    box_->handBack(solveForField().toStdString(), [this](const QString& text) {
        screens::EnterIntoCell(hiddenText("FormName")->text(), hiddenText("Dim1")->text().toLong(),
                               hiddenText("Column")->text().toInt(), text);
    });
}

void LayerCoefChart::formUnload(bool& cancel) {
    const std::string name = solveForField().toStdString();
    const QString caller = hiddenText("FormName")->text();
    const long row = hiddenText("Dim1")->text().toLong();
    const int column = hiddenText("Column")->text().toInt();
    // Untouched, the cell is left as it is; otherwise the coefficient goes into the cell as
    // typed there, whose own entry checks, tells, stores and recalculates the row. A refused
    // entry keeps the window open, its box back at the accepted value.
    if (!box_->handBack(name, [&](const QString& text) {
            screens::EnterIntoCell(caller, row, column, text);
        })) {
        cancel = true;
        return;
    }
    // The caller is found by name; when it is no longer open, the focus step is skipped, but the
    // hand-back rule still runs.
    if (screens::Form* layDet = screens::WindowRegistry::instance().find(caller)) {
        vb::SkipFailure("layer coefficient chart: focus", [&] {
            auto* grid = qobject_cast<screens::Grid*>(layDet->controlByName("Grid"));
            if (!grid) return;
            layDet->setFocusTo(grid);
            // A row of 0 or less selects row 1. For example, an unparsable Dim1 reads as 0 through
            // toLong and lands on the first row.
            grid->setCurrentCell(row > 0 ? row : 1, column);
        });
    }
    screens::RecalculateOrTell(caller.toStdString(), [&] {
        ApplyHandBackRule(kLayerCoefWindow, caller.toStdString(), name, false);
    });
}

}  // namespace kv::design
