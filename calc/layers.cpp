#include "calc/layers.h"

#include <vector>

#include "calc/checked_math.h"
#include "common/sql_helpers.h"
#include "platform/db/database.h"
#include "platform/vb/convert.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::calc {

namespace {

using vb::Variant;

double SumOfLayerStructNo() {
    if (!store::ProjectDatabase) return 0;
    return common::SumField(*store::ProjectDatabase, "RValue", "Project", "Name = ?",
                            {Variant("LDLayerStructNo")})
        .toDoubleOr(0);
}

// True when no required SN is entered, so that no shortfall can be worked out from it.
bool NoRequiredSn() {
    return store::GetProjectRawRValueAt("SN", vb::Null, vb::Null).isNull();
}

// The row's additional thickness for the SN in force; nullopt when its a or m is 0 or no SN is
// entered.
std::optional<double> AdditThickFor(int16_t row) {
    if (NoRequiredSn()) return std::nullopt;
    const Variant dim1(static_cast<int>(row));
    double shortfall = store::GetProjectRValue("SN") - SumOfLayerStructNo();
    double a = store::GetProjectRValueAt("LDLayerCoef", dim1, vb::Null);
    double m = store::GetProjectRValueAt("LDDrainCoef", dim1, vb::Null);
    if (a == 0 || m == 0) return std::nullopt;
    return AdditionalThickness(shortfall, a, m);
}

}  // namespace

double AdditionalThickness(double shortfall, double layerCoef, double drainCoef) {
    return checked::Divide(shortfall, layerCoef * drainCoef);
}

void CalcSSN(const std::string& /*name*/) {
    store::SetProjectRValue("SSN", checked::Finite(SumOfLayerStructNo()));
}

void CalcLDLayerStructNo(const std::string& /*name*/, int16_t row) {
    const Variant dim1(static_cast<int>(row));
    double a = store::GetProjectRValueAt("LDLayerCoef", dim1, vb::Null);
    double m = store::GetProjectRValueAt("LDDrainCoef", dim1, vb::Null);
    double d = store::GetProjectRValueAt("LDLayerThick", dim1, vb::Null);
    store::SetProjectRValueAt("LDLayerStructNo", dim1, vb::Null, checked::Finite(a * m * d));
}

void CalcLDAdditThick(const std::string& /*name*/, int16_t row) {
    // A blank SN is no 0: the row shows no thickness rather than the layers' SN as a surplus.
    if (NoRequiredSn()) {
        store::ClearProjectRValueAt("LDAdditThick", Variant(static_cast<int>(row)), vb::Null);
        return;
    }
    // An a or m of 0 gives the row no thickness either: none is stored, so that no thickness
    // computed before the 0 stays on the screen or the report.
    const std::optional<double> thickness = AdditThickFor(row);
    if (!thickness) {
        // The text goes too, since the grid shows an old file's stored text as it was written.
        store::SetProjectValue("LDAdditThick", Variant(static_cast<int>(row)), vb::Null, vb::Null);
        return;
    }
    store::SetProjectRValueAt("LDAdditThick", Variant(static_cast<int>(row)), vb::Null, *thickness);
}

void ClearOtherLayerAdditThick(int16_t row) {
    if (store::ProjectDatabase) {
        store::ProjectDatabase->Execute(
            "UPDATE Project SET RValue = Null, SValue = Null WHERE Dim1 <> ? AND Name = ?",
            {Variant(static_cast<int>(row)), Variant("LDAdditThick")});
    }
    CalcLDAdditThick("LDAdditThick", row);
}

void RecalcHeldLayerAdditThick() {
    if (!store::ProjectDatabase) return;
    std::vector<int16_t> rows;
    auto rs = store::ProjectDatabase->OpenRecordset(
        "SELECT Dim1 FROM Project WHERE Name = ? AND Dim2 IS NULL AND RValue IS NOT NULL",
        db::RecordsetType::Snapshot, {Variant("LDAdditThick")});
    for (; !rs->Eof(); rs->MoveNext()) rows.push_back(vb::CInt(rs->Field("Dim1")));
    rs->Close();
    for (int16_t row : rows) CalcLDAdditThick("LDAdditThick", row);
}

std::optional<double> HeldLayerAdditThick(int16_t row) {
    const Variant held =
        store::GetProjectRawRValueAt("LDAdditThick", Variant(static_cast<int>(row)), vb::Null);
    if (held.isNull()) return std::nullopt;
    return AdditThickFor(row);
}

}  // namespace kv::calc
