#pragma once
// The help hand-over: what a help window (the generic field and grid-cell help windows and the
// help calculators) keeps while it is open and how it reports a changed input back to the screen
// that opened it. The project values FieldName, FormName, FieldName2, FormName2, Dim1 and
// FieldChanged carry the served field and the outcome; the globals below hold the inputs as they
// stood at the help window's last activation.
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

#include "platform/vb/variant.h"

namespace kv::screens {

class Form;

inline constexpr const char* kMsgSelectFieldFirst = "Please select field first.";
inline constexpr const char* kTitleHelp = "Help";

// The property of a window loaded unseen to take a value handed back (EnterIntoField on a
// closed caller): it closes again without asking anything, since the user never saw it.
inline constexpr const char* kLoadedUnseenProperty = "kvLoadedUnseen";

// Inputs of the help window activated last, compared at its unload.
extern vb::Variant HelpSavedValue1;
extern vb::Variant HelpSavedValue2;
extern vb::Variant HelpSavedValue3;
// The variable the resilient-modulus calculator writes: the modulus field of its caller.
extern vb::Variant HelpTargetVariable;

// Clears the globals above (start-up, tests).
void ResetHelpState();

// False, after the message "Please select field first." (title "Help"), when the screen's
// SolveForField is empty or holds a number; true when it names a field.
bool RequireSelectedField(const Form& screen);

// The common steps of a help button before anything opens:
// - no field selected (the screen's SolveForField is empty or holds a number): the message
//   "Please select field first." (title "Help") and false;
// - on a screen with a status display: when SolveFor shows the warning InputChangedWarning :=
//   true, otherwise both carried warnings are cleared.
bool BeginFieldHelp(Form& screen);

// Which carried warnings a help window serves.
enum class WarningSide { Both, First, Second };
// The hand-back at a help window's unload: changed := inputChanged or the pending warning(s) of
// the side; the project value FieldChanged := -1 when changed, else 0; the side's warning flags
// := changed. Returns changed.
bool HandBackChange(bool inputChanged, WarningSide side);

// The one way a help's result enters the project: the text goes into the served field of the
// caller window as if the user typed it there and left the field, so that the field's own checks
// and messages, its store, the caller's recalculation and its status run as for typing (a refused
// value ends as typing ends: out of range the stored value stays, no number empties the field).
// Other open windows showing the same variable show what is stored. A caller closed since the
// help opened is loaded unseen for the entry and closed again as after typing, its closing steps
// included, so that the help's OK stores the value whether or not the caller is still open; a
// caller that cannot be loaded stores nothing, which the user is told, and false comes back. No
// such field, or a box that only shows its value: nothing is entered and false comes back. With
// `english`, a result computed to more digits than its text shows, the entry taken stores that
// English number exactly (the text as entered), so that no long figure is written into the box.
bool EnterIntoField(const QString& callerWindow, const QString& field, const QString& text,
                    std::optional<double> english = std::nullopt);
// The same for a field that the caller only shows and another screen takes as its input (the
// owner window): the entry is made on the owner, as typing it there would be, an owner that is
// not open loaded unseen as a closed caller is. The screens showing the variable follow when
// they are active again.
bool EnterIntoOwner(const QString& ownerWindow, const QString& field, const QString& text,
                    std::optional<double> english = std::nullopt);
// The same for the cell (row from 1, column from 0) of the caller's grid: the cell's own entry,
// with the checks, the row's recalculation and the screen's totals of a cell typed and left; a
// closed caller is loaded unseen for it as above.
bool EnterIntoCell(const QString& callerWindow, long row, int column, const QString& text);

// Makes the window a help (Form::setHelpWindow) whose button is its OK: Enter in its one input
// box presses the button, so that the help closes and hands back as a click on OK does. A
// window with several input boxes, and a grid, keep Enter to move on.
void SetEnterPresses(Form& help, QPushButton* button);
// The Enter of a window's key preview (key code 13; any other is left alone): on a window given a
// button by SetEnterPresses with one input box, the focus moves to the button, so that the field
// being typed is stored with its checks first, as a click takes the focus, and the button is
// pressed; on any other window, with several input boxes and in a grid, Enter moves on as Tab.
// The key is swallowed either way.
void EnterKeyOfWindow(Form& form, int& keyAscii);
// The check of a help's box whose text goes to the field's own entry only later (when the help
// closes, or on the caller): an empty text, or one unchanged since it was accepted, passes; a
// text that is no number or lies outside the variable's range is told with the field's messages,
// the box shows its accepted text again and the window is held (Form::holdRefusedEntry), and
// false comes back. A text that passes becomes the accepted one.
bool CheckHelpEntry(Form& help, QLineEdit* box, const std::string& variable);

// What is typed and not yet left in the help or calculator in front, taken as every command
// takes it before it acts (Form::takeTypedEntry). False when the entry was refused: the user was
// told, the help holds its box, and the command does not go on. True with no help in front.
bool TakeHelpEntry();

// The stored English numbers of the scalar variables as one text: equal texts, equal inputs (an
// empty value reads as an empty part).
QString StoredInputsText(const QStringList& variables);
// The factor that shows the variable's English value in the units in force (1 in English units,
// and for a variable without units).
double ShownFactor(const std::string& variable);

// The default help button of a single-field screen: BeginFieldHelp, then ShowFieldHelp.
// A grid screen sends a selected grid column to ShowGridScreenHelp with the grid's current row
// and column instead. Errors are ignored.
void DefaultHelpButton(Form& screen);

}  // namespace kv::screens
