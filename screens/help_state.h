#pragma once
// The help hand-over: what a help window (the generic field and grid-cell help windows and the
// help calculators) keeps while it is open and how it reports a changed input back to the screen
// that opened it. The project values FieldName, FormName, FieldName2, FormName2, Dim1 and
// FieldChanged carry the served field and the outcome; the globals below hold the inputs as they
// stood at the help window's last activation.
#include <string>

#include "platform/vb/variant.h"

namespace kv::screens {

class Form;

inline constexpr const char* kMsgSelectFieldFirst = "Please select field first.";
inline constexpr const char* kTitleHelp = "Help";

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

// The hand-back of a help's result to a scalar target. A result goes to the target only when the
// number it stands for is another than the number the target holds (an empty target holds
// none): numbers are compared, never display texts, so that a result shown rounded in one unit
// system is not stored over the same number. True when the target changed; a value that cannot
// be stored is told and changes nothing.
// - a number in English units, stored as calculations store (its entered text left alone);
bool HandBackNumber(const std::string& target, double english);
// - the text a help shows, as if typed into the target in the unit system shown; a text that is
//   no number changes nothing.
bool HandBackShownText(const std::string& target, const std::string& shown);

// The default help button of a single-field screen: BeginFieldHelp, then ShowFieldHelp.
// A grid screen sends a selected grid column to ShowGridScreenHelp with the grid's current row
// and column instead. Errors are ignored.
void DefaultHelpButton(Form& screen);

}  // namespace kv::screens
