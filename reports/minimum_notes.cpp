/*
 * Builds the report notes for overlay and slab thicknesses that Solve For stored at their minimum,
 * recomputing each from the values stored now. Each note first checks that every variable it reads
 * is stored, then derives the thickness the inputs need, and returns a note only when that is
 * below the minimum and the stored thickness equals it. Values come from the project store; text
 * comes from the screens' own minimum messages and unit labels.
 */
#include "reports/minimum_notes.h"

#include <cmath>
#include <initializer_list>

#include "calc/reliability.h"
#include "platform/vb/convert.h"
#include "screens/solve_messages.h"
#include "screens/value_lists.h"
#include "store/project_store.h"

namespace kv::reports {

namespace {

using vb::Variant;

// The thinnest overlays and slab the screens store, in inches.
constexpr double kBondedMinimum = 2;
constexpr double kUnbondedMinimum = 4;
constexpr double kSlabMinimum = 4;
// A traffic that the minimum slab carries by less than this share more is the traffic it was
// solved for (with the minimum typed in), not one that needs less.
constexpr double kCarriedMargin = 1e-3;

// A variable counts as missing when its raw stored value is Null; an empty list counts as all
// stored.
bool AllStored(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (store::GetProjectRawRValueAt(name, vb::Null, vb::Null).isNull()) return false;
    }
    return true;
}

// Within 1e-9 of the minimum, read in inches, counts as stored at it.
bool StoredAt(const char* name, double minimum) {
    return std::abs(store::GetProjectRValue(name) - minimum) <= 1e-9;
}

// Inches as the variable's box shows a thickness: "0.80 in", "20.32 mm".
std::string Shown(double inches, const char* variable) {
    // Converts inches to the displayed unit, e.g. 0.8 in with a factor of 25.4 gives "20.32 mm".
    const double factor = store::GetConversionFactor(Variant("in"));
    return vb::Format(Variant(inches * factor), "0.00") + " " + screens::GetVariableUnits(variable);
}

}  // namespace

std::optional<std::string> BondedMinimumNote() {
    if (!AllStored({"BOLFUTDEPTH", "BOLEFFDEPTH", "BOLDEPTH"})) return std::nullopt;
    const double needed =
        store::GetProjectRValue("BOLFUTDEPTH") - store::GetProjectRValue("BOLEFFDEPTH");
    // The negated test also rejects a NaN difference; e.g. Df 9, Deff 8.2 gives 0.8 < 2, so a
    // stored 2 in gets the note.
    if (!(needed < kBondedMinimum) || !StoredAt("BOLDEPTH", kBondedMinimum)) return std::nullopt;
    return "Df - Deff = " + Shown(needed, "BOLDEPTH") + ". " +
           screens::MinimumStoredMessage("BOLDEPTH");
}

std::optional<std::string> UnbondedMinimumNote() {
    if (!AllStored({"UBOLFUTDEPTH", "UBOLEFFDEPTH", "UBOLDEPTH"})) return std::nullopt;
    const double future = store::GetProjectRValue("UBOLFUTDEPTH");
    const double effective = store::GetProjectRValue("UBOLEFFDEPTH");
    const double square = future * future - effective * effective;
    // Df 10, Deff 9.5 gives √9.75 ≈ 3.12 < 4, so a note is made; when Df ≤ Deff, 0 keeps it under
    // the minimum.
    const double needed = square > 0 ? std::sqrt(square) : 0.0;
    if (!(needed < kUnbondedMinimum) || !StoredAt("UBOLDEPTH", kUnbondedMinimum))
        return std::nullopt;
    const std::string why = square > 0
                                ? "\u221A(Df\u00B2 - Deff\u00B2) = " + Shown(needed, "UBOLDEPTH")
                                : "Df \u2264 Deff";
    return why + ". " + screens::MinimumStoredMessage("UBOLDEPTH");
}

std::optional<std::string> RigidMinimumNote(const calc::RigidNames& n) {
    if (!AllStored({n.d, n.w18, n.r}) || !StoredAt(n.d, kSlabMinimum)) return std::nullopt;
    const double traffic = store::GetProjectRValue(n.w18);
    const auto zr = calc::ReliabilityZR(store::GetProjectRValue(n.r));
    if (!zr || !(traffic > 0)) return std::nullopt;
    const auto R = [](const char* name) { return store::GetProjectRValue(name); };
    const auto carried = calc::RigidW18(kSlabMinimum, *zr, R(n.s0), R(n.sc), R(n.ec), R(n.j),
                                        R(n.k), R(n.cd), R(n.po), R(n.pt));
    // The 4 in slab must carry more than 0.1% above the traffic: 1,000,000 needs over 1,001,000.
    if (!carried || !(*carried > traffic * (1 + kCarriedMargin))) return std::nullopt;
    return screens::MinimumThicknessMessage(kSlabMinimum, kSlabMinimum);
}

}  // namespace kv::reports
