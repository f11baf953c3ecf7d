#include "evaluation/sn_help.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "common/values.h"
#include "evaluation/evaluation_texts.h"
#include "evaluation/evaluation_widgets.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/field_protocol.h"
#include "screens/help_state.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::evaluation {

double EffectiveStructuralNumber(double thickness, double modulus) {
    if (!(thickness > 0) || !(modulus > 0)) return 0;
    return 0.0045 * thickness * std::cbrt(modulus);
}

double CalcNDTEffective(screens::Form& screen) {
    const double sn = EffectiveStructuralNumber(store::GetProjectRValue("NDTEFFD"),
                                                store::GetProjectRValue("NDTEFFEP2"));
    std::string text = vb::Format(sn, "#0.00");
    const vb::Variant rows = store::ProjectDatabase->Scalar(
        "SELECT count(*) FROM Project WHERE Name = ? AND Dim1 IS NULL AND Dim2 IS NULL",
        {vb::Variant("NDTEFFSN")});
    const bool hasRow = !rows.isNull() && rows.toDoubleOr(0) > 0;
    if (hasRow) {
        const vb::Variant units = store::ProgramDatabase->Scalar(
            "SELECT Units FROM Variable WHERE Name = ?", {vb::Variant("NDTEFFSN")});
        const double shown = sn * store::GetConversionFactor(units);
        const std::string patterned =
            vb::Format(shown, store::DisplayPattern("NDTEFFSN", vb::Variant(shown)));
        text = vb::Format(vb::Variant(patterned), "#0.00");
    }
    if (auto* box = qobject_cast<QLineEdit*>(screen.controlByName("NDTEFFSN")))
        box->setText(QString::fromStdString(text));
    return sn;
}

SNHelp::SNHelp() : ScreenForm(kSNHelpWindow) {
    setWindowTitle(kSnNdtCaption);
    setRowLook(kEvaluationRows);
    addGroup("NDTEFFD", "NDTEFFEP2");

    auto* title = new QLabel(kSnNdtCaption, this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    addControl(title, "lblTitle");
    auto* msg1 = new QLabel(this);
    msg1->setWordWrap(true);
    addControl(msg1, "msg1");
    auto* rows = new QGridLayout;
    rows->setColumnStretch(0, 1);
    const screens::BoxRow ndtRows[] = {
        {.variable = "NDTEFFD", .caption = kSnNdtThicknessCaption, .units = "in"},
        {.variable = "NDTEFFEP2", .caption = kSnNdtModulusCaption, .units = "psi"},
        {.variable = "NDTEFFSN",
         .caption = kSnNdtResultCaption,
         .units = "ESN",
         .kind = screens::BoxKind::Locked},
    };
    for (const screens::BoxRow& r : ndtRows) addBoxRow(rows, r);
    auto* msg2 = new QLabel(this);
    msg2->setWordWrap(true);
    addControl(msg2, "msg2");
    QLineEdit* fieldName = addHiddenText("FieldName");
    addHiddenText("FormName");
    // The field served is named once the window is shown: until an input changes, the SNeff
    // shown is its value.
    connect(fieldName, &QLineEdit::textChanged, this, [this] { recalculate(); });
    QPushButton* ok = screens::AddCloseCommand(*this, "CmdClose");
    setClosesOnEscape(true);
    // Enter on OK closes; in an input it moves on.
    screens::SetEnterPresses(*this, ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(msg1);
    layout->addLayout(rows);
    layout->addWidget(msg2);
    layout->addStretch(1);
    layout->addWidget(ok, 0, Qt::AlignRight);
    setTabOrder(box("NDTEFFD"), box("NDTEFFEP2"));
    setTabOrder(box("NDTEFFEP2"), ok);
}

void SNHelp::formLoad() {
    setSizeTwips(7695, 5055);
    qobject_cast<QLabel*>(controlByName("msg1"))->setText(kSnNdtNote1);
    qobject_cast<QLabel*>(controlByName("msg2"))->setText(kSnNdtNote2);
    screens::FitWindowToContents(*this);
}

void SNHelp::formActivate() {
    vb::SkipFailure("SN from deflection: show", [&] { screens::LoadScreenFields(*this); });
    recalculate();
}

void SNHelp::recalculate() {
    shownSn_.reset();
    screens::RecalculateOrTellOnce(
        staleTold_, kSnNdtCaption, [&] { shownSn_ = CalcNDTEffective(*this); },
        [&] { box("NDTEFFSN")->clear(); });
    if (inputsEdited_) return;
    const std::string target = hiddenText("FieldName")->text().toStdString();
    vb::SkipFailure("SN from deflection: show the field's value", [&] {
        box("NDTEFFSN")
            ->setText(QString::fromStdString(
                target.empty() ? std::string()
                               : store::GetProjectValueText(target, vb::Null, vb::Null)));
        // A value shown from the store is no entry of the user's.
        setFieldChanged(false);
    });
}

void SNHelp::showStoredModulus(QLineEdit* ep) {
    ep->setText(
        QString::fromStdString(store::GetProjectValueText("NDTEFFEP2", vb::Null, vb::Null)));
    setFieldChanged(false);
    // The entry was not taken: the window is held with the cursor in the box.
    holdRefusedEntry(ep);
}

void SNHelp::controlGotFocus(QWidget* control) {
    // The calculator's boxes do not become the engine's current field.
    if (isFieldControl(control)) screens::OnFieldGotFocus(*this, control);
}

void SNHelp::unitsSwitched() {
    recalculate();
    ScreenForm::unitsSwitched();
}

void SNHelp::controlLostFocus(QWidget* control) {
    const bool input = control == box("NDTEFFEP2") || control == box("NDTEFFD");
    const bool typed = input && screens::EntryTyped(control);
    // A modulus only passed through is no entry: it is not checked again.
    if (control == box("NDTEFFEP2") && typed) {
        leaveModulus(box("NDTEFFEP2"));
    } else {
        ScreenForm::controlLostFocus(control);
    }
    // A refused entry leaves the inputs, and the SNeff shown, as they were.
    if (typed && !entryRefused()) inputsEdited_ = true;
    if (input) recalculate();
}

void SNHelp::leaveModulus(QLineEdit* ep) {
    if (ep->text().isEmpty()) {
        if (!screens::StoreOrTell("NDTEFFEP2",
                                  [] { store::SetProjectRawValue("NDTEFFEP2", vb::Null); })) {
            showStoredModulus(ep);
            return;
        }
        setFieldChanged(false);
        return;
    }
    // A text that is no number ("72,5") is refused as a field refuses it, before the range check
    // would read it with its comma dropped.
    if (!vb::ParseNumber(ep->text().toStdString())) {
        ScreenForm::controlLostFocus(ep);
        return;
    }
    // Without its range the entry cannot be checked: it is not stored, and the user is told.
    vb::Variant high = vb::Null, low = vb::Null;
    if (!screens::StoreOrTell("NDTEFFEP2",
                              [&] { screens::GetVariableRange("NDTEFFEP2", high, low); })) {
        showStoredModulus(ep);
        return;
    }
    const double value = common::ValNoCommas(ep->text().toStdString());
    const bool above = !high.isNull() && value > high.toDoubleOr(0);
    const bool below = !low.isNull() && value < low.toDoubleOr(0);
    if (above || below) {
        sys::MsgBox(std::string(screens::kMsgOutOfRange) + (low.isNull() ? "" : vb::CStr(low)) +
                    " and " + (high.isNull() ? "" : vb::CStr(high)));
        showStoredModulus(ep);
        return;
    }
    ScreenForm::controlLostFocus(ep);
}

void SNHelp::formUnload(bool& cancel) {
    (void)cancel;
    const QString target = hiddenText("FieldName")->text();
    const QString shown = box("NDTEFFSN")->text();
    // Untouched, or no result shown (one that could not be computed): nothing goes back.
    // Otherwise the SNeff shown goes into the field as typed there, and the field keeps it with
    // every digit computed.
    if (!inputsEdited_ || target.isEmpty() || shown.isEmpty()) return;
    // The SNeff shown, exactly: the same number whatever units it is shown in, and never one of
    // inputs written after it was shown.
    screens::EnterIntoField(hiddenText("FormName")->text(), target, shown, shownSn_);
}

}  // namespace kv::evaluation
