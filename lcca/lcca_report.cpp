/*
 * Computes the cost model and writes its twelve figures for both alternatives into the first row
 * of LCCAnalysis, the one with the lowest rowid, in a single transaction. A failure at any step
 * rolls back what was begun and is reported through ShowCostFailure. A Overflow or DivisionByZero
 * VbError is shown as the math overflow message. Any other failure is shown as "<doing> failed:
 * <what>", the text CostFailureText builds.
 */
#include "lcca/lcca_report.h"

#include <exception>
#include <string>
#include <vector>

#include "calc/cost_model.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/skip_failure.h"
#include "platform/vb/vb_error.h"
#include "screens/solve_messages.h"

namespace kv::lcca {

bool WriteLCCAnalysisReport(db::Database& db) {
    bool began = false;
    try {
        // The model is computed before the transaction opens, so a math failure here leaves began
        // false and nothing to roll back.
        const calc::CostModel m = calc::ComputeCostModel();
        const std::vector<vb::Variant> values = {
            vb::Variant(m.a.initial),      vb::Variant(m.b.initial),
            vb::Variant(m.a.maintRehab),   vb::Variant(m.b.maintRehab),
            vb::Variant(m.a.total),        vb::Variant(m.b.total),
            vb::Variant(m.a.inflated),     vb::Variant(m.b.inflated),
            vb::Variant(m.a.presentWorth), vb::Variant(m.b.presentWorth),
            vb::Variant(m.a.annualCost),   vb::Variant(m.b.annualCost),
        };
        db.BeginTrans();
        // Set only after BeginTrans returns, so the handler rolls back only a transaction that was
        // really opened.
        began = true;
        db.Execute(
            "UPDATE LCCAnalysis SET InitialCostA = ?, InitialCostB = ?, RehabCostA = ?, "
            "RehabCostB = ?, TodaysCostA = ?, TodaysCostB = ?, InflatedCostA = ?, "
            "InflatedCostB = ?, DiscountCostA = ?, DiscountCostB = ?, EUACA = ?, EUACB = ? "
            "WHERE rowid = (SELECT min(rowid) FROM LCCAnalysis)",
            values);
        // The shipped table holds its row; without it nothing was written.
        if (db.RecordsAffected() != 1)
            throw vb::VbError(vb::err::NoCurrentRecord, "table LCCAnalysis has no row");
        db.CommitTrans();
        return true;
    } catch (const std::exception& e) {
        // A failing rollback is swallowed so that the user is still told of the failure that
        // caused it, not of the rollback.
        if (began) vb::SkipFailure("cost report: roll back", [&] { db.Rollback(); });
        ShowCostFailure(e, "Writing the life-cycle cost totals to the report database");
        return false;
    }
}

namespace {

bool IsMathError(const std::exception& failure) {
    // Only a VbError carries a number; any other exception is never treated as a math error.
    const auto* error = dynamic_cast<const vb::VbError*>(&failure);
    return error &&
           (error->number() == vb::err::Overflow || error->number() == vb::err::DivisionByZero);
}

}  // namespace

void ShowCostFailure(const std::exception& failure, const char* doing) {
    if (IsMathError(failure)) {
        screens::ShowMathOverflowError();
        return;
    }
    sys::MsgBox(CostFailureText(failure, doing), sys::Buttons::OK, sys::Icon::Exclamation);
}

std::string CostFailureText(const std::exception& failure, const char* doing) {
    // Uses the same test as ShowCostFailure, so this text is the one that would be shown.
    if (IsMathError(failure)) return screens::kMsgMathOverflow;
    return std::string(doing) + " failed: " + failure.what();
}

}  // namespace kv::lcca
