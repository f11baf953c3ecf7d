/*
 * Shared base of the design screens. It sets up the window and its bordered input frames, reads
 * status captions, checks serviceability and opens the help windows. Opening the resilient modulus
 * help follows a fixed order: show the calculator, write its hidden FieldName, set the engine's
 * help target, then let pending events run. carrySolveForWarning copies the SolveFor caption's
 * warning state into the engine's InputChangedWarning flags.
 */
#include "design/input_screen.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "calc/entry_rules.h"
#include "design/design_rules.h"
#include "design/design_texts.h"
#include "design/field_help.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/window_registry.h"
#include "store/project_store.h"

namespace kv::design {

InputScreen::InputScreen(const QString& windowName, const QString& caption)
    : ScreenForm(windowName) {
    setWindowTitle(caption);
    setSolvable(true);
    setRowLook({.boxWidth = 90, .unitsWidth = 50});
}

QString InputScreen::statusCaption(const QString& labelName) const {
    auto* label = qobject_cast<QLabel*>(controlByName(labelName));
    return label ? label->text() : QString();
}

void InputScreen::formLoad() {
    ScreenForm::formLoad();
    // The frame must hold the contents where the twips size is too small for them (a larger font).
    sizeToContents();
}

QGroupBox* InputScreen::addInputFrame(const QString& title, QGridLayout*& rows) {
    auto* frame = new QGroupBox(title, this);
    rows = new QGridLayout(frame);
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(4);
    rows->setColumnStretch(0, 1);
    // The minimum widths of 90 and 50 equal the row look's box and units widths, and only column 0
    // stretches.
    rows->setColumnMinimumWidth(1, 90);
    rows->setColumnMinimumWidth(2, 50);
    return frame;
}

bool InputScreen::statusShowsWarning(const QString& labelName) const {
    return IsWarningCaption(statusCaption(labelName).toStdString());
}

bool InputScreen::checkServiceability(const QString& poName, const QString& ptName) {
    // When ServiceabilityInOrder rejects the Po/Pt pair, the error message is shown and the caller
    // gets false.
    if (calc::ServiceabilityInOrder(boxText(poName).toStdString(), boxText(ptName).toStdString()))
        return true;
    sys::MsgBox(kMsgServiceability, sys::Buttons::OK, sys::Icon::None, kTitleServiceability);
    return false;
}

void InputScreen::openFieldHelp() {
    OpenFieldHelp(*this);
}

void InputScreen::setHiddenTextOf(screens::Form* window, const QString& name, const QString& text) {
    // A null window, or one without the named hidden box, is skipped without effect.
    if (!window) return;
    if (QLineEdit* box = window->hiddenText(name)) box->setText(text);
}

void InputScreen::letEventsRun() {
    QApplication::processEvents();
}

void InputScreen::storeScalar(const QString& name, const QString& value) {
    store::SetProjectValue(name.toStdString(), vb::Null, vb::Null,
                           vb::Variant(value.toStdString()));
}

void InputScreen::carrySolveForWarning() {
    // A warning sets only the first flag and keeps the second, while no warning clears both.
    if (statusShowsWarning(QStringLiteral("SolveFor"))) {
        screens::InputChangedWarning = true;
    } else {
        screens::InputChangedWarning = false;
        screens::InputChangedWarning2 = false;
    }
}

bool InputScreen::openResilientModulusHelp() {
    screens::Form* calc = showWindow(QString::fromUtf8(kResilientModulusHelpName));
    // When the window cannot be shown, no target is set and the method returns false.
    if (!calc) return false;
    setHiddenTextOf(calc, QStringLiteral("FieldName"), QStringLiteral("RM"));
    SetHelpTarget(QStringLiteral("RM"));
    // Pending events run before control returns to the caller.
    letEventsRun();
    return true;
}

void InputScreen::showLayerDetermination() {
    // SNCarry is set to SN in the project store before showWindow opens the layer window.
    storeScalar(QStringLiteral("SNCarry"), QStringLiteral("SN"));
    showWindow(QString::fromUtf8(kLayerDeterminationName));
}

}  // namespace kv::design
