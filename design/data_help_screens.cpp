/*
 * Implements a help window that shows one project variable's description, help text, units and
 * current value, and lets the user type a value that is handed back to the calling screen's field.
 * The same class serves two windows: the structural number help, which fills itself for SN on load
 * and reloads its fields on activation, and a second-level window filled by InitHelpScreenLabels2
 * whose caller is the k-value window. filledText_ records the value last shown, so unchanged text
 * is never sent back. Typed entries are checked by CheckHelpEntry and passed on through
 * EnterIntoField when taken or on unload.
 */
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/values.h"
#include "design/calculator_texts.h"
#include "design/help_calculators.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/help_state.h"
#include "screens/told_failures.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::design {

namespace {

// Rows of the Field table for the screen or for the named variable, joined to the variable's
// dimensions; the two parameters are bound in that order in formActivate.
constexpr const char* kFieldRowsOfVariableSql =
    "SELECT Field.*, Variable.Dim1, Variable.Dim2 FROM Field INNER JOIN "
    "Variable ON Field.Name = Variable.Name WHERE Screen = ? Or Variable.Name = ? "
    "ORDER BY Seq, FieldOrder";

// A null field reads as an empty string.
std::string Str(const vb::Variant& v) {
    return v.isNull() ? std::string() : v.toString();
}

}  // namespace

DataHelpScreen::DataHelpScreen(bool secondLevel)
    : ScreenForm(secondLevel ? kSecondLevelWindow : kStructuralNumberWindow),
      secondLevel_(secondLevel) {
    setWindowTitle(kHelpCaption);
    if (secondLevel) {
        setFormSizeTwips(5205, 5850);
    } else {
        setFormSizeTwips(5745, 5685);
    }
    auto* label1 = new QLabel(kHelpScreenFor, this);
    addControl(label1, "Label1");
    // Only the structural number window starts with fixed captions; fill overwrites them when the
    // variable's row is found.
    auto* title = new QLabel(secondLevel ? QString() : QStringLiteral("Structural Number"), this);
    addControl(title, "Title");
    auto* helpText = new QLabel(this);
    helpText->setWordWrap(true);
    helpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    addControl(helpText, "HelpText");
    auto* label = new QLabel(secondLevel ? QString() : QStringLiteral("Structural Number"), this);
    addControl(label, "Label");
    textBox_ = new QLineEdit(this);
    textBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addControl(textBox_, "TextBox");
    auto* units = new QLabel(secondLevel ? QString() : QStringLiteral("Label2"), this);
    addControl(units, "Units");
    QPushButton* ok = screens::AddCloseCommand(*this, "Command1");
    setClosesOnEscape(true);
    // Enter closes as OK does (one box).
    screens::SetEnterPresses(*this, ok);
    // Hidden FieldName holds the variable being edited; later methods read it back as the target
    // of the entry.
    addHiddenText("FieldName");
    // The two windows spell this hidden box with different capitalisation, so lookups must use the
    // matching name.
    addHiddenText(secondLevel ? "FormName" : "formName");

    auto* head = new QHBoxLayout;
    head->addWidget(label1);
    head->addWidget(title, 1);
    auto* value = new QHBoxLayout;
    value->addWidget(label, 1);
    value->addWidget(textBox_);
    value->addWidget(units);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(helpText, 1);
    layout->addLayout(value);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

QLabel* DataHelpScreen::label(const QString& name) const {
    return qobject_cast<QLabel*>(controlByName(name));
}

void DataHelpScreen::fill(const QString& variable) {
    const std::string name = variable.toStdString();
    // Each window stores its field and form under its own project keys, so the second-level window
    // writes different keys from the first-level one.
    const char* fieldKey = secondLevel_ ? "FieldName2" : "FieldName";
    const char* formKey = secondLevel_ ? "FormName2" : "FormName";
    screens::StoreOrTell(
        fieldKey, [&] { store::SetProjectValue(fieldKey, vb::Null, vb::Null, vb::Variant(name)); });
    screens::StoreOrTell(formKey, [&] {
        store::SetProjectValue(formKey, vb::Null, vb::Null,
                               vb::Variant(windowName().toStdString()));
    });
    setSolveForField(variable);
    if (QLineEdit* f = hiddenText("FieldName")) f->setText(variable);
    // The units label is tagged with the variable name prefixed by "u", e.g. "uSN" for SN.
    setTag(label("Units"), "u" + variable);
    auto rs = store::ProgramDatabase->OpenRecordset(
        "SELECT \"Desc\", HelpText, Units FROM Variable WHERE Name = ?",
        db::RecordsetType::Snapshot, {vb::Variant(name)});
    // With no Variable row the labels, the box and filledText_ all keep what they held before.
    if (rs->Eof()) return;
    // A missing description or help text shows empty; the value is filled all the same.
    const QString desc = QString::fromStdString(Str(rs->Field("Desc")));
    label("HelpText")->setText(QString::fromStdString(Str(rs->Field("HelpText"))));
    label("Label")->setText(desc);
    label("Title")->setText(desc);
    label("Units")->setText(QString::fromStdString(Str(rs->Field("Units"))));
    setTag(textBox_, variable);
    textBox_->setText(QString::fromStdString(store::GetProjectValueText(name, vb::Null, vb::Null)));
    // Recorded after filling, so only text the user changes later counts as an entry.
    filledText_ = textBox_->text();
}

void InitHelpScreenLabels(DataHelpScreen& form, const QString& variable) {
    form.fill(variable);
}

void InitHelpScreenLabels2(const QString& variable) {
    auto& registry = screens::WindowRegistry::instance();
    // An already open second-level window is refilled in place without being shown again.
    if (auto* open = qobject_cast<DataHelpScreen*>(registry.find(kSecondLevelWindow))) {
        vb::SkipFailure("structural number help: show", [&] { open->fill(variable); });
        return;
    }
    auto* form = qobject_cast<DataHelpScreen*>(registry.load(kSecondLevelWindow));
    // A load that yields no DataHelpScreen leaves without a message.
    if (!form) return;
    vb::SkipFailure("structural number help: show", [&] { form->fill(variable); });
    registry.show(kSecondLevelWindow);
}

void DataHelpScreen::formLoad() {
    // The second-level window skips the base load and clears its box instead of filling itself;
    // InitHelpScreenLabels2 fills it.
    if (secondLevel_) {
        setSizeTwips(5205, 5850);
        textBox_->clear();
        screens::FitWindowToContents(*this);
        // H_K opened it: that is where the focus returns.
        caller_ = screens::WindowRegistry::instance().find(kKValueWindow);
        callerWindow_ = kKValueWindow;
        return;
    }
    ScreenForm::formLoad();
    // With no previous form, callerWindow_ keeps its old value; takeTypedEntry and formUnload send
    // nothing back while it is empty.
    caller_ = PreviousActiveForm();
    if (caller_) callerWindow_ = caller_->windowName();
    vb::SkipFailure("structural number help: show", [&] { InitHelpScreenLabels(*this, "SN"); });
    screens::FitWindowToContents(*this);
}

void DataHelpScreen::formActivate() {
    if (!secondLevel_) {
        vb::SkipFailure("structural number help: show", [&] { screens::LoadScreenFields(*this); });
        filledText_ = textBox_->text();
        QLabel* units = label("Units");
        // A caption laid out empty stays empty.
        if (units && !units->text().isEmpty()) {
            vb::SkipFailure("structural number help: show",
                            [&] { screens::SetScreenUnitsCaption(units); });
        }
        return;
    }
    // Made the current form before its field rows are loaded into the shared FieldRecordset and
    // refreshed.
    screens::CurrentForm = this;
    const QString variable = hiddenText("FieldName")->text();
    vb::SkipFailure("structural number help: show", [&] {
        store::FieldRecordset = store::ProgramDatabase->OpenRecordset(
            kFieldRowsOfVariableSql, db::RecordsetType::Snapshot,
            {vb::Variant(screenName().toStdString()), vb::Variant(variable.toStdString())});
    });
    vb::SkipFailure("structural number help: show", [&] { screens::RefreshScreenFields(*this); });
    filledText_ = textBox_->text();
    // The refreshed value is the shown value, not a pending change.
    setFieldChanged(false);
    vb::SkipFailure("structural number help: show",
                    [&] { screens::SetUnitsCaption(label("Units")); });
}

void DataHelpScreen::controlGotFocus(QWidget* control) {
    if (control != textBox_) return;
    // A zero or a text that is no number is cleared for typing; any other value stays.
    const auto n = vb::ParseNumber(textBox_->text().toStdString());
    // For example "0" or "abc" is cleared, while "3.5" stays.
    if (n && *n != 0) return;
    // Emptied for typing: left so, it is still the value shown, no entry of the user's.
    if (textBox_->text() == filledText_) filledText_.clear();
    textBox_->clear();
}

void DataHelpScreen::controlLostFocus(QWidget* control) {
    if (control != textBox_) {
        ScreenForm::controlLostFocus(control);
        return;
    }
    // Leaving the box only checks the entry; nothing is sent to the caller here.
    screens::CheckHelpEntry(*this, textBox_, hiddenText("FieldName")->text().toStdString());
}

void DataHelpScreen::takeTypedEntry() {
    const QString target = hiddenText("FieldName")->text();
    // Unchanged text and refused entries are not handed back; a sent value becomes the new
    // baseline, so unload does not send it a second time.
    if (textBox_->text() == filledText_ ||
        !screens::CheckHelpEntry(*this, textBox_, target.toStdString()))
        return;
    if (!callerWindow_.isEmpty()) screens::EnterIntoField(callerWindow_, target, textBox_->text());
    filledText_ = textBox_->text();
}

void DataHelpScreen::unitsSwitched() {
    vb::SkipFailure("structural number help: show", [&] {
        // After a units switch the box shows the stored value in the new units, and that becomes
        // the baseline, so any unsent typing is dropped.
        textBox_->setText(QString::fromStdString(store::GetProjectValueText(
            hiddenText("FieldName")->text().toStdString(), vb::Null, vb::Null)));
    });
    filledText_ = textBox_->text();
    ScreenForm::unitsSwitched();
}

void DataHelpScreen::formUnload(bool& cancel) {
    const QString target = hiddenText("FieldName")->text();
    // A refused entry keeps the window open, its box back at the accepted value.
    if (textBox_->text() != filledText_ &&
        !screens::CheckHelpEntry(*this, textBox_, target.toStdString())) {
        cancel = true;
        return;
    }
    // Untouched, nothing goes back and a solved caller stays solved; otherwise the value goes
    // into the field as typed there, whose own entry checks, tells, stores and recalculates.
    if (!callerWindow_.isEmpty() && textBox_->text() != filledText_)
        screens::EnterIntoField(callerWindow_, target, textBox_->text());
    // Only the structural number window applies the hand-back rule and recalculates the caller.
    if (secondLevel_) return;
    const std::string caller =
        caller_ ? caller_->screenName().toStdString() : callerWindow_.toStdString();
    // The recalculation is labelled with the caller's shown name for whatever it tells the user.
    screens::RecalculateOrTell(caller_ ? screens::ShownName(*caller_) : caller, [&] {
        ApplyHandBackRule(kStructuralNumberWindow, caller, target.toStdString(), false);
    });
}

}  // namespace kv::design
