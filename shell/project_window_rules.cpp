/*
 * Works out the project window's enable and selection rules from stored project values and plain
 * texts. Each has-value test reads a screen's field names from the program database's Field table
 * in FieldOrder, then stops at the first store value that is not 0. The overlay and ESAL rules
 * read display texts, and a read failure counts as empty. Report clicks are matched against
 * kReportBoxes first and then kReportGroups.
 */
#include "shell/project_window_rules.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/db/database.h"
#include "store/globals.h"
#include "store/project_store.h"
#include "traffic/traffic_rules.h"

namespace kv::shell {

namespace {

using vb::Variant;

std::string DisplayText(const char* name) {
    // Any std::exception while reading yields an empty text, so an unreadable value counts as not
    // filled in the enable rules.
    try {
        return store::GetProjectValueText(name, vb::Null, vb::Null);
    } catch (const std::exception&) {
        return {};
    }
}

db::Database& ProgramDb() {
    // Throws VbError 91 when there is no program database or it is closed; the has-value tests
    // pass this on to their callers.
    if (!store::ProgramDatabase || !store::ProgramDatabase->IsOpen()) {
        throw vb::VbError(91, "Object variable or With block variable not set");
    }
    return *store::ProgramDatabase;
}

// Field names of a screen in the screen's own order.
std::vector<std::string> FieldNames(const std::string& sql, const std::string& screen) {
    // The screen name binds to the single ? of each query, and rows whose Name is Null are
    // skipped.
    auto rs = ProgramDb().OpenRecordset(sql, db::RecordsetType::Snapshot, {Variant(screen)});
    std::vector<std::string> names;
    while (!rs->Eof()) {
        const Variant name = rs->Field("Name");
        if (!name.isNull()) names.push_back(name.toString());
        rs->MoveNext();
    }
    rs->Close();
    return names;
}

bool IsVehicleWeight(const std::string& name) {
    static const char* const kNames[] = {"AT52", "AT55", "AT58", "AW52", "AW55", "AW58"};
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](const char* n) { return name == n; });
}

}  // namespace

std::array<bool, 7> OverlayOptionRule(const ExistingPavementTexts& t) {
    const bool rigidValues = !t.mr.empty() && !t.ec.empty() && !t.j.empty() && !t.k.empty();
    const bool subgrade = !t.rm.empty();
    // For example, with every text filled except the depth, the result is true, false, true, true,
    // true, false, true.
    const bool withDepth = rigidValues && !t.depth.empty();
    // Order: oOvBP, oOvUP, oOvWT, oOvAA, oOvAP, oOvAAP, oOvAFP. oOvUP needs the depth as well.
    return {rigidValues, withDepth, subgrade, subgrade, rigidValues, withDepth, rigidValues};
}

ExistingPavementTexts ReadExistingPavementTexts() {
    ExistingPavementTexts t;
    t.mr = DisplayText("EXISTMR");
    t.ec = DisplayText("EXISTEC");
    t.j = DisplayText("EXISTJ");
    t.k = DisplayText("EXISTK");
    t.rm = DisplayText("EXISTRM");
    t.depth = DisplayText("EXISTDEPTH");
    return t;
}

bool ScreenHasValues(const std::string& screen) {
    for (const std::string& name :
         FieldNames("SELECT Name FROM Field WHERE Screen = ? ORDER BY FieldOrder", screen)) {
        // Any nonzero value, negative ones included, counts. A screen with no field rows gives
        // false.
        if (store::GetProjectRValue(name) != 0) return true;
    }
    return false;
}

bool VehicleScreenHasValues(const std::string& screen) {
    for (const std::string& name :
         FieldNames("SELECT Name FROM Field WHERE Screen = ? ORDER BY FieldOrder", screen)) {
        if (!IsVehicleWeight(name)) continue;
        if (store::GetProjectRValue(name) != 0) return true;
    }
    return false;
}

bool CostPageHasValues(const std::string& screen, int dim2) {
    for (const std::string& name :
         FieldNames("SELECT Name FROM Field WHERE Screen = ? AND Name <> 'Grid' AND "
                    "Name <> 'LayerItem' ORDER BY FieldOrder",
                    screen)) {
        // Each field is read with 1 as its first index and dim2 as its second.
        if (store::GetProjectRValueAt(name, Variant(1), Variant(dim2)) != 0) return true;
    }
    return false;
}

bool GridScreenHasValues(const std::string& screen) {
    for (const std::string& name :
         FieldNames("SELECT Name FROM Field WHERE Screen = ? AND Name <> 'Grid' AND "
                    "(Type <> 'O' OR Type IS NULL) ORDER BY FieldOrder",
                    screen)) {
        if (store::GetProjectRValueAt(name, Variant(1), vb::Null) != 0) return true;
    }
    return false;
}

bool StoredInputsOfferEsalLaunchers() {
    // The numeric TrPer is turned into its word or day text before the traffic rule judges the
    // inputs.
    return traffic::EsalLaunchersEnabled({
        .trafficDepth = DisplayText("TRAFFICDEPTH"),
        .trafficSn = DisplayText("TRAFFICSN"),
        .pt = DisplayText("PT"),
        .life = DisplayText("LIFE"),
        .growthRate = DisplayText("GROWTHRATE"),
        .period = traffic::PeriodWordOrDay(store::GetProjectRValue("TrPer")),
    });
}

CostOptionsEnabled CostOptionsFromPeriods(std::string_view periodA, std::string_view periodB) {
    CostOptionsEnabled e;
    e.a1 = !periodA.empty();
    e.a2 = !periodB.empty();
    // Both periods empty disables all three options.
    e.summary = e.a1 || e.a2;
    return e;
}

std::string ReportGroupKey(std::string_view controlName) {
    // A name shorter than four characters is used whole. For example, "rbOVopAA" and "rbOV" both
    // give "rbov", and "rbTRopTrAx" and "rbTr" both give "rbtr".
    std::string key(controlName.substr(0, std::min<size_t>(4, controlName.size())));
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

void ClearOtherReportOptions(ReportSelection& s, std::string_view controlName, bool controlValue) {
    if (!controlValue) return;
    const std::string key = ReportGroupKey(controlName);
    for (size_t i = 0; i < kReportBoxes.size(); ++i) {
        // Selecting rbCost gives the key "rbco", which no box shares, so every box is unticked.
        if (ReportGroupKey(kReportBoxes[i]) != key) s.ticked[i] = false;
    }
}

ReportSelection ApplyReportClick(ReportSelection s, std::string_view controlName) {
    for (size_t i = 0; i < kReportBoxes.size(); ++i) {
        if (controlName != kReportBoxes[i]) continue;
        ClearOtherReportOptions(s, controlName, s.ticked[i]);
        const std::string key = ReportGroupKey(controlName);
        // The group follows the box's key whether the click ticked or unticked it. Only the first
        // three groups are tried, since no box has the rbCost key.
        for (size_t g = 0; g < 3; ++g) {
            if (ReportGroupKey(kReportGroups[g]) == key) s.group = static_cast<int>(g);
        }
        return s;
    }
    for (size_t g = 0; g < kReportGroups.size(); ++g) {
        if (controlName != kReportGroups[g]) continue;
        s.group = static_cast<int>(g);  // a click selects the option; the others drop out
        ClearOtherReportOptions(s, controlName, true);
        return s;
    }
    // A name that is neither a box nor a group leaves s unchanged.
    return s;
}

}  // namespace kv::shell
