#pragma once
// Variable ranges and unit names in the unit system in force, drop-down lists of grid columns,
// the conversion of stored unit names, the axle-type boxes and the layer coefficient of a base
// material.
#include <functional>
#include <string>
#include <vector>

#include "platform/vb/variant.h"

class QComboBox;
class QString;

namespace kv::db {
class Database;
}

namespace kv::screens {

class Form;

// Bounds of the variable (metric bounds in metric mode); both Null for an unknown variable and
// a bound that is not given stays Null.
void GetVariableRange(const std::string& name, vb::Variant& high, vb::Variant& low);
// The text a unit name shows as: a structural number's ("ESN", "MSN") shows as no unit in
// English units and as "mm" in metric units; any other name as it is.
std::string ShownUnitName(const std::string& units);
// The variable's unit, as ShownUnitName shows it, in the unit system in force; "" for an unknown
// variable.
std::string GetVariableUnits(const std::string& name);

// Items of a list, in Sort order, from the given database's table Value.
std::vector<std::string> ValueListItems(db::Database& database, const std::string& list);
// Items of a list for the unit system in force ("M" in metric mode, else "E"), program database.
std::vector<std::string> ValueListItemsByUnits(const std::string& list);

// Append the list's items to the value list of column `column` of the form's grid.
void FillGridValueListProgram(Form& form, int column, const std::string& list);
void FillGridValueListCustom(Form& form, int column, const std::string& list);
// Replaces the column's value list by the list's items of the unit system in force.
void FillGridValueListByUnits(Form& form, int column, const std::string& list);

// Rewrites the stored unit names (SValue) of one grid variable at the form's Dim2 (Null when the
// form's Dim2 is empty) into the unit system in force, by the pairs of table Convert.
void ConvertGridUnits(const std::string& name, Form& form);

// The message, and its title, of a text that is to be chosen from a list.
inline constexpr const char* kMsgSelectFromList = "Please select item from the list";
inline constexpr const char* kTitleList = "List";

// Axle-type combo boxes.
void FillAxleTypeCombo(QComboBox* combo);
// Completes the text typed into the combo box to its axle type ("s", "Si", "TANDEM"), the part
// the user did not type selected after the cursor so that typing on replaces it; a key that takes
// letters away (Backspace, Delete, Cut) completes nothing. A null box is left alone.
void CompleteAxleType(QComboBox* combo);
// Completes the combo box's text to the word `complete` gives for it, as CompleteAxleType does
// for the axle types: the same selection, and nothing completed by a key taking letters away.
void CompleteComboWord(QComboBox* combo,
                       const std::function<std::string(const std::string&)>& complete);
// A text other than "Single", "Tandem", "Tridem" or "", once a beginning of a word is completed
// ("Si" -> "Single"): message, box emptied, focus back, cancel set; otherwise cancel cleared.
void ValidateAxleType(QComboBox* combo, bool& cancel);
// A text other than "Single", "Tandem", "Tridem" or "": "Please select item from the list" is
// shown and true returned; nothing is shown for the three words and the empty text.
bool RefuseAxleType(const QString& text);

// Layer coefficient of a base material (0 for any other material).
double LayerCoefficientOfMaterial(const std::string& material);

}  // namespace kv::screens
