#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calc/composite_k.h"
#include "common/values.h"
#include "design/calculator_texts.h"
#include "design/field_help.h"
#include "design/help_calculators.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/help_state.h"
#include "screens/output_box.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::design {

namespace {

// The screen that takes the existing pavement's k as its input for an overlay that only shows
// it (grey); "" for a caller whose own box takes the entry.
QString ExistingKOwner(const QString& caller) {
    if (caller == "OvAAP") return QStringLiteral("ExC");
    if (caller == "OvBP" || caller == "OvUP") return QStringLiteral("ExR");
    return QString();
}

// The box shows every figure of its variable whole, the longest metric one included, and widens
// for a longer text, so that no digit is cut off.
void ShowFiguresWhole(QLineEdit* box) {
    box->setMinimumWidth(screens::BoxWidthForText(*box, QStringLiteral("00,000.000")));
    screens::KeepTextWhole(box);
}

}  // namespace

KValueHelp::KValueHelp() : ScreenForm(kKValueWindow) {
    setWindowTitle(kKCaption);
    setFormSizeTwips(7700, 6000);
    addGroup("MRSG", "LS");

    auto* rows = new QGridLayout;
    const struct {
        const char* name;
        const char* caption;
        const char* note;
        const char* units;
    } fields[] = {
        {"MRSG", kKLabelMRSG, nullptr, "psi"}, {"MRSB", kKLabelMRSB, kKNoteBase, "psi"},
        {"SBD", kKLabelSBD, nullptr, "in"},    {"SGD", kKLabelSGD, kKNoteDepth, "ft"},
        {"LS", kKLabelLS, nullptr, nullptr},
    };
    rows->addWidget(new QLabel(kKNoteMPa, this), 0, 1, 1, 2);
    int row = 1;
    for (const auto& f : fields) {
        auto* caption = new QLabel(f.caption, this);
        rows->addWidget(caption, row, 0);
        auto* edit = addInput(f.name);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ShowFiguresWhole(edit);
        rows->addWidget(edit, row, 1);
        if (f.units) rows->addWidget(addUnitLabel(f.name, new QLabel(f.units, this)), row, 2);
        QLabel* note = f.note ? new QLabel(f.note, this) : nullptr;
        if (note) rows->addWidget(note, row, 3);
        if (QString(f.name) == "SBD") baseCaption_ = caption;
        if (QString(f.name) == "SGD") depthNote_ = note;
        ++row;
    }
    rows->addWidget(new QLabel(kKLabelK, this), row, 0);
    auto* k = screens::GreyOutputBox(this);
    ShowFiguresWhole(k);
    addControl(k, "K", "K");
    rows->addWidget(k, row, 1);
    auto* uk = new QLabel("pci", this);
    addControl(uk, "uHelpK", "uHELPK");
    rows->addWidget(uk, row, 2);

    auto* msg1 = new QLabel(this);
    auto* msg2 = new QLabel(this);
    addControl(msg1, "msg1");
    addControl(msg2, "msg2");
    auto* messages = new QHBoxLayout;
    messages->addWidget(msg1);
    messages->addWidget(msg2);

    QPushButton* ok = screens::AddCloseCommand(*this, "cmdClose");
    setClosesOnEscape(true);
    // Enter on OK closes; in an input it moves on.
    screens::SetEnterPresses(*this, ok);
    QPushButton* help = addHelpButton();
    QLineEdit* fieldName = addHiddenText("FieldName");
    QLineEdit* formName = addHiddenText("FormName");
    // The field served is named once the window is shown: until an input changes, K shows its
    // value. Another caller, or another field, starts a hand-over of its own: inputs changed for
    // the one before give nothing to hand to it.
    for (QLineEdit* handover : {fieldName, formName}) {
        connect(handover, &QLineEdit::textChanged, this, [this] {
            inputsEdited_ = false;
            vb::SkipFailure("k-value help: compute", [&] { calcCompositeK(); });
        });
    }
    QLineEdit* dim2 = addDim2();
    connect(dim2, &QLineEdit::textChanged, dim2, [dim2](const QString& t) {
        if (!t.isEmpty()) dim2->clear();
    });

    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(kKHeading1, this));
    heading->addWidget(new QLabel(kKHeading2, this));
    heading->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addLayout(rows);
    layout->addLayout(messages);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

void KValueHelp::formLoad() {
    ScreenForm::formLoad();
    if (auto* l = qobject_cast<QLabel*>(controlByName("msg1")))
        l->setText(QString::fromStdString(KMaterialTypes()));
    vb::SkipFailure("k-value help: unit texts", [&] { showUnitTexts(); });
    screens::FitWindowToContents(*this);
    screens::FindControlIndex2("MRSG", *this);
}

void KValueHelp::formActivate() {
    vb::SkipFailure("k-value help: show", [&] { screens::LoadScreenFields(*this); });
    // Shown in its frame now, the window takes the room its captions and boxes need.
    screens::FitWindowToContents(*this);
    vb::SkipFailure("k-value help: compute", [&] { calcCompositeK(); });
    const int index = screens::FormHelpFieldIndex(*this);
    if (index >= 0) {
        screens::CurrentHelpFieldIndex = static_cast<int16_t>(index);
        vb::SkipFailure("k-value help: focus", [&] { setFocusToIndex(index); });
    }
}

void KValueHelp::controlChanged(QWidget* control) {
    // K follows the inputs once they are checked and stored, never a text being typed.
    if (!isFieldControl(control) || control->objectName() == "K") return;
    vb::SkipFailure("k-value help: a field", [&] { screens::OnFieldChange(*this, control); });
}

void KValueHelp::controlGotFocus(QWidget* control) {
    if (!isFieldControl(control) || control->objectName() == "K") return;
    vb::SkipFailure("k-value help: a field", [&] { screens::OnFieldGotFocus(*this, control); });
    vb::SkipFailure("k-value help: a field",
                    [&] { screens::FindControlIndex2(control->objectName(), *this); });
    if (auto* input = qobject_cast<QLineEdit*>(control)) {
        focusedInput_ = input;
        inputAtFocus_ = input->text();
    }
}

void KValueHelp::controlLostFocus(QWidget* control) {
    if (!isFieldControl(control) || control->objectName() == "K") return;
    // A modulus handed in by the soil modulus calculator counts as typed here, as does any
    // input left with another text than it had when it took the cursor.
    // A refused entry changes nothing.
    auto* input = qobject_cast<QLineEdit*>(control);
    const bool edited = screens::EntryTyped(control) ||
                        (input && input == focusedInput_ && input->text() != inputAtFocus_);
    vb::SkipFailure("k-value help: a field", [&] { screens::OnFieldLostFocus(*this, control); });
    if (edited && !entryRefused()) inputsEdited_ = true;
    vb::SkipFailure("k-value help: compute", [&] { calcCompositeK(); });
}

QString KValueHelp::targetText() const {
    QLineEdit* fieldName = hiddenText("FieldName");
    const std::string target = fieldName ? fieldName->text().toStdString() : std::string();
    if (target.empty()) return QString();
    return QString::fromStdString(store::GetProjectValueText(target, vb::Null, vb::Null));
}

std::string KValueHelp::inputText(const char* name, const char* englishUnit) const {
    std::string exact;
    vb::SkipFailure("k-value help: read an input", [&] {
        const std::string stored = store::GetProjectValueText(name, vb::Null, vb::Null);
        if (stored.empty()) return;
        const double factor =
            englishUnit ? store::GetConversionFactor(vb::Variant(englishUnit)) : 1.0;
        exact = QString::number(store::GetProjectRValue(name) * factor, 'g', 17).toStdString();
    });
    return exact;
}

QString KValueHelp::heldKText() const {
    return kPci_ ? QString::fromStdString(calc::CompositeKText(*kPci_)) : QString();
}

void KValueHelp::calcCompositeK() {
    QLineEdit* k = box("K");
    if (!inputsEdited_) {
        if (k) k->setText(targetText());
        return;
    }
    const QString inputs = screens::StoredInputsText({"MRSG", "MRSB", "SBD", "SGD", "LS"});
    if (inputs == kInputs_ && !kInputs_.isEmpty()) {
        if (k) k->setText(heldKText());
        return;
    }
    calc::CompositeKInput in;
    in.mrsg = inputText("MRSG", "psi");
    in.mrsb = inputText("MRSB", "psi");
    in.sbd = inputText("SBD", "in");
    in.sgd = inputText("SGD", "ft");
    in.ls = inputText("LS", nullptr);
    // No target name: an empty result leaves the caller's value alone.
    const QString text = QString::fromStdString(calc::CalcCompositeK(in));
    kPci_ = text.isEmpty() ? std::nullopt : calc::CompositeKOfBoxes(in);
    kInputs_ = inputs;
    if (k) k->setText(text);
}

void KValueHelp::showUnitTexts() {
    const bool metric = store::MetricFlag != 0;
    if (baseCaption_) baseCaption_->setText(metric ? kKLabelSBDMetric : kKLabelSBD);
    if (depthNote_) depthNote_->setText(metric ? kKNoteDepthMetric : kKNoteDepth);
    if (auto* l = qobject_cast<QLabel*>(controlByName("msg2"))) {
        const std::string unit = metric ? screens::GetVariableUnits("MRSB") : std::string("psi");
        l->setText(QString::fromStdString(
            KModulusRanges(store::GetConversionFactor(vb::Variant("psi")), unit)));
    }
}

void KValueHelp::unitsSwitched() {
    vb::SkipFailure("k-value help: unit texts", [&] {
        showUnitTexts();
        screens::FitWindowToContents(*this);
    });
    ScreenForm::unitsSwitched();
    vb::SkipFailure("k-value help: compute", [&] { calcCompositeK(); });
    if (QLineEdit* k = box("K")) k->setModified(false);
    // The input holding the cursor shows a text of the program's: leaving it is no entry.
    if (focusedInput_) inputAtFocus_ = focusedInput_->text();
}

std::optional<double> KValueHelp::computedK() const {
    const QString shown = box("K") ? box("K")->text() : QString();
    if (shown.isEmpty() || !kPci_ || shown != heldKText()) return std::nullopt;
    // Within the range of K, or else the box's bound, which the field then takes as shown.
    const double exact = *kPci_ * store::GetConversionFactor(vb::Variant("pci"));
    vb::Variant high = vb::Null, low = vb::Null;
    screens::GetVariableRange("K", high, low);
    if ((!low.isNull() && exact < low.toDoubleOr(0)) ||
        (!high.isNull() && exact > high.toDoubleOr(0)))
        return std::nullopt;
    return kPci_;
}

void KValueHelp::initKValueHelp() {
    if (!fieldChanged()) return;
    setFieldChanged(false);
    QLineEdit* k = box("K");
    if (!k || k->text().isEmpty()) return;
    vb::Variant high = vb::Null, low = vb::Null;
    screens::GetVariableRange("K", high, low);
    const double v = common::ValNoCommas(k->text().toStdString());
    if (!low.isNull() && v < low.toDoubleOr(0)) {
        k->setText(QString::fromStdString(vb::CStr(low)));
    } else if (!high.isNull() && v > high.toDoubleOr(0)) {
        k->setText(QString::fromStdString(vb::CStr(high)));
    } else {
        // With the calculator's own pattern, so that the field shows the k as K showed it.
        k->setText(QString::fromStdString(vb::Format(v, calc::CompositeKPattern())));
    }
}

void KValueHelp::formUnload(bool& cancel) {
    (void)cancel;
    QLineEdit* fieldName = hiddenText("FieldName");
    QLineEdit* formName = hiddenText("FormName");
    const std::string target = fieldName ? fieldName->text().toStdString() : std::string();
    const QString caller = formName ? formName->text() : QString();
    // Untouched, the window hands nothing back. Otherwise the k shown goes into the field as
    // typed there, and the field keeps the k computed with every digit; no k shown (its inputs give
    // none) leaves the field as it is, and a field with a value says so.
    if (inputsEdited_) {
        std::optional<double> exact;
        vb::SkipFailure("k-value help: compute", [&] { exact = computedK(); });
        vb::SkipFailure("k-value help: compute", [&] {
            setFieldChanged(true);
            initKValueHelp();
        });
        const QString k = box("K") ? box("K")->text() : QString();
        if (!k.isEmpty()) {
            const QString field = QString::fromStdString(target);
            const QString owner = ExistingKOwner(caller);
            if (owner.isEmpty()) {
                screens::EnterIntoField(caller, field, k, exact);
            } else {
                screens::EnterIntoOwner(owner, field, k, exact);
            }
        } else if (!target.empty()) {
            std::string kept;
            vb::SkipFailure("k-value help: read the target",
                            [&] { kept = store::GetProjectValueText(target, vb::Null, vb::Null); });
            if (!kept.empty()) {
                sys::MsgBox(std::string(kMsgNoKValue) + target + " keeps " + kept + ".",
                            sys::Buttons::OK, sys::Icon::None, kTitleHelp);
            }
        }
    }
    screens::RecalculateOrTell(caller.toStdString(), [&] {
        ApplyHandBackRule(kKValueWindow, caller.toStdString(), target, false);
    });
    static const QStringList kCallers = {"DeR",   "DeS",  "ExC",  "ExR",
                                         "OvAAP", "OvBP", "OvUP", "OvWT"};
    if (!kCallers.contains(caller)) return;
    vb::SkipFailure("k-value help: focus", [&] {
        screens::Form* screen = screens::WindowRegistry::instance().find(caller);
        if (!screen) return;
        // Once the screen is active again.
        const QString field = (caller == "DeR" || caller == "DeS") ? "K" : "EXISTK";
        screens::FocusWhenInFront(screen, screen->controlByName(field));
    });
}

void KValueHelp::helpClicked() {
    if (!screens::RequireSelectedField(*this)) return;
    const QString field = solveForField();
    if (field == "MRSG") {
        screens::Form* srm = screens::WindowRegistry::instance().show(kSoilModulusWindow);
        if (!srm) return;
        if (QLineEdit* t = srm->hiddenText("FieldName")) t->setText("MRSG");
        SetHelpTarget(QStringLiteral("MRSG"));
        QApplication::processEvents();
    } else if (field == "MRSB" || field == "SBD" || field == "SGD" || field == "LS") {
        InitHelpScreenLabels2(field);
    }
}

}  // namespace kv::design
