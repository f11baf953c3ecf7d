#pragma once
// Default quantities of the 24 numbered cost items of both pavement alternatives, derived from
// the project length, the joint spacing and the layer rows of the pavement information page.
// Items 1-8 are layer areas, 9 the sum of 1, 7 and 8; 10-17 layer weights, 18 the sum of 10, 16
// and 17; 19 the project length, 20 twice it, 21 the transverse joint length; 22-24 the weight
// of a 1, 2 and 3 inch lift over the width of layer row 1. An item draws on the layer row of its
// own number; items 21-24 on layer row 1.
#include <array>
#include <optional>
#include <string>

namespace kv::lcca {

inline constexpr int kItemCount = 24;

// Indexed (alternative 0..2, item 0..24); alternative 0 and item 0 are never written.
using ItemQuantityTable = std::array<std::array<double, kItemCount + 1>, 3>;
using ItemUnitTable = std::array<std::array<std::string, kItemCount + 1>, 3>;

// The pair the cost-grid loaders share for the whole run.
extern ItemQuantityTable ItemQuantities;
extern ItemUnitTable ItemUnits;

// Unit texts of the item groups.
inline constexpr const char* kAreaUnitEnglish = "sq yd";
inline constexpr const char* kAreaUnitMetric = "sq m";
inline constexpr const char* kWeightUnitEnglish = "ton (e)";
inline constexpr const char* kWeightUnitMetric = "ton (m)";
inline constexpr const char* kLengthUnitEnglish = "In feet";
inline constexpr const char* kLengthUnitMetric = "In cm";

// What one alternative's quantities are computed from: the display texts of its values in the
// unit system in force (feet, inches, lb/ft^3; metres, millimetres, kg/m^3), rows 1..24.
struct AlternativeGeometry {
    std::string length;
    std::string jointSpacing;
    std::array<std::string, kItemCount + 1> width, thickness, unitWeight;  // [0] unused
};

// Reads a display text as a number: "" is 0, digit grouping accepted; nullopt when it is no
// number.
std::optional<double> ReadShownNumber(const std::string& text);

// Computes entries (alternative, 1..24) for alternatives 1 and 2 from geometry[1] and
// geometry[2]. An entry whose inputs include a text that is no number keeps its quantity; every
// unit is written. Item 21 is written only for a positive joint spacing.
void ComputeItemQuantities(const std::array<AlternativeGeometry, 3>& geometry, bool metric,
                           ItemQuantityTable& quantities, ItemUnitTable& units);

// Reads both alternatives' geometry from the project store as displayed.
std::array<AlternativeGeometry, 3> ReadItemGeometry();

// Recomputes both alternatives from the project in the unit system in force (MetricFlag); a
// failure is thrown to the caller, whose step it is.
void CalcItemQuantity(ItemQuantityTable& quantities, ItemUnitTable& units);

}  // namespace kv::lcca
