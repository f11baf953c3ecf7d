#include "screens/help_state.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <optional>

#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/entry_range.h"
#include "screens/field_protocol.h"
#include "screens/form.h"
#include "screens/grid.h"
#include "screens/grid_binding.h"
#include "screens/help_windows.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "screens/window_registry.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::screens {

vb::Variant HelpSavedValue1;
vb::Variant HelpSavedValue2;
vb::Variant HelpSavedValue3;
vb::Variant HelpTargetVariable;

namespace {

bool ShowsWarning(const Form& screen, const char* labelName) {
    auto* label = qobject_cast<QLabel*>(screen.controlByName(labelName));
    return label && label->text().left(8) == "WARNING!";
}

}  // namespace

void ResetHelpState() {
    HelpSavedValue1 = vb::Variant();
    HelpSavedValue2 = vb::Variant();
    HelpSavedValue3 = vb::Variant();
    HelpTargetVariable = vb::Variant();
}

bool RequireSelectedField(const Form& screen) {
    const QString field = screen.solveForField();
    if (!field.isEmpty() && !vb::ParseNumber(field.toStdString())) return true;
    sys::MsgBox(kMsgSelectFieldFirst, sys::Buttons::OK, sys::Icon::None, kTitleHelp);
    return false;
}

bool BeginFieldHelp(Form& screen) {
    if (!RequireSelectedField(screen)) return false;
    if (screen.controlByName("SolveFor")) {
        // Only the first display is read: a warning of the second one stays with its balanced
        // flag and is not handed to the help window, whose hand-back would show it on the first.
        if (ShowsWarning(screen, "SolveFor")) {
            InputChangedWarning = true;
        } else {
            InputChangedWarning = false;
            InputChangedWarning2 = false;
        }
    }
    return true;
}

bool HandBackChange(bool inputChanged, WarningSide side) {
    bool pending = false;
    switch (side) {
        case WarningSide::Both:
            pending = InputChangedWarning || InputChangedWarning2;
            break;
        case WarningSide::First:
            pending = InputChangedWarning;
            break;
        case WarningSide::Second:
            pending = InputChangedWarning2;
            break;
    }
    const bool changed = inputChanged || pending;
    store::SetProjectRValue("FieldChanged", changed ? -1 : 0);
    if (side != WarningSide::Second) InputChangedWarning = changed;
    if (side != WarningSide::First) InputChangedWarning2 = changed;
    return changed;
}

namespace {

// Why a value for a window that is closed and cannot be opened is not stored.
const char* const kNoWindowToEnter = "the window it goes to is closed and cannot be opened";

// Runs the entry with the caller as the current screen and its field rows open, as when the user
// works in it, and puts back the current screen afterwards.
void AsCurrentScreen(Form& caller, const std::function<void()>& entry) {
    const QPointer<Form> before = CurrentForm;
    CurrentForm = &caller;
    struct Restore {
        QPointer<Form> before;
        ~Restore() { CurrentForm = before; }
    } restore{before};
    WithScreenFieldRows(caller, entry);
}

void SetFieldText(QWidget* control, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
        edit->setModified(true);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
        } else {
            combo->setCurrentIndex(combo->findText(text));
        }
    }
}

// Typed once and left: a later window switch finds nothing typed to store again.
void MarkEntryDone(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setModified(false);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->setModified(false);
}

// The other open windows that show the variable in a box show what is stored now, so that no
// window behind the caller keeps the value from before.
void ShowStoredElsewhere(const Form& caller, const QString& field) {
    for (Form* other : WindowRegistry::instance().openForms()) {
        if (other == &caller || !GetFormDim2(*other).isEmpty()) continue;
        auto* edit = qobject_cast<QLineEdit*>(other->controlByTag(field));
        if (!edit || edit->hasFocus()) continue;
        vb::SkipFailure("help: show the stored value elsewhere",
                        [&] { WithScreenFieldRows(*other, [&] { GetFieldValueByTag(edit); }); });
    }
}

// The caller by its window name, or else by its screen name.
Form* FindCaller(const QString& name) {
    if (Form* form = WindowRegistry::instance().find(name)) return form;
    for (Form* form : WindowRegistry::instance().openForms()) {
        if (form->screenName() == name) return form;
    }
    return nullptr;
}

// The entry made on a window that is not open: it is loaded unseen, its boxes show what is
// stored so that only the entry differs from the project, the entry is made as typing it there
// would be, and the window closes again with its closing steps, so that the value is stored
// whether or not the user closed the window meanwhile. A window that cannot be loaded stores
// nothing, and the user is told, since the help has closed and the value is gone.
bool EnterUnseen(const QString& windowName, const QString& subject,
                 const std::function<bool(Form&)>& entry) {
    WindowRegistry& registry = WindowRegistry::instance();
    // Out of sight: the window in front and the keyboard stay where they are.
    std::optional<KeepFront> keep(std::in_place);
    Form* form = registry.isRegistered(windowName) ? registry.load(windowName) : nullptr;
    if (!form) {
        TellNotStored(subject.toStdString(), kNoWindowToEnter);
        return false;
    }
    form->setProperty(kLoadedUnseenProperty, true);
    vb::SkipFailure("help: show the closed window's values",
                    [&] { AsCurrentScreen(*form, [&] { RefreshScreenFields(*form); }); });
    const bool entered = entry(*form);
    // A window that will not close is shown, so that none stays open unseen.
    if (!registry.close(windowName)) {
        keep.reset();
        form->setProperty(kLoadedUnseenProperty, QVariant());
        registry.show(windowName);
    }
    return entered;
}

// The entry into the field of an open caller.
bool EnterIntoOpenField(Form* caller, const QString& field, const QString& text,
                        std::optional<double> english) {
    QWidget* control = caller->controlByTag(field);
    if (!control) control = caller->controlByName(field);
    if (!control || caller->controlIndex(control) < 0) return false;
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && edit->isReadOnly()) return false;
    const QPointer<QWidget> alive = control;
    // A screen whose rows cannot be read takes no entry: the user is told and the field keeps
    // its value.
    const bool entered = StoreOrTell(field.toStdString(), [&] {
        AsCurrentScreen(*caller, [&] {
            SetFieldText(control, text);
            vb::SkipFailure("help: mark the field typed", [&] {
                caller->setFieldChanged(true);
                caller->setSolveForField(Form::tagOf(control));
            });
            if (english) {
                control->setProperty(kHandedBackEnglishProperty, *english);
                control->setProperty(kHandedBackTextProperty, text);
            }
            control->setProperty(kHandBackEntryProperty, true);
            caller->controlLostFocus(control);
        });
    });
    if (alive) {
        MarkEntryDone(alive);
        alive->setProperty(kHandedBackEnglishProperty, QVariant());
        alive->setProperty(kHandedBackTextProperty, QVariant());
        alive->setProperty(kHandBackEntryProperty, QVariant());
    }
    ShowStoredElsewhere(*caller, field);
    return entered;
}

// The entry into the cell of an open caller's grid.
bool EnterIntoOpenCell(Form& caller, long row, int column, const QString& text) {
    Grid* grid = GridOfForm(caller);
    if (!grid) return false;
    // A screen whose rows cannot be read takes no entry: the user is told and the cell keeps
    // its value.
    const bool entered = StoreOrTell(grid->dataField(column).toStdString(), [&] {
        AsCurrentScreen(caller, [&] {
            grid->setCurrentCell(row, column);
            grid->editCell(row, column, text);
        });
    });
    vb::SkipFailure("help: show the entered cell", [&] { grid->Refresh(); });
    return entered;
}

}  // namespace

bool EnterIntoField(const QString& callerWindow, const QString& field, const QString& text,
                    std::optional<double> english) {
    if (field.isEmpty()) return false;
    if (Form* caller = FindCaller(callerWindow))
        return EnterIntoOpenField(caller, field, text, english);
    return EnterUnseen(callerWindow, field, [&](Form& caller) {
        return EnterIntoOpenField(&caller, field, text, english);
    });
}

bool EnterIntoOwner(const QString& ownerWindow, const QString& field, const QString& text,
                    std::optional<double> english) {
    // An owner that is not open is loaded unseen for the entry, as a closed caller is.
    return EnterIntoField(ownerWindow, field, text, english);
}

bool EnterIntoCell(const QString& callerWindow, long row, int column, const QString& text) {
    if (Form* caller = FindCaller(callerWindow))
        return EnterIntoOpenCell(*caller, row, column, text);
    return EnterUnseen(callerWindow, "a cell of " + callerWindow,
                       [&](Form& caller) { return EnterIntoOpenCell(caller, row, column, text); });
}

namespace {
const char* const kEnterPresses = "kvEnterPresses";
}  // namespace

void SetEnterPresses(Form& help, QPushButton* button) {
    help.setProperty(kEnterPresses, QVariant::fromValue(static_cast<QObject*>(button)));
    help.setHelpWindow(true);
}

namespace {

// The boxes of the window the user can type into now.
int InputBoxCount(const Form& form) {
    int count = 0;
    for (QWidget* w : form.controls()) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (edit && !edit->property("kvHiddenState").toBool() && !edit->isReadOnly() &&
            edit->isVisible() && edit->isEnabled() && edit->focusPolicy() != Qt::NoFocus)
            ++count;
    }
    return count;
}

}  // namespace

bool CheckHelpEntry(Form& help, QLineEdit* box, const std::string& variable) {
    if (!box || box->isReadOnly()) return true;
    const QString text = box->text();
    const QString accepted = box->property(kAcceptedTextProperty).toString();
    if (text == accepted || text.isEmpty() || IsFreeTextField(variable)) return true;
    std::optional<std::string> refusal;
    const std::optional<double> number = vb::ParseNumber(text.toStdString());
    if (!number) {
        refusal = kMsgNotNumeric;
    } else if (std::isfinite(*number)) {
        // A number too large to be one, and a variable without its range, are left to the
        // field's own entry, which tells them.
        vb::Variant high = vb::Null, low = vb::Null;
        try {
            GetVariableRange(variable, high, low);
        } catch (const vb::VbError&) {
            return true;  // the field's own entry tells why it cannot check the entry
        }
        const double value = *number;
        // The codes come before the range, as in the field's own entry.
        if (std::string code = RefusalOfCode(variable, value); !code.empty()) {
            refusal = std::move(code);
        } else if (std::string range = RangeRefusal(variable, value, low, high); !range.empty()) {
            refusal = std::move(range);
        }
    }
    if (!refusal) {
        box->setProperty(kAcceptedTextProperty, text);
        return true;
    }
    vb::SkipFailure("help: refuse an entry", [&] {
        if (*refusal == kMsgNotNumeric) {
            sys::MsgBox(kMsgNotNumeric, sys::Buttons::OK, sys::Icon::None, kTitleNotNumeric);
        } else {
            sys::MsgBox(*refusal);
        }
    });
    box->setText(accepted);
    box->setModified(false);
    help.setFieldChanged(false);
    help.holdRefusedEntry(box);
    return false;
}

void EnterKeyOfWindow(Form& form, int& keyAscii) {
    if (keyAscii != kKeyEnter) return;
    auto* button = qobject_cast<QPushButton*>(form.property(kEnterPresses).value<QObject*>());
    // A grid keeps its Enter, which moves on to the next cell.
    const QWidget* focused = QApplication::focusWidget();
    const bool inGrid =
        focused && (qobject_cast<const QAbstractItemView*>(focused) ||
                    qobject_cast<const QAbstractItemView*>(focused->parentWidget()));
    // With several boxes Enter moves on to the next one as Tab does; Enter on a button presses
    // it before it gets here.
    if (!button || inGrid || InputBoxCount(form) > 1) {
        EnterKeyToTab(form, keyAscii);
        return;
    }
    keyAscii = 0;
    // After the key, as a click would come.
    const QPointer<Form> window = &form;
    const QPointer<QPushButton> ok = button;
    form.queue([window, ok] {
        if (!window || !ok) return;
        if (!window->setFocusTo(ok)) window->storeFieldBeingTyped();
        if (ok && ok->isEnabled()) ok->click();
    });
}

bool TakeHelpEntry() {
    const QPointer<Form> help = WindowRegistry::instance().activeForm();
    if (!help || !help->isHelpWindow()) return true;
    vb::SkipFailure("help: take the entry being typed", [&] { help->takeTypedEntry(); });
    return !help || !help->entryRefused();
}

QString StoredInputsText(const QStringList& variables) {
    QStringList values;
    for (const QString& name : variables) {
        const vb::Variant v = store::GetProjectRawRValueAt(name.toStdString(), vb::Null, vb::Null);
        values << (v.isNull() ? QString() : QString::number(v.toDoubleOr(0), 'g', 17));
    }
    return values.join('|');
}

double ShownFactor(const std::string& variable) {
    const vb::Variant units = store::ProgramDatabase->Scalar(
        "SELECT Units FROM Variable WHERE Name = ?", {vb::Variant(variable)});
    return store::GetConversionFactor(units);
}

void DefaultHelpButton(Form& screen) {
    try {
        if (!BeginFieldHelp(screen)) return;
        Grid* grid = GridOfForm(screen);
        if (grid) {
            const QString field = screen.solveForField();
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (grid->dataField(c) != field) continue;
                const vb::Variant row = grid->bookmark();
                ShowGridScreenHelp(screen, row.isNull() ? 1 : static_cast<int>(row.toDoubleOr(1)),
                                   grid->col() >= 0 ? grid->col() : c);
                return;
            }
        }
        ShowFieldHelp(screen);
    } catch (...) {
        // The help button ignores errors.
        vb::ReportSkippedFailure("help button", std::current_exception());
    }
}

}  // namespace kv::screens
