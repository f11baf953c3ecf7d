/*
 * Maps calculation keys to routines through two static tables: scalar keys whose routines take
 * only the project name, and per-row keys whose routines also take a row and a second index. Small
 * adapters turn the Variant row and second index into the argument types each routine expects,
 * converting with vb::CInt where a 16-bit integer is needed. Scalar cost routines take their
 * alternative from the current screen's Dim2, read through the installed ScreenContext at call
 * time. Every dispatch opens a store::ProjectWriteScope for the project only once a key matches.
 * Scalar failures reach the caller, while row routines run inside vb::SkipFailure.
 */
#include "calc/dispatch.h"

#include <functional>

#include "calc/deflection.h"
#include "calc/esal.h"
#include "calc/layers.h"
#include "calc/lcc.h"
#include "calc/overlay.h"
#include "platform/db/database.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "platform/vb/vb_error.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::calc {

namespace {

// Fallback used while no context is installed; it reports no Dim2, so any cost routine needing the
// alternative throws error 438.
class NoScreen : public ScreenContext {
  public:
    std::optional<std::string> CurrentDim2() const override { return std::nullopt; }
};

NoScreen gNoScreen;
// Not owned here; whoever installs a context through SetScreenContext must keep it alive while it
// is installed.
ScreenContext* gContext = nullptr;

// The text of the current screen's Dim2; a screen without one is an error for the caller.
std::string CurrentDim2Text() {
    std::optional<std::string> dim2 = screenContext().CurrentDim2();
    if (!dim2) throw vb::VbError(438, "Object doesn't support this property or method");
    return *dim2;
}

using ScalarRoutine = std::function<void(const std::string&)>;
struct ScalarEntry {
    const char* key;
    ScalarRoutine run;
};

// Cost totals over the current alternative: row 1 and the Dim2 text, unconverted.
ScalarRoutine OverAlternative(void (*routine)(const std::string&, const Variant&, const Variant&)) {
    return [routine](const std::string& name) {
        // The row is fixed at 1 and the Dim2 text is passed as text, so any conversion is left to
        // the routine.
        routine(name, Variant(1), Variant(CurrentDim2Text()));
    };
}
// Cost items of the current alternative: row 1 and the Dim2 text as a 16-bit integer.
ScalarRoutine ForAlternative(void (*routine)(const std::string&, int16_t, int16_t)) {
    return [routine](const std::string& name) {
        // The lambda reads Dim2 on each call, so the alternative is that of the screen current at
        // dispatch, not when the table was built.
        routine(name, 1, vb::CInt(Variant(CurrentDim2Text())));
    };
}

const std::vector<ScalarEntry>& ScalarTable() {
    // Built once, on first use, as a function-local static; CalcVariable scans it in this order
    // and the first equal key wins.
    static const std::vector<ScalarEntry> table = {
        {"TrRE18T", CalcTotalRigidESAL},
        {"TrFE18T", CalcTotalFlexESAL},
        {"TrRE18Tv", CalcVehicleRigidESAL},
        {"TrFE18Tv", CalcVehicleFlexESAL},
        {"BOLEFFDEPTH", CalcBOLEffDepth},
        {"BOLDEPTH", CalcBOLDepth},
        {"UBOLEFFDEPTH", CalcUBOLEffDepth},
        {"UBOLDEPTH", CalcUBOLDepth},
        {"ACACEFFSN", CalcACACEffSN},
        {"ACACPCEFFD", CalcACACPCEffD},
        {"ACACPCOLT", CalcACACPCOverlayThick},
        {"ACACTHICK", CalcACACThick},
        {"ACCSEFFSN", CalcACCSEffSN},
        {"ACCSTHICK", CalcACCSThick},
        {"ACPCEFFD", CalcACPCEffD},
        {"ACPCOLT", CalcACPCOverlayThick},
        {"DISCOUNTRATE", CalcDiscountRate},
        {"EXISTEFSNSUM", CalcExistEffSNSum},
        {"BOLFUTDEPTH", CalcBOLFutDepth},
        {"UBOLFUTDEPTH", CalcUBOLFutDepth},
        {"ACCSFUTSN", CalcACCSFutSN},
        {"ACACFUTSN", CalcACACFutSN},
        {"TrRE18tt", CalcTrafficFactorRigidESAL},
        {"TrFE18tt", CalcTrafficFactorFlexESAL},
        {"AVGNDTRM", CalcAvgNDTRM},
        {"AVGNDTEFFEP", CalcAvgNDTEffEp},
        {"AVGBACKL", CalcAvgBackL},
        {"AVGSTATK", CalcAvgStatK},
        {"AVGBACKLC", CalcAvgBackLC},
        {"AVGSTATKC", CalcAvgStatKC},
        {"AVGNDTEC", CalcAvgNDTEC},
        {"AVGNDTE", CalcAvgNDTE},
        {"SSN", CalcSSN},
        {"SNEFFTOT", CalcSNEffTotal},
        {"ItemTotal2", OverAlternative(CalcItemTotal2)},
        {"ItemTotal3", OverAlternative(CalcItemTotal3)},
        {"ItemTotal4", OverAlternative(CalcItemTotal4)},
        {"PrWorthTotal3", OverAlternative(CalcPrWorthTotal3)},
        {"PrWorthTotal4", OverAlternative(CalcPrWorthTotal4)},
        {"PWCostM", ForAlternative(CalcPWCostM)},
        {"MaintItemCost", ForAlternative(CalcMaintItemCost)},
    };
    return table;
}

using RowRoutine = std::function<void(const std::string&, const Variant&, const Variant&)>;
// Several rows at once; each row's failure is its own.
using RowsRoutine =
    std::function<void(const std::string&, const std::vector<Variant>&, const Variant&)>;
struct RowEntry {
    const char* key;
    RowRoutine run;
    // Only the axle-data keys set it; without it CalcRowVariables calls run once per row.
    RowsRoutine runRows = nullptr;  // when the routine shares inputs between rows
};

// Routines taking the row only.
RowRoutine RowOnly(void (*routine)(const std::string&, int16_t)) {
    return [routine](const std::string& name, const Variant& row, const Variant&) {
        routine(name, vb::CInt(row));
    };
}
// Routines taking the second index as it came.
RowRoutine RowAndSecond(void (*routine)(const std::string&, int16_t, const Variant&)) {
    return [routine](const std::string& name, const Variant& row, const Variant& second) {
        routine(name, vb::CInt(row), second);
    };
}
// Cost routines: the second index (the alternative) as a 16-bit integer too.
RowRoutine RowAndAlternative(void (*routine)(const std::string&, int16_t, int16_t)) {
    return [routine](const std::string& name, const Variant& row, const Variant& second) {
        // Kept as its own statement so the row is converted before the alternative; the order of
        // evaluation of function arguments is unspecified.
        const int16_t r = vb::CInt(row);
        routine(name, r, vb::CInt(second));
    };
}

// Axle-data rows: the traffic inputs read once for all of them.
RowsRoutine AxleRows(Pavement pavement) {
    return [pavement](const std::string& name, const std::vector<Variant>& rows, const Variant&) {
        CalcRowsESAL(pavement, name, rows);
    };
}

const std::vector<RowEntry>& RowTable() {
    // "InitialItem" and "InitialItemCost" run the same routine.
    static const std::vector<RowEntry> table = {
        {"TrRE18", RowOnly(CalcRowRigidESAL), AxleRows(Pavement::Rigid)},
        {"TrFE18", RowOnly(CalcRowFlexESAL), AxleRows(Pavement::Flexible)},
        {"InitialItemCost", RowAndAlternative(CalcInitialItemCost)},
        {"RehabItemCost", RowAndAlternative(CalcRehabItemCost)},
        {"PWCostR", RowAndAlternative(CalcPWCostR)},
        {"EXISTEFSN", RowAndSecond(CalcExistEffSN)},
        {"NDTRM", RowAndSecond(CalcNDTRM)},
        {"NDTEFFEP", RowAndSecond(CalcNDTEffEp)},
        {"AREA", RowAndSecond(CalcArea)},
        {"BACKL", RowAndSecond(CalcBackL)},
        {"DYNK", RowAndSecond(CalcDynK)},
        {"STATK", RowAndSecond(CalcStatK)},
        {"NDTE", RowAndSecond(CalcNDTE)},
        {"AREAC", RowAndSecond(CalcAreaC)},
        {"BACKLC", RowAndSecond(CalcBackLC)},
        {"STATKC", RowAndSecond(CalcStatKC)},
        {"DYNKC", RowAndSecond(CalcDynKC)},
        {"NDTEC", RowAndSecond(CalcNDTEC)},
        {"LDLayerStructNo", RowOnly(CalcLDLayerStructNo)},
        {"LDAdditThick", RowOnly(CalcLDAdditThick)},
        {"InitialItem", RowAndAlternative(CalcInitialItemCost)},
    };
    return table;
}

}  // namespace

ScreenContext& screenContext() {
    return gContext ? *gContext : gNoScreen;
}

ScreenContext* SetScreenContext(ScreenContext* context) {
    // Returning the old pointer lets a caller restore it: with A installed, SetScreenContext(B)
    // returns A, and SetScreenContext(A) later puts it back.
    ScreenContext* previous = gContext;
    gContext = context;
    return previous;
}

std::vector<std::string> DispatchedScalarKeys() {
    std::vector<std::string> keys;
    for (const ScalarEntry& e : ScalarTable()) keys.emplace_back(e.key);
    return keys;
}

std::vector<std::string> DispatchedRowKeys() {
    std::vector<std::string> keys;
    for (const RowEntry& e : RowTable()) keys.emplace_back(e.key);
    return keys;
}

void CalcVariable(const std::string& name, const Variant& key) {
    if (!key.isText()) return;  // Null, or nothing that can equal a key
    for (const ScalarEntry& e : ScalarTable()) {
        // std::string comparison is exact and case-sensitive, so "trre18t" matches no entry and
        // does nothing.
        if (key.text() == e.key) {
            // No SkipFailure here: a routine's exception leaves through this scope to the caller.
            store::ProjectWriteScope unit(name);
            e.run(name);
            return;
        }
    }
}

void CalcRowVariable(const std::string& name, const Variant& row, const Variant& second,
                     const std::string& key) {
    for (const RowEntry& e : RowTable()) {
        // An unknown key falls off the loop without opening a scope or touching the store.
        if (key == e.key) {
            // A row that cannot be computed is left as the routine left it.
            store::ProjectWriteScope unit(name);
            // Whatever the routine wrote before it threw stays in place; the failure goes to the
            // sink under kRowCalculationStep.
            vb::SkipFailure(kRowCalculationStep, [&] { e.run(name, row, second); });
            return;
        }
    }
}

void CalcRowVariables(const std::string& name, const std::vector<Variant>& rows,
                      const Variant& second, const std::string& key) {
    for (const RowEntry& e : RowTable()) {
        if (key == e.key) {
            store::ProjectWriteScope unit(name);
            if (e.runRows) {
                // SkipFailure wraps the whole call, so keeping one row's failure apart from the
                // others is up to the rows routine itself.
                vb::SkipFailure(kRowCalculationStep, [&] { e.runRows(name, rows, second); });
                return;
            }
            for (const Variant& row : rows) {
                // Each row gets its own SkipFailure, so a failing third row still lets the fourth
                // run. All rows share the single write scope opened above.
                vb::SkipFailure(kRowCalculationStep, [&] { e.run(name, row, second); });
            }
            return;
        }
    }
}

}  // namespace kv::calc
