#include "evaluation/ac_overlay_coef_chart.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/values.h"
#include "evaluation/evaluation_texts.h"
#include "evaluation/evaluation_widgets.h"
#include "platform/vb/skip_failure.h"
#include "screens/coefficient_chart.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/help_state.h"
#include "screens/told_failures.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::evaluation {

namespace {

// The window's own Field rows and the calling screen's row of the variable handed over.
constexpr const char* kRowsSql =
    "SELECT Field.*, Variable.Dim1, Variable.Dim2 FROM Field INNER JOIN "
    "Variable ON Field.Name = Variable.Name WHERE Screen = ? OR (Variable.Name = ? AND "
    "Screen = ?) ORDER BY Seq, FieldOrder";

}  // namespace

AcOverlayCoefChart::AcOverlayCoefChart() : Form(kAcOverlayCoefWindow) {
    // The unload takes the box as it stands: closing checks and stores nothing before it.
    setProperty("kvUnloadHandsBoxBack", true);
    setScreenName(kAcOverlayCoefScreen);
    setWindowTitle("Help Screen for AC Overlay Layer Coefficient");
    chart_ = screens::MakeLayerCoefficientChart(this);
    addControl(chart_, "Chart1");
    auto* head = new QLabel("Help Item", this);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    addControl(head, "HelpHead");
    auto* label = new QLabel(this);
    addControl(label, "Label");
    auto* helpText = new QLabel(this);
    helpText->setWordWrap(true);
    addControl(helpText, "HelpText");
    textBox_ = new QLineEdit(this);
    textBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    textBox_->setMaximumWidth(textBox_->fontMetrics().horizontalAdvance("0,000.00") + 24);
    addControl(textBox_, "TextBox");
    auto* units = new QLabel("Label1", this);
    addControl(units, "Units");
    QPushButton* ok = screens::AddCloseCommand(*this, kCoefChartOkControl);
    setClosesOnEscape(true);
    // Enter closes as OK does (one box).
    screens::SetEnterPresses(*this, ok);
    for (const char* name : {"FormName", "FieldName", "SolveForField", "FieldChanged"})
        addHiddenText(name);
    // A value written by the hand-over is the one a change is measured against.
    box_.emplace(*this, textBox_);
    box_->followHandOvers([this] {
        // The hand-over names the units last; a unit-less coefficient shows none.
        queue([this] {
            auto* units = qobject_cast<QLabel*>(controlByName("Units"));
            if (units && units->text() == "No Units") units->clear();
        });
    });

    auto* value = new QHBoxLayout;
    value->addWidget(label, 1);
    value->addWidget(textBox_);
    value->addWidget(units);
    value->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addWidget(chart_, 1);
    layout->addWidget(helpText);
    layout->addLayout(value);
}

void AcOverlayCoefChart::formLoad() {
    setSizeTwips(6435, 6285);
    screens::FitWindowToContents(*this);
}

void AcOverlayCoefChart::formActivate() {
    screens::CurrentForm = this;
    vb::SkipFailure("AC overlay coefficient chart: show", [&] {
        const vb::Variant screen(screenName().toStdString());
        const vb::Variant field(hiddenText("FieldName")->text().toStdString());
        const vb::Variant caller(hiddenText("FormName")->text().toStdString());
        store::FieldRecordset = store::ProgramDatabase->OpenRecordset(
            kRowsSql, db::RecordsetType::Snapshot, {screen, field, caller});
        screens::OutputFieldRecordset = store::ProgramDatabase->OpenRecordset(
            kRowsSql, db::RecordsetType::Snapshot, {screen, field, caller});
    });
    setFieldChanged(false);
    vb::SkipFailure("AC overlay coefficient chart: units caption", [&] {
        screens::SetScreenUnitsCaption(qobject_cast<QLabel*>(controlByName("Units")));
    });
    box_->takeHandedOver();
    // The cursor goes into the box, not the chart, so that typing after F1 lands there.
    queueFocus(textBox_);
}

void AcOverlayCoefChart::controlChanged(QWidget* control) {
    if (control == textBox_) screens::OnFieldChange(*this, control);
}

void AcOverlayCoefChart::controlGotFocus(QWidget* control) {
    if (control == textBox_) screens::OnFieldGotFocus(*this, control);
}

void AcOverlayCoefChart::controlLostFocus(QWidget* control) {
    // The box stores nothing itself: its text goes to the field's own entry when the window
    // closes.
    if (control == textBox_) box_->left(variable());
}

void AcOverlayCoefChart::formKeyPress(int& keyAscii) {
    screens::EnterKeyOfWindow(*this, keyAscii);
}

std::string AcOverlayCoefChart::variable() const {
    return hiddenText("FieldName")->text().toStdString();
}

void AcOverlayCoefChart::takeTypedEntry() {
    box_->handBack(variable(), [this](const QString& text) {
        screens::EnterIntoField(hiddenText("FormName")->text(), hiddenText("FieldName")->text(),
                                text);
    });
}

void AcOverlayCoefChart::unitsSwitched() {
    box_->takeHandedOver();
    Form::unitsSwitched();
}

void AcOverlayCoefChart::formUnload(bool& cancel) {
    const QString name = hiddenText("FieldName")->text();
    const QString callerName = hiddenText("FormName")->text();
    // Untouched, nothing goes back; otherwise the coefficient goes into the field as typed
    // there, whose own entry checks, tells, stores and recalculates. A refused entry keeps the
    // window open, its box back at the accepted value.
    if (!box_->handBack(variable(), [&](const QString& text) {
            screens::EnterIntoField(callerName, name, text);
        })) {
        cancel = true;
        return;
    }
    QPointer<screens::Form> caller = screens::WindowRegistry::instance().find(callerName);
    // Once the screen is active again.
    if (caller) screens::FocusWhenInFront(caller, caller->controlByTag(name));
    screens::RecalculateOrTell(CallerCaption(callerName, *this),
                               [&] { screens::HandBackChange(false, screens::WarningSide::Both); });
}

}  // namespace kv::evaluation
