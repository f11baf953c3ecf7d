#pragma once
// The field protocol every input screen follows: its rows are found by screen name, every
// control is loaded from the project store, an entry is checked and stored when its field loses
// focus, the output fields are recalculated, unit captions and the solve status kept current,
// and Enter / F1 follow the keyboard conventions.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/vb/variant.h"

class QLabel;
class QWidget;

namespace kv::screens {

class Form;

// Message texts.
inline constexpr const char* kMsgNotNumeric = "Please enter valid numeric value.";
inline constexpr const char* kTitleNotNumeric = "Value";
// Why an entry of a field the program database has lost the row of was not stored.
inline constexpr const char* kMsgNoFieldRow = "the program database has no row for this field";
inline constexpr const char* kMsgOutOfRange = "Warning: Input out of range. Enter value between ";
inline constexpr const char* kMsgThicknessNote =
    "The AASHTO recommended minimum thickness for concrete is 4 inches (100mm)";
inline constexpr const char* kTitleThicknessNote = "AASHTO recommendation";
// Followed by the values a field of codes takes ("0, 1, 2 or 3").
inline constexpr const char* kMsgOnlyValues = "Warning: Input not taken. Enter one of the values ";

// What the subsystems tell the protocol about their fields (names compare exactly; registering
// again is harmless): a free-text field takes any text without the numeric check; an exempt
// field, an existing thickness the user measured rather than designs, gets no thickness note.
void RegisterFreeTextField(const std::string& name);
bool IsFreeTextField(const std::string& name);
void ExemptFromThicknessNote(const std::string& name);
// A field whose calculation knows only these values besides the inputs of codes that calc lists
// (calc::CodedInputs): any other entry is refused and the values told (kMsgOnlyValues), as an
// entry out of range is. Registering the name again replaces its values.
void AcceptOnlyValues(const std::string& name, std::vector<double> values);
// The message refusing value for the field name ("Warning: Input not taken. Enter one of the
// values 0, 1, 2 or 3"), registered or an input of codes of calc; "" when the field takes any
// value or value is one of its codes.
std::string RefusalOfCode(const std::string& name, double value);

// Window Load: checks the screen name against table Screen, resets the project value
// FieldChanged and both status displays.
void InitScreenForm(Form& form);
// Window Activate: the form becomes CurrentForm, its field rows are read, every control loaded,
// the solve status shown.
void LoadScreenFields(Form& form);
// Loads every tagged text box from the store, sets the unit captions, refreshes the grids and
// re-shows the solved field.
void RefreshScreenFields(Form& form);
// Runs step with the field rows of the form's screen open, as LoadScreenFields opens them, and
// then puts back the rows that were open before: a window that is not the current screen can
// still store its fields. Nothing is loaded into the controls.
void WithScreenFieldRows(Form& form, const std::function<void()>& step);
// Recomputes the screen's output fields in their stored order, then refreshes the screen.
// Failures end it and reach the caller.
void RecalcOutputFields(Form& form, const std::string& skipName, int16_t row);

void OnFieldChange(Form& form, QWidget* control);
void OnFieldGotFocus(Form& form, QWidget* control);
// Numeric check, range check, thickness note, store, recalculation, warning state. An entry a
// help hands back (the control holds kHandBackEntryProperty) that leaves the stored number as it
// was, bit for bit, recalculates but puts no equation into the warning state: nothing changed.
void OnFieldLostFocus(Form& form, QWidget* control);
inline constexpr const char* kHandBackEntryProperty = "kvHandBackEntry";

// Loads and stores by the control's Tag (positioning the field rows on it); a control whose Tag
// names no field row of the screen is left alone.
void GetFieldValueByTag(QWidget* control);
void GetFieldValueByTag2(QWidget* control, const vb::Variant& dim1, const vb::Variant& dim2);
void GetHelpFieldValue(QWidget* control, const vb::Variant& dim1, const vb::Variant& dim2);
// A control holding the properties below while it still shows their text stores that English
// number exactly, the text as entered: a result handed back with more digits than it shows.
void StoreFieldValueByTag(QWidget* control);
void StoreFieldValueByTag2(QWidget* control, const vb::Variant& dim1, const vb::Variant& dim2);
inline constexpr const char* kHandedBackEnglishProperty = "kvHandedBackEnglish";
inline constexpr const char* kHandedBackTextProperty = "kvHandedBackText";
// Set on a label that shows a variable's units, so that it keeps following the units after a
// system that shows none for the variable emptied it.
inline constexpr const char* kUnitsCaptionProperty = "kvUnitsCaption";
// Set on a units label to the label that names what its unit is of ("Structural Number:"), so
// that the name shows only beside a unit: a system that shows none hides the name with it.
inline constexpr const char* kUnitsNameProperty = "kvUnitsName";

// Text of the form's hidden Dim1 / Dim2 ("" when it has none).
QString GetFormDim1(const Form& form);
QString GetFormDim2(const Form& form);
// The form's Dim2 as a row key: Null when empty, a number when it reads as one.
vb::Variant FormDim2Key(const Form& form);

void SetUnitsCaption(QLabel* label);
// True for the unit names a screen leaves unsaid: "No Units", the ESAL units, ESN and MSN.
bool IsBlankUnitName(const QString& units);
// The caption of an input screen: the variable's units, blank for a name IsBlankUnitName says.
void SetScreenUnitsCaption(QLabel* label);
void FindControlIndex(const QString& controlName, Form& form);
void FindControlIndex2(const QString& controlName, Form& form);
void HandleHelpKey(int keyCode, Form& form);
void EnterKeyToTab(Form& form, int& keyAscii);
void HandleEnterKey(int keyCode, QWidget* control);
void UnloadForm(Form& form);

// Greys the output fields of the active screen (read-only, out of the tab order).
void MarkOutputFields(Form& form);

// The displayed text of a field read as a number (digit grouping accepted); nullopt when it is
// no number. An empty text reads 0.
std::optional<double> DisplayedNumber(const std::string& text);

}  // namespace kv::screens
