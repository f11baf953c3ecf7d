#pragma once
// Layer structural numbers of the layer thickness determination.
#include <cstdint>
#include <optional>
#include <string>

namespace kv::calc {

// Thickness of a layer with coefficients a and m that supplies the structural-number shortfall
// (SN = a x D x m solved for D); throws vb::VbError 11 when a x m is 0.
double AdditionalThickness(double shortfall, double layerCoef, double drainCoef);

void CalcSSN(const std::string& name);
void CalcLDLayerStructNo(const std::string& name, int16_t row);
// A blank SN, or an a or m of 0 (a layer that adds nothing), empties the row's LDAdditThick.
void CalcLDAdditThick(const std::string& name, int16_t row);
// Empties LDAdditThick of every row but `row`, then computes it for `row`.
void ClearOtherLayerAdditThick(int16_t row);
// Computes LDAdditThick again for every row that holds one, so that a changed sum of the layers
// (a row deleted) reaches the additional thickness shown; rows without one stay empty.
void RecalcHeldLayerAdditThick();
// The additional thickness row `row` shows for the SN in force, computed without storing it:
// nullopt when the row holds none, no SN is entered or the row's a or m is 0. What the layer
// screen shows once it has worked its rows out, so that a report of it never prints a stored one.
std::optional<double> HeldLayerAdditThick(int16_t row);

}  // namespace kv::calc
