#pragma once
// The two cost lists of a pavement alternative (initial costs; maintenance and rehabilitation)
// by their project variables, and what both cost pages share: the default-quantity loaders of
// the Quantity column and the conversion of a list into the unit system in force.
//
// A list row's quantity keeps RValue in the unit system in force (the unit named by the row's
// unit value) and SValue in English units; its unit cost is per that unit, so that quantity x
// unit cost, the item cost, does not depend on the unit system.
#include <optional>
#include <string>

#include "platform/vb/variant.h"

namespace kv::screens {
class Form;
}

namespace kv::lcca {

inline constexpr int kCostRows = 35;

struct CostListNames {
    const char* quantity;
    const char* unit;
    const char* unitCost;
    const char* quantityList;  // value list of the Quantity column
    bool rehabilitation;       // item cost and present worth per row, two totals
};
inline constexpr CostListNames kInitialList = {"InitialQuantity", "InitialUnit", "InitialUnitCost",
                                               "InitialQuantity", false};
inline constexpr CostListNames kRehabList = {"RehabQuantity", "RehabUnit", "RehabUnitCost",
                                             "RehabQuantity", true};

// Item number (Sort) of the default quantity that the text names in the list of the unit system
// in force; nullopt when it names none. The text is compared as data, case ignored: it is never
// a pattern.
std::optional<int> DefaultQuantityItem(const std::string& listName, const std::string& text);

// True when the unit name belongs to the other unit system than the one in force: a name of
// table Convert's Metric column (and of no English one) in English units, and the reverse in
// metric units. Names are compared without their outer spaces, case ignored; names without a
// pair belong to both.
bool UnitOfOtherSystem(const std::string& unitName);

// The factor that turns a quantity in the named unit into the stored English quantity
// (English = quantity / factor): in metric units the Factor of the pair whose metric name it
// is, else 1.
double QuantityFactorOfUnit(const vb::Variant& unitName);

// A Quantity cell written on a cost page (form's Dim2 = the alternative): a name of the value
// list brings that default quantity and its unit; anything else is stored as the row's quantity
// in the row's unit. A failure (a unit whose factor cannot be read) is told as the quantity not
// stored and the result is false.
bool LoadInitialCostGrid(screens::Form& form, int16_t row, const std::string& quantityName,
                         const std::string& unitName, const vb::Variant& value);
bool LoadRehabCostGrid(screens::Form& form, int16_t row, const std::string& quantityName,
                       const std::string& unitName, const vb::Variant& value);

// A Units cell written on a cost page (form's Dim2 = the alternative), read without its outer
// spaces: the row's quantity keeps
// the figure shown, now in the unit written, and its English figure is set from it; the unit cost
// keeps its figure, now per the unit written. A row without a quantity takes the unit alone. A
// failure (a unit whose factor cannot be read) is told as the unit not stored, nothing of the
// row changes, and the result is false.
bool StoreCostUnit(const CostListNames& list, screens::Form& form, long row,
                   const vb::Variant& value);

// Brings rows 1..35 of one alternative's list into the unit system in force (unit names,
// quantities and unit costs together) and recomputes the item costs (and present worths) of the
// rows with a quantity and the list's totals. A unit cost keeps its typed text; a figure brought
// back into the system it was entered in is the figure entered, and a cost recomputed equal to
// the one stored within the conversion's last bits keeps the stored one, so that a switch and
// the switch back change no stored number. A second call in the same system changes nothing.
// A row that fails does not stop the others; then the first failure is thrown.
void ConvertCostList(const CostListNames& list, int alternative);

// Recomputes the item costs (and present worths) of the rows with a quantity and the list's
// totals from the values in force, the analysis period and discount rate included, in one
// transaction; throws when a figure overflows or the project cannot be read.
void RecalcCostList(const CostListNames& list, int alternative);

// Recomputes one row's item cost (and present worth) and the list's totals; throws when a figure
// overflows or the project cannot be read.
void RecalcCostRow(const CostListNames& list, int row, int alternative);
void RecalcCostTotals(const CostListNames& list, int alternative);

// The caption of the page that shows the list of alternative 1 (A) or 2 (B), which names the
// list when its results cannot be brought up to date.
std::string ListCaption(const CostListNames& list, int alternative);

}  // namespace kv::lcca
