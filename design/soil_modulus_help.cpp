#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "common/values.h"
#include "design/calculator_texts.h"
#include "design/field_help.h"
#include "design/help_calculators.h"
#include "design/soil_modulus.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/field_protocol.h"
#include "screens/help_state.h"
#include "screens/output_box.h"
#include "screens/told_failures.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::design {

namespace {

// The windows that hand the calculator a target.
bool IsSoilModulusCaller(const QString& name) {
    static const QStringList callers = {"DeF", "DeS", "ExF", "OvAFP", "H_K"};
    return callers.contains(name);
}

// Wide enough for the largest modulus the formats show.
void SetModulusWidth(QLineEdit* e) {
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000,000,000.0")) + 16);
}

// The caption of the modulus from the R-value, which names its unit.
QString RValueCaption(const QString& unit) {
    return "Resilient Modulus, " + unit + ":";
}

}  // namespace

SoilModulusHelp::SoilModulusHelp() : ScreenForm(kSoilModulusWindow) {
    setWindowTitle(kSrmCaption);
    setFormSizeTwips(7755, 6285);
    addGroup("CBR", "RVAL");

    auto* msg1 = new QLabel(QString::fromStdString(SrmIntroText()), this);
    msg1->setWordWrap(true);
    addControl(msg1, "msg1");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("CBR Value:", this), 0, 0);
    auto* cbr = addInput("CBR");
    grid->addWidget(cbr, 0, 1);
    grid->addWidget(new QLabel("R-Value:", this), 0, 3);
    auto* rval = addInput("RVAL");
    grid->addWidget(rval, 0, 4);
    grid->addWidget(new QLabel("Resilient Modulus:", this), 1, 0);
    grid->addWidget(addInput("OCBR", screens::GreyOutputBox(this)), 1, 1);
    grid->addWidget(addUnitLabel("OCBR", new QLabel("psi", this)), 1, 2);
    rValueCaption_ = new QLabel(RValueCaption("psi"), this);
    grid->addWidget(rValueCaption_, 1, 3);
    grid->addWidget(addInput("ORVAL", screens::GreyOutputBox(this)), 1, 4);
    rValueUnit_ = addUnitLabel("ORVAL", new QLabel("psi", this));
    grid->addWidget(rValueUnit_, 1, 5);
    grid->addWidget(new QLabel("Subgrade Resilient Modulus:", this), 2, 0);
    grid->addWidget(addInput("V", screens::GreyOutputBox(this)), 2, 1);
    for (const char* name : {"CBR", "RVAL", "OCBR", "ORVAL", "V"}) SetModulusWidth(box(name));
    auto* msg2 = new QLabel(QString::fromStdString(SrmNotesText()), this);
    msg2->setWordWrap(true);
    addControl(msg2, "msg2");
    QPushButton* ok = screens::AddCloseCommand(*this, "cmdClose");
    setClosesOnEscape(true);
    // Enter on OK closes; in an input it moves on.
    screens::SetEnterPresses(*this, ok);
    QLineEdit* fieldName = addHiddenText("FieldName");
    // A caller naming a target starts a new hand-over.
    connect(fieldName, &QLineEdit::textChanged, this, [this] {
        resultReady_ = false;
        failed_ = false;
        showServedValue();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(msg1);
    layout->addLayout(grid);
    layout->addWidget(msg2);
    layout->addWidget(ok, 0, Qt::AlignRight);
    layout->addStretch(1);
}

void SoilModulusHelp::formLoad() {
    ScreenForm::formLoad();
    screens::FitWindowToContents(*this);
    newHandover();
}

void SoilModulusHelp::newHandover() {
    // The caller is the window that showed the calculator, not one the user only visited on the
    // way back: a click into another window and back again keeps the estimate for OK.
    screens::Form* previous = opener();
    if (!previous || previous == this || !IsSoilModulusCaller(previous->screenName())) return;
    if (previous == caller_) return;
    caller_ = previous;
    callerName_ = previous->screenName();
    resultReady_ = false;
    failed_ = false;
}

void SoilModulusHelp::formActivate() {
    vb::SkipFailure("soil modulus help: compute", [&] { newHandover(); });
    vb::SkipFailure("soil modulus help: show", [&] { screens::LoadScreenFields(*this); });
    if (!resultReady_) showServedValue();
    showUnitCaptions();
}

void SoilModulusHelp::showUnitCaptions() {
    // The caption names the unit of the box beside it: "psi" in English units, "MPa" in metric.
    if (!rValueUnit_->text().isEmpty()) rValueCaption_->setText(RValueCaption(rValueUnit_->text()));
    // The wider captions of metric units take their room beside the others.
    vb::SkipFailure("soil modulus help: fit the captions",
                    [&] { screens::FitWindowToContents(*this); });
}

void SoilModulusHelp::controlGotFocus(QWidget* control) {
    ScreenForm::controlGotFocus(control);
    if (auto* input = qobject_cast<QLineEdit*>(control)) inputAtFocus_ = input->text();
}

void SoilModulusHelp::controlLostFocus(QWidget* control) {
    const QString name = control ? control->objectName() : QString();
    if (name != "CBR" && name != "RVAL") return;
    // Only an input the user changed recomputes: the moduli shown (a target's own value among
    // them) stay what OK hands back while the inputs are only passed through.
    auto* input = qobject_cast<QLineEdit*>(control);
    const bool typed = input && (input->isModified() || input->text() != inputAtFocus_);
    // A box left as it was shown is no entry, whatever marked the window changed meanwhile (a
    // modulus shown, the focus taken by a click on the frame to maximise it): nothing is stored
    // and the screen is not shown again, which would put back the moduli stored before.
    if (!typed) setFieldChanged(false);
    vb::SkipFailure("soil modulus help: a field",
                    [&] { screens::OnFieldLostFocus(*this, control); });
    // A refused entry leaves the moduli as they were.
    if (!typed || entryRefused()) return;
    input->setModified(false);
    vb::SkipFailure("soil modulus help: compute", [&] { calcMRFromCBRRValue(); });
}

void SoilModulusHelp::calcMRFromCBRRValue() {
    // From the values stored, never a text being typed or a rounded figure.
    double c = 0, r = 0;
    std::optional<SoilModulus> m;
    try {
        c = store::GetProjectRValue("CBR");
        r = store::GetProjectRValue("RVAL");
        m = SoilModulusFromCbrRValue(c, r, store::MetricFlag != 0);
    } catch (...) {
        m.reset();
    }
    if (!m) {
        // No modulus of the inputs before stays beside the inputs now, and none goes back.
        showOutputs({});
        resultReady_ = false;
        failed_ = true;
        sys::MsgBox(kMsgMathOverflow);
        return;
    }
    showOutputs(FormatSoilModulus(*m));
    failed_ = false;
    // V keeps the modulus computed, every digit, so that it shows after a unit switch as its
    // field then shows it.
    resultPsi_.reset();
    vb::SkipFailure("soil modulus help: the modulus in psi", [&] {
        if (const auto psi = SoilModulusFromCbrRValue(c, r, false)) resultPsi_ = psi->chosen;
        if (resultPsi_ && !box("V")->text().isEmpty())
            store::SetProjectRValueAt("V", vb::Null, vb::Null, *resultPsi_);
    });
    // A modulus shown is a result, 0.0 from an input below a correlation's range included: it
    // goes back like any other, so that the field's own entry takes or refuses it.
    resultReady_ = true;
}

void SoilModulusHelp::unitsSwitched() {
    ScreenForm::unitsSwitched();
    if (!resultReady_) showServedValue();
    if (QLineEdit* v = box("V")) v->setModified(false);
    inputAtFocus_.clear();
    if (auto* input = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        input && screens::formOf(input) == this)
        inputAtFocus_ = input->text();
}

void SoilModulusHelp::showOutputs(const SoilModulusTexts& t) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"ORVAL", &t.orval}, {"OCBR", &t.ocbr}, {"V", &t.v}};
    for (const auto& [name, text] : outputs) {
        box(name)->setText(QString::fromStdString(*text));
        screens::StoreOrTell(name, [name = name, text = text] {
            store::SetProjectValue(name, vb::Null, vb::Null,
                                   text->empty() ? vb::Variant(vb::Null) : vb::Variant(*text));
        });
    }
}

void SoilModulusHelp::showServedValue() {
    // Until a correlation gives an estimate, the modulus shown is the served field's own value;
    // after a failed one the box stays empty, so that the field's value reads as no result.
    if (failed_) return;
    vb::SkipFailure("soil modulus help: show the field's value", [&] {
        const std::string target = targetName().toStdString();
        if (!target.empty())
            box("V")->setText(
                QString::fromStdString(store::GetProjectValueText(target, vb::Null, vb::Null)));
    });
}

QString SoilModulusHelp::targetName() const {
    // Every caller names the target both in the hidden FieldName and in HelpTargetVariable.
    QString name = hiddenText("FieldName")->text();
    if (name.isEmpty()) name = QString::fromStdString(screens::HelpTargetVariable.toString());
    return name;
}

void SoilModulusHelp::formUnload(bool& cancel) {
    (void)cancel;
    const QString target = targetName();
    // Only a modulus computed since the hand-over goes back, into the field as typed there; an
    // untouched calculator leaves the field alone.
    if (resultReady_ && !target.isEmpty() && !callerName_.isEmpty()) {
        // The field shows the modulus as V shows it and keeps the one computed, every digit,
        // whatever units it was shown in; a caller closed meanwhile takes it too.
        screens::EnterIntoField(caller_ ? caller_->windowName() : callerName_, target,
                                box("V")->text(), resultPsi_);
    }
    screens::RecalculateOrTell(callerName_.toStdString(), [&] {
        ApplyHandBackRule(kSoilModulusWindow, callerName_.toStdString(), target.toStdString(),
                          false);
    });
}

}  // namespace kv::design
