/*
 * Works out each alternative's quantity and unit for every cost item from the pavement geometry as
 * the pages show it, that is, from text. ReadItemGeometry reads the length, joint spacing and each
 * layer's width, thickness and unit weight from the project. ComputeItemQuantities then fills
 * per-item areas, summed areas, layer weights, lengths, joints and fixed-thickness lifts in the
 * chosen unit system. CalcItemQuantity joins the two into the shared ItemQuantities and ItemUnits
 * tables. Slot 0 of every per-alternative array is unused.
 */
#include "lcca/item_quantities.h"

#include <cmath>
#include <functional>
#include <vector>

#include "platform/vb/convert.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::lcca {

ItemQuantityTable ItemQuantities{};
// Default-initialised (empty texts): clang 14 crashes on the same table initialised with {}.
ItemUnitTable ItemUnits;

namespace {

// Thickness of the metric lifts of items 22 to 24: the same 1, 2 and 3 inch lifts as in
// English units, in millimetres, so that a switch of the unit system weighs the same layer.
constexpr double kMillimetresPerInch = 25.4;

// Writes a quantity computed from the given inputs; a missing input keeps the old quantity.
void Put(double& target, std::initializer_list<std::optional<double>> inputs,
         const std::function<double(const std::vector<double>&)>& formula) {
    // Any input that is absent or unparsable returns before the formula runs, and a non-finite
    // result (for example a division by zero) is dropped too. In both cases the target keeps its
    // previous value.
    std::vector<double> values;
    for (const auto& in : inputs) {
        if (!in) return;
        values.push_back(*in);
    }
    const double q = formula(values);
    if (std::isfinite(q)) target = q;
}

}  // namespace

std::optional<double> ReadShownNumber(const std::string& text) {
    // A blank field counts as 0. Other text that is no number gives nullopt, which makes Put keep
    // the old quantity.
    if (vb::Trim(text).empty()) return 0.0;
    return vb::ParseNumber(text);
}

void ComputeItemQuantities(const std::array<AlternativeGeometry, 3>& geometry, bool metric,
                           ItemQuantityTable& quantities, ItemUnitTable& units) {
    const std::string area = metric ? kAreaUnitMetric : kAreaUnitEnglish;
    const std::string weight = metric ? kWeightUnitMetric : kWeightUnitEnglish;
    const std::string length = metric ? kLengthUnitMetric : kLengthUnitEnglish;
    for (int a = 1; a <= 2; ++a) {
        const AlternativeGeometry& g = geometry[a];
        auto& q = quantities[a];
        auto& u = units[a];
        const auto L = ReadShownNumber(g.length);
        const auto J = ReadShownNumber(g.jointSpacing);
        const auto W = [&](int s) { return ReadShownNumber(g.width[s]); };
        const auto T = [&](int s) { return ReadShownNumber(g.thickness[s]); };
        const auto U = [&](int s) { return ReadShownNumber(g.unitWeight[s]); };

        // Every item first gets an area from its width and the length, and the units become area.
        // Items 10 to 24 are then given their own formulas and units below. English example: width
        // 12 and length 300 give 400.
        for (int s = 1; s <= kItemCount; ++s) {
            Put(q[s], {W(s), L}, [metric](const std::vector<double>& v) {
                return metric ? v[0] * v[1] : v[0] * v[1] / 9;
            });
            u[s] = area;
        }
        // The sums use whatever the table holds, including quantities kept from an earlier run
        // because an input was missing.
        q[9] = (q[1] + q[7]) + q[8];
        u[9] = area;

        for (int s = 10; s <= 17; ++s) {
            // English example: L 5280, W 12, T 3, U 145 gives 5280·12·3·145 / 24000 = 1148.4.
            Put(q[s], {L, W(s), T(s), U(s)}, [metric](const std::vector<double>& v) {
                return metric ? (v[3] / 1000 / 1000) * (v[0] * v[1] * v[2])
                              : v[0] * v[1] * v[2] * v[3] / 24000;
            });
            u[s] = weight;
        }
        q[18] = (q[10] + q[16]) + q[17];
        u[18] = weight;

        // In metric, the lengths are scaled by 100.
        const double cm = metric ? 100 : 1;
        Put(q[19], {L}, [cm](const std::vector<double>& v) { return v[0] * cm; });
        u[19] = length;
        Put(q[20], {L}, [cm](const std::vector<double>& v) { return v[0] * 2 * cm; });
        u[20] = length;
        // Joints are counted only for a spacing that parses and is positive. Otherwise item 21
        // keeps both its old quantity and its old unit. Example: L 1000, W 12, J 15 gives 800.
        if (J && *J > 0) {
            Put(q[21], {L, W(1), J},
                [cm](const std::vector<double>& v) { return (v[0] * v[1] / v[2]) * cm; });
            u[21] = length;
        }
        for (int k = 1; k <= 3; ++k) {
            // Items 22 to 24 are lifts of k = 1, 2 and 3 inches over item 1's width and unit
            // weight, so they depend on layer 1 alone.
            Put(q[21 + k], {L, W(1), U(1)}, [metric, k](const std::vector<double>& v) {
                return metric ? (v[2] / 1000 / 1000) * (v[0] * v[1] * (k * kMillimetresPerInch))
                              : v[0] * v[1] * k * v[2] / 24000;
            });
            u[21 + k] = weight;
        }
    }
}

std::array<AlternativeGeometry, 3> ReadItemGeometry() {
    std::array<AlternativeGeometry, 3> geometry;
    for (int a = 1; a <= 2; ++a) {
        const vb::Variant alt(a);
        AlternativeGeometry& g = geometry[a];
        // Length and joint spacing are stored once per alternative, in row 1.
        g.length = store::GetProjectValueText("ProjectLength", vb::Variant(1), alt);
        g.jointSpacing = store::GetProjectValueText("JointSpacing", vb::Variant(1), alt);
        for (int s = 1; s <= kItemCount; ++s) {
            const vb::Variant row(s);
            g.width[s] = store::GetProjectValueText("LayerWidth", row, alt);
            g.thickness[s] = store::GetProjectValueText("LayerThickness", row, alt);
            g.unitWeight[s] = store::GetProjectValueText("UnitWeight", row, alt);
        }
    }
    return geometry;
}

void CalcItemQuantity(ItemQuantityTable& quantities, ItemUnitTable& units) {
    // Any nonzero MetricFlag selects the metric formulas and units.
    ComputeItemQuantities(ReadItemGeometry(), store::MetricFlag != 0, quantities, units);
}

}  // namespace kv::lcca
