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
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/coefficient_chart.h"
#include "screens/field_protocol.h"
#include "screens/grid.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::design {

namespace {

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
    QPushButton* ok = screens::AddCloseCommand(*this, "Command1");
    setClosesOnEscape(true);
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
    const vb::Variant stored =
        store::GetProjectRawRValueAt(name.toStdString(), vb::Variant(row), vb::Null);
    help.textBox()->setText(QString::fromStdString(
        vb::Format(stored, store::DisplayPattern(name.toStdString(), stored))));
    // The hand-over happens after the window became active: the saved text is the one handed.
    help.formActivate();
}

void LayerCoefChart::formLoad() {
    setSizeTwips(6435, 6120);
    screens::FitWindowToContents(*this);
}

void LayerCoefChart::formActivate() {
    setFieldChanged(false);
    saved_ = textBox_->text();
}

void LayerCoefChart::controlChanged(QWidget* control) {
    if (control == textBox_) setFieldChanged(true);
}

void LayerCoefChart::controlGotFocus(QWidget* control) {
    if (control != textBox_) return;
    const auto n = vb::ParseNumber(textBox_->text().toStdString());
    if (!n || *n == 0) textBox_->clear();
}

void LayerCoefChart::formKeyPress(int& keyAscii) {
    screens::EnterKeyToTab(*this, keyAscii);
}

void LayerCoefChart::controlLostFocus(QWidget* control) {
    if (control != textBox_) return;
    const std::string name = solveForField().toStdString();
    if (!fieldChanged() || textBox_->text().isEmpty()) {
        vb::SkipFailure("layer coefficient chart: empty the value",
                        [&] { store::SetProjectRawValue(name, vb::Null); });
        return;
    }
    setFieldChanged(false);
    // A text that is no number ("0,44") is refused before the range check would read it with
    // its comma dropped; the row keeps its value.
    if (!vb::ParseNumber(textBox_->text().toStdString())) {
        sys::MsgBox(screens::kMsgNotNumeric, sys::Buttons::OK, sys::Icon::None,
                    screens::kTitleNotNumeric);
        textBox_->clear();
        queueFocus(textBox_);
        return;
    }
    vb::Variant high = vb::Null, low = vb::Null;
    // Without its range the entry cannot be checked: it is not kept, and the user is told.
    if (!screens::StoreOrTell(name, [&] { screens::GetVariableRange(name, high, low); })) {
        textBox_->clear();
        return;
    }
    vb::SkipFailure("layer coefficient chart: show", [&] {
        textBox_->setText(QString::fromStdString(
            vb::Format(vb::Variant(textBox_->text().toStdString()),
                       store::DisplayPattern(name, vb::Variant(textBox_->text().toStdString())))));
    });
    double v = 0;
    vb::SkipFailure("layer coefficient chart: read the entry",
                    [&] { v = common::ValNoCommas(textBox_->text().toStdString()); });
    const double lo = low.isNull() ? 0.0 : low.toDoubleOr(0);
    if (v < lo || (!high.isNull() && v > high.toDoubleOr(0))) {
        sys::MsgBox(std::string(screens::kMsgOutOfRange) + vb::CStr(vb::Variant(lo)) + " and " +
                    (high.isNull() ? std::string() : vb::CStr(high)));
        textBox_->clear();
        queueFocus(textBox_);
    } else if (lo == 0 && !high.isNull() && high.toDoubleOr(0) == 20 && v < 4) {
        sys::MsgBox(screens::kMsgThicknessNote, sys::Buttons::OK, sys::Icon::None,
                    screens::kTitleThicknessNote);
    }
}

void LayerCoefChart::formUnload(bool& cancel) {
    (void)cancel;
    const std::string name = solveForField().toStdString();
    const QString caller = hiddenText("FormName")->text();
    const long row = hiddenText("Dim1")->text().toLong();
    screens::Form* layDet = nullptr;
    if (!textBox_->text().isEmpty()) {
        screens::StoreOrTell(name, [&] {
            const double v = common::ValNoCommas(textBox_->text().toStdString());
            store::SetProjectRValueAt(name, vb::Variant(row), vb::Null, v);
        });
        if (caller == kLayerThicknessWindow) {
            layDet = screens::WindowRegistry::instance().find(caller);
            if (layDet) {
                screens::RecalculateOrTell(caller.toStdString(), [&] {
                    screens::RecalcOutputFields(*layDet, "", static_cast<int16_t>(row));
                });
                vb::SkipFailure("layer coefficient chart: focus", [&] {
                    auto* grid = qobject_cast<screens::Grid*>(layDet->controlByName("Grid"));
                    if (!grid) return;
                    grid->Refresh();
                    layDet->setFocusTo(grid);
                    const int tabs = hiddenText("Column")->text().toInt();
                    for (int i = 0; i < tabs; ++i) layDet->sendTab();
                });
            }
        }
    }
    screens::RecalculateOrTell(caller.toStdString(), [&] {
        ApplyHandBackRule(kLayerCoefWindow, caller.toStdString(), name, textBox_->text() != saved_);
    });
}

}  // namespace kv::design
