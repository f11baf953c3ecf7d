#include "reports/report_tables.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "calc/axle_types.h"
#include "calc/composite_k.h"
#include "calc/cost_model.h"
#include "calc/distress.h"
#include "calc/esal.h"
#include "calc/layer_check.h"
#include "calc/layers.h"
#include "common/program_version.h"
#include "common/sql_helpers.h"
#include "common/values.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "reports/minimum_notes.h"
#include "reports/report_texts.h"
#include "screens/solve_messages.h"
#include "screens/value_lists.h"
#include "store/converted_pattern.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::reports {

using vb::Variant;

namespace {

// One field of a report row: its name, its kind and the project variable it copies (the
// field's own name when source is null).
struct Spec {
    const char* field;
    FieldKind kind;
    const char* source = nullptr;
    const char* variable() const { return source ? source : field; }
};

constexpr Spec V(const char* field, const char* source = nullptr) {
    return {field, FieldKind::Value, source};
}
constexpr Spec U(const char* field, const char* source) {
    return {field, FieldKind::Unit, source};
}
constexpr Spec T(const char* field, const char* source = nullptr) {
    return {field, FieldKind::Text, source};
}

// The display text of a project value read as a number; empty is 0, any other text that is no
// number fails (type mismatch).
double DisplayNumber(const std::string& name, const Variant& dim1, const Variant& dim2) {
    const std::string text = store::GetProjectValueText(name, dim1, dim2);
    if (text.empty()) return 0.0;
    return vb::CDbl(Variant(text));
}

Variant Read(FieldKind kind, const std::string& name, const Variant& dim1, const Variant& dim2) {
    switch (kind) {
        case FieldKind::Value:
        case FieldKind::Count: {
            // A stored value that is no number prints empty, as its screen shows it; so does a
            // value never entered or computed, which its screen shows blank, not as 0.
            if (store::ProjectValueUnreadable(name, dim1, dim2)) return vb::Null;
            const std::string text = store::GetProjectValueText(name, dim1, dim2);
            if (text.empty()) return vb::Null;
            return vb::CDbl(Variant(text));
        }
        case FieldKind::Integer: {
            const std::string text = store::GetProjectValueText(name, dim1, dim2);
            return static_cast<int>(text.empty() ? 0 : vb::CInt(Variant(text)));
        }
        case FieldKind::Unit:
            return screens::GetVariableUnits(name);
        case FieldKind::Text:
            return common::NullToEmpty(store::GetProjectValueText(name, dim1, dim2));
    }
    return Variant();
}

using Written = std::map<std::string, Variant>;

// "TABLE.FIELD" in upper case -> the variable whose shown value the field holds.
std::map<std::string, std::string>& ShownVariables() {
    static std::map<std::string, std::string> variables;
    return variables;
}

std::string FieldKey(const std::string& table, const std::string& field) {
    return vb::ToUpper(table) + "." + vb::ToUpper(field);
}

// Remembers that table.field holds a value of the variable, as its screen shows it.
void RememberShown(const char* table, const char* field, const char* variable) {
    ShownVariables()[FieldKey(table, field)] = variable;
}

// Assigns the fields of the current row of table in order and remembers what each got.
void Assign(db::Recordset& rs, const char* table, const std::vector<Spec>& specs,
            const Variant& dim1, const Variant& dim2, Written* written = nullptr) {
    for (const Spec& s : specs) {
        if (s.kind == FieldKind::Value || s.kind == FieldKind::Count)
            RememberShown(table, s.field, s.variable());
        Variant v = Read(s.kind, s.variable(), dim1, dim2);
        rs.SetField(s.field, v);
        if (written) (*written)[s.field] = std::move(v);
    }
}

// As Assign, except that a value field whose display text is empty is written empty, as its
// grid cell shows it, instead of 0.
void AssignShown(db::Recordset& rs, const char* table, const std::vector<Spec>& specs,
                 const Variant& dim1, const Variant& dim2) {
    for (const Spec& s : specs) {
        if (s.kind == FieldKind::Value) RememberShown(table, s.field, s.variable());
        const bool blank = s.kind == FieldKind::Value &&
                           store::GetProjectValueText(s.variable(), dim1, dim2).empty();
        rs.SetField(s.field, blank ? Variant(vb::Null) : Read(s.kind, s.variable(), dim1, dim2));
    }
}

// The protocol of a table with one pre-made row: edit the first row, assign, update.
Written WriteOneRow(db::Database& db, const char* table, const std::vector<Spec>& specs) {
    Written written;
    auto rs = db.OpenRecordset(table, db::RecordsetType::Dynaset);
    rs->Edit();
    Assign(*rs, table, specs, vb::Null, vb::Null, &written);
    rs->Update();
    rs->Close();
    return written;
}

std::string Describe(const std::exception& e) {
    return e.what();
}

// Undoes the transaction begun for a writer, whatever state the database is in.
void Undo(db::Database& db) {
    vb::SkipFailure("roll back report table", [&] { db.Rollback(); });
}

// Runs a writer's body as one transaction: all of it is stored, or none of it. A failure shows
// the writer's message and gives false.
template <typename Body>
bool Guarded(db::Database& db, Body&& body) {
    bool begun = false;
    try {
        db.BeginTrans();
        begun = true;
        body();
        db.CommitTrans();
        return true;
    } catch (const std::exception& e) {
        if (begun) Undo(db);
        TellUpdateFailure(Describe(e));
        return false;
    }
}

// --- table contents ---

const std::vector<Spec> kGenInfo = {
    T("Agency"),  T("Company"), T("Contractor"), T("JobNumber"), T("Location1", "Location"),
    T("Engineer")};

constexpr size_t kLocationCharacters = 255;

// The first `count` characters of a UTF-8 text, so that a cut never splits a character.
std::string FirstCharacters(const std::string& utf8, size_t count) {
    size_t characters = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        if (starts && characters++ == count) return utf8.substr(0, i);
    }
    return utf8;
}

// The project file's name without its folders, or a note that the project was never saved.
std::string ProjectFileShown() {
    const std::string& path = store::ProjectFileName;
    if (path.empty()) return text::kProjectNotSaved;
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const std::vector<Spec> kTrTr = {V("TrInADTT"), V("TrInADT"), V("TrInPerTruck"), V("TrInRESAL"),
                                 V("TrInFESAL")};

const std::vector<Spec> kFlexDesign = {V("SN"), V("FLEXE18"), V("FLEXREL"), V("FLEXDEV"),
                                       V("RM"), V("FLEXPO"),  V("FLEXPT"),  U("uRM", "RM")};

const std::vector<Spec> kLayer = {V("LDLayerNumber"),
                                  T("LDLayerMat"),
                                  V("LDLayerCoef"),
                                  V("LDDrainCoef"),
                                  V("LDLayerThick"),
                                  V("SN", "LDLayerStructNo"),
                                  V("LDAdditThickness", "LDAdditThick")};
constexpr int kLayerRows = 6;

// The rigid design writes the values first, the overlays each unit beside its value.
const std::vector<Spec> kSubgradeRigid = {
    V("MRSG"),          V("MRSB"),          V("SBD"),         V("SGD"),         V("LS"),     V("K"),
    U("uMRSG", "MRSG"), U("uMRSB", "MRSB"), U("uSBD", "SBD"), U("uSGD", "SGD"), U("uK", "K")};
// The overlays' k is the existing pavement's EXISTK, not the new rigid design's K.
const std::vector<Spec> kSubgradeOverlay = {
    V("MRSG"), U("uMRSG", "MRSG"), V("MRSB"),        U("uMRSB", "MRSB"),
    V("SBD"),  U("uSBD", "SBD"),   V("SGD"),         U("uSGD", "SGD"),
    V("LS"),   V("K", "EXISTK"),   U("uK", "EXISTK")};

const std::vector<Spec> kRigid = {
    V("DEPTH"),     V("RIGE18"),    V("RIGREL"),  V("RIGDEV"), V("MR"),    V("EC"),
    V("J"),         V("K"),         V("C"),       V("RIGPO"),  V("RIGPT"), U("uDEPTH", "DEPTH"),
    U("uMR", "MR"), U("uEC", "EC"), U("uK", "K"), U("uC", "C")};

const std::vector<Spec> kCostAnalysis = {V("InterestRate"), V("InflationRate"), V("DiscountRate"),
                                         V("AnalysisPeriodA"), V("AnalysisPeriodB")};

// The joint and crack factor and the durability and fatigue factors of an overlay screen;
// nullptr where the screen has none.
struct OverlayFactors {
    const char* code;
    const char* fjc;
    const char* fdur;
    const char* ffat;
    bool unbonded;  // Fjcu: punchouts left out, its own curve
};
constexpr OverlayFactors kOverlayFactors[] = {
    {"OvAAP", "ACACPCFJC", "ACACPCFDUR", nullptr, false},
    {"OvAP", "ACPCFJC", "ACPCFDUR", "ACPCFFAT", false},
    {"OvBP", "BOLFJC", "BOLFDUR", "BOLFFAT", false},
    {"OvUP", "UBOLFJCU", nullptr, nullptr, true},
};
constexpr OverlayFactors kNoFactors = {"", nullptr, nullptr, nullptr, false};

const OverlayFactors& FactorsOf(const std::string& screenCode) {
    for (const OverlayFactors& f : kOverlayFactors) {
        if (screenCode == f.code) return f;
    }
    return kNoFactors;
}

constexpr const char* kDistressCounts[] = {"APDETJTS", "APDETCRKS", "APDETPNCH", "APDETEXP"};

const std::vector<Spec> kOvAA = {V("ACACFUTSN"),
                                 V("FLEXE18"),
                                 V("ACACREL"),
                                 U("uACACREL", "ACACREL"),
                                 V("ACACDEV"),
                                 V("EXISTRM"),
                                 U("uEXISTRM", "EXISTRM"),
                                 V("ACACPO"),
                                 V("ACACPT"),
                                 V("NDTEFFSN"),
                                 V("CONDEFFSN"),
                                 V("ACACOLLC"),
                                 V("ACEFFSN", "ACACEFFSN"),
                                 V("ACACTHICK"),
                                 U("uACACTHICK", "ACACTHICK")};

const std::vector<Spec> kOvAFP = {V("ACCSFUTSN"),
                                  V("FLEXE18"),
                                  V("ACCSREL"),
                                  U("uACCSREL", "ACCSREL"),
                                  V("ACCSDEV"),
                                  V("EXISTRM", "EXISTRM2"),
                                  U("uEXISTRM", "EXISTRM2"),
                                  V("ACCSPO"),
                                  V("ACCSPT"),
                                  V("CSPCLT"),
                                  U("uCSPCLT", "CSPCLT"),
                                  V("CSPCLC"),
                                  V("CSPCDC"),
                                  V("SUBLT"),
                                  U("uSUBLT", "SUBLT"),
                                  V("SUBLC"),
                                  V("SUBDC"),
                                  V("ACCSEFFSN"),
                                  V("ACCSTHICK"),
                                  U("uACCSTHICK", "ACCSTHICK"),
                                  V("ACCSOLLC")};

// The three overlays on PCC share one shape: 17 values, 9 of them with a unit field.
struct PccOverlay {
    const char* futureDepth;
    const char* reliability;
    const char* deviation;
    const char* po;
    const char* pt;
    const char* fjc;
    const char* fdur;
    const char* ffat;  // nullptr: the screen has no fatigue factor
    const char* effective;
    const char* overlay;
    const char* effectiveUnit;
    const char* overlayUnit;
};

std::vector<Spec> PccOverlaySpecs(const PccOverlay& o, std::vector<std::string>& units) {
    // Unit field names "u" + variable live as long as the specs that point at them.
    units = {std::string("u") + o.futureDepth, std::string("u") + o.reliability};
    std::vector<Spec> specs = {V(o.futureDepth),
                               U(units[0].c_str(), o.futureDepth),
                               V("RIGE18"),
                               U("uRIGE18", "RIGE18"),
                               V(o.reliability),
                               U(units[1].c_str(), o.reliability),
                               V(o.deviation),
                               V("EXISTMR"),
                               U("uEXISTMR", "EXISTMR"),
                               V("EXISTEC"),
                               U("uEXISTEC", "EXISTEC"),
                               V("EXISTJ"),
                               V("EXISTK"),
                               U("uEXISTK", "EXISTK"),
                               V("EXISTC"),
                               V(o.po),
                               V(o.pt),
                               V("EXISTDEPTH"),
                               U("uEXISTDEPTH", "EXISTDEPTH"),
                               V(o.fjc),
                               V(o.fdur),
                               V(o.effective),
                               U(o.effectiveUnit, o.effective),
                               V(o.overlay),
                               U(o.overlayUnit, o.overlay)};
    // A screen without a fatigue factor has that field written empty by its writer.
    if (o.ffat) specs.push_back(V(o.ffat));
    return specs;
}

// The AC overlay of AC/PCC has no fatigue factor; its existing AC layer enters Deff instead.
const PccOverlay kOvAAP = {"ACACPCFUTD", "ACACPCREL", "ACACPCDEV",   "ACACPCPO",
                           "ACACPCPT",   "ACACPCFJC", "ACACPCFDUR",  nullptr,
                           "ACACPCEFFD", "ACACPCOLT", "uACACPCEFFD", "uACACPCOLT"};
const std::vector<Spec> kOvAAPLayer = {V("ACACPCACT"), U("uACACPCACT", "ACACPCACT"),
                                       V("ACACPCFAC")};
const PccOverlay kOvAP = {"ACPCFUTD", "ACPCREL",  "ACPCDEV",  "ACPCPO",  "ACPCPT",    "ACPCFJC",
                          "ACPCFDUR", "ACPCFFAT", "ACPCEFFD", "ACPCOLT", "uACPCEFFD", "uACPCOLT"};
const PccOverlay kOvBP = {"BOLFUTDEPTH", "OLRIGREL", "OLRIGDEV",     "OLFUTPO",
                          "OLFUTPT",     "BOLFJC",   "BOLFDUR",      "BOLFFAT",
                          "BOLEFFDEPTH", "BOLDEPTH", "UBOLEFFDEPTH", "UBOLDEPTH"};

// Whitetopping is the unbonded overlay without the existing slab.
const std::vector<Spec> kOvWT = {V("WTDEPTH"),       U("uWTDEPTH", "WTDEPTH"),
                                 V("RIGE18"),        U("uRIGE18", "RIGE18"),
                                 V("OLRIGREL"),      U("uOLRIGREL", "OLRIGREL"),
                                 V("OLRIGDEV"),      V("OLMR"),
                                 U("uOLMR", "OLMR"), V("OLEC"),
                                 U("uOLEC", "OLEC"), V("OLJ"),
                                 V("EXISTK"),        U("uEXISTK", "EXISTK"),
                                 V("EXISTC"),        V("OLFUTPO"),
                                 V("OLFUTPT")};

const std::vector<Spec> kOvUP = {V("uBOLFUTDEPTH", "UBOLFUTDEPTH"),
                                 U("uUBOLFUTDEPTH", "UBOLFUTDEPTH"),
                                 V("RIGE18"),
                                 U("uRIGE18", "RIGE18"),
                                 V("OLRIGREL"),
                                 U("uOLRIGREL", "OLRIGREL"),
                                 V("OLRIGDEV"),
                                 V("OLMR"),
                                 U("uOLMR", "OLMR"),
                                 V("OLEC"),
                                 U("uOLEC", "OLEC"),
                                 V("OLJ"),
                                 V("EXISTK"),
                                 U("uEXISTK", "EXISTK"),
                                 V("EXISTC"),
                                 V("OLFUTPO"),
                                 V("OLFUTPT"),
                                 V("EXISTDEPTH"),
                                 U("uEXISTDEPTH", "EXISTDEPTH"),
                                 V("UBOLFJCU"),
                                 V("UBOLEFFD", "UBOLEFFDEPTH"),
                                 U("uUBOLEFFD", "UBOLEFFDEPTH"),
                                 V("UBOLDEPT", "UBOLDEPTH"),
                                 U("uUBOLDEPT", "UBOLDEPTH")};

// True when the k variable holds the k-value calculator's result from the inputs stored now; a k
// typed directly, or changed after the calculator handed it over, is not.
bool KFromCalculator(const char* kVariable) {
    const std::optional<double> k =
        calc::CompositeKValue(store::GetProjectRValue("MRSG"), store::GetProjectRValue("MRSB"),
                              store::GetProjectRValue("SBD"), store::GetProjectRValue("SGD"),
                              store::GetProjectRValue("LS"));
    // Within half the step of k's display format (#,##0.0), in which the calculator hands it on.
    return k && std::abs(*k - store::GetProjectRValue(kVariable)) <= 0.05 + 1e-9;
}

// Marks whether the calculator's inputs in ModulusOfSubgrade gave the k printed beside them.
bool WriteKSource(db::Database& db, const char* kVariable) {
    const bool fromCalculator = KFromCalculator(kVariable);
    auto rs = db.OpenRecordset("ModulusOfSubgrade", db::RecordsetType::Dynaset);
    rs->Edit();
    rs->SetField("KFromCalculator", fromCalculator ? 1 : 0);
    rs->Update();
    rs->Close();
    return fromCalculator;
}

// True when distress counts are stored and give the screen's joint and crack factor as it shows
// it (two decimals), so that they are the counts the factor was computed from. The screens empty
// the counts when they close; a factor typed in has none.
bool CountsGiveFactor(const OverlayFactors& f) {
    if (!f.fjc) return false;
    calc::DistressCounts counts;
    double* into[] = {&counts.joints, &counts.cracks, &counts.punchouts, &counts.expansion};
    bool any = false;
    for (size_t i = 0; i < std::size(kDistressCounts); ++i) {
        const vb::Variant stored =
            store::GetProjectRawRValueAt(kDistressCounts[i], vb::Null, vb::Null);
        if (stored.isNull() || (f.unbonded && into[i] == &counts.punchouts)) continue;
        *into[i] = stored.toDoubleOr(0.0);
        any = true;
    }
    if (!any || store::GetProjectRawRValueAt(f.fjc, vb::Null, vb::Null).isNull()) return false;
    const auto factor = calc::JointCrackFactor(calc::DistressTotal(counts, f.unbonded), f.unbonded);
    return factor &&
           std::abs(std::round(*factor * 100) / 100 - store::GetProjectRValue(f.fjc)) < 0.005;
}

// OverlayAdjFactor for one overlay screen: the distress counts its factor was computed from, its
// own durability and fatigue factors with their descriptions, each empty where the screen has
// none. True when the counts are there.
bool WriteAdjustmentFactors(db::Database& db, const OverlayFactors& f) {
    const bool counted = CountsGiveFactor(f);
    auto factor = [](const char* name) {
        return name ? Read(FieldKind::Value, name, vb::Null, vb::Null) : vb::Null;
    };
    const Variant fdur = factor(f.fdur);
    const Variant ffat = factor(f.ffat);
    auto describe = [](const Variant& v, auto describer) {
        if (v.isNull()) return vb::Null;
        const auto text = describer(v.toDoubleOr(0.0));
        return text ? Variant(*text) : vb::Null;
    };
    auto rs = db.OpenRecordset("OverlayAdjFactor", db::RecordsetType::Dynaset);
    rs->Edit();
    for (const char* name : kDistressCounts) {
        const bool left = !counted || (f.unbonded && std::string(name) == "APDETPNCH");
        rs->SetField(name, left ? vb::Null : Read(FieldKind::Value, name, vb::Null, vb::Null));
        RememberShown("OverlayAdjFactor", name, name);
    }
    rs->SetField("uAPDETJTS", screens::GetVariableUnits("APDETJTS"));
    rs->SetField("CountsGiveFjc", counted ? 1 : 0);
    rs->SetField("APDETTOT", fdur);
    rs->SetField("APBOLFJC", ffat);
    for (const auto& [field, variable] : {std::pair{"APDETTOT", f.fdur}, {"APBOLFJC", f.ffat}}) {
        if (variable) RememberShown("OverlayAdjFactor", field, variable);
    }
    rs->SetField("DurabilityAdjFactor", describe(fdur, DescribeDurabilityFactor));
    rs->SetField("FatigueAdjFactor", describe(ffat, DescribeFatigueFactor));
    rs->Update();
    rs->Close();
    return counted;
}

bool WriteSimpleTable(db::Database& db, const char* table, const std::vector<Spec>& specs) {
    return Guarded(db, [&] { WriteOneRow(db, table, specs); });
}

bool WritePccOverlay(db::Database& db, const char* table, const PccOverlay& o,
                     const std::vector<Spec>& extra = {},
                     const std::function<void(db::Recordset&)>& more = {}) {
    std::vector<std::string> units;
    std::vector<Spec> specs = PccOverlaySpecs(o, units);
    specs.insert(specs.end(), extra.begin(), extra.end());
    return Guarded(db, [&] {
        auto rs = db.OpenRecordset(table, db::RecordsetType::Dynaset);
        rs->Edit();
        Assign(*rs, table, specs, vb::Null, vb::Null);
        if (!o.ffat) rs->SetField("ACPCFFAT", vb::Null);
        if (more) more(*rs);
        rs->Update();
        rs->Close();
    });
}

// Writes what the page says under a thickness stored at its minimum into the table's row; empty
// when it says nothing.
void WriteMinimumNote(db::Database& db, const char* table, const std::optional<std::string>& note) {
    auto rs = db.OpenRecordset(table, db::RecordsetType::Dynaset);
    rs->Edit();
    rs->SetField("MinimumNote", note.value_or(""));
    rs->Update();
    rs->Close();
}

// The number of rows of a grid variable in the project (its largest row index); with an
// alternative, of that alternative's rows.
int GridRows(const std::string& name, int alternative = 0) {
    if (!store::ProjectDatabase) return 0;
    try {
        Variant n = store::ProjectDatabase->Scalar(
            alternative == 0 ? "SELECT Max(Dim1) FROM Project WHERE Name = ? AND Dim2 IS NULL"
                             : "SELECT Max(Dim1) FROM Project WHERE Name = ? AND Dim2 = ?",
            alternative == 0 ? std::vector<Variant>{Variant(name)}
                             : std::vector<Variant>{Variant(name), Variant(alternative)});
        return n.isNull() || n.isEmpty() ? 0 : static_cast<int>(n.toDouble());
    } catch (...) {
        return 0;
    }
}

// A cost-list number as its page shows it: the quantity in the unit its row names, every other
// column with its variable's format; empty is 0.
double CostListNumber(const std::string& name, const Variant& row, const Variant& n) {
    const std::string text = store::GetRehabCostValueText(name, row, n);
    return text.empty() ? 0.0 : vb::CDbl(Variant(text));
}

void WritePavementTable(db::Database& db, const char* table, int alternative,
                        const calc::AlternativeCosts& costs) {
    const Variant n(alternative);
    const Variant first(1);
    // Every row of the page, so that each costed one prints: rows are added beyond the shipped
    // ones until the table holds the initial cost and each row of the page.
    const int rows = static_cast<int>(costs.rowPresentWorth.size());
    const int held =
        static_cast<int>(db.Scalar(std::string("SELECT Count(*) FROM ") + table).toDoubleOr(0));
    for (int i = held; i < rows + 1; ++i)
        db.Execute(std::string("INSERT INTO ") + table + " DEFAULT VALUES");
    auto rs = db.OpenRecordset(table, db::RecordsetType::Dynaset);
    // Row 1: the initial cost, the stored English numbers summed unconverted.
    const Variant sum =
        common::NullToZero(common::SumField(*store::ProjectDatabase, "RValue", "Project",
                                            "Name = 'InitialItemCost' AND Dim2 = ?", {n}));
    // Every row repeats the alternative's description.
    const Variant description = Read(FieldKind::Text, "PavDesc", first, n);
    rs->Edit();
    rs->SetField("PavDesc", description);
    rs->SetField("MaintYear", "0");
    rs->SetField("MaintItem", "Initial Cost");
    rs->SetField("MaintQuantity", 0);
    rs->SetField("MaintUnitCost", 0);
    rs->SetField("MAintItemCost", sum.toDoubleOr(0.0));
    rs->SetField("PWCostM", 0);
    rs->SetField("Number", 0);
    rs->Update();
    rs->MoveNext();
    for (int k = 1; k <= rows; ++k) {
        const Variant row(k);
        rs->Edit();
        rs->SetField("PavDesc", description);
        rs->SetField("MaintYear", Read(FieldKind::Text, "RehabYear", row, n));
        rs->SetField("MaintItem", Read(FieldKind::Text, "RehabItem", row, n));
        rs->SetField("MaintQuantity", CostListNumber("RehabQuantity", row, n));
        rs->SetField("MaintUnit", Read(FieldKind::Text, "RehabUnit", row, n));
        rs->SetField("MaintUnitCost", CostListNumber("RehabUnitCost", row, n));
        // The texts the layout prints: the page's own, with the decimals its unit gives them.
        rs->SetField("MaintQuantityText", store::GetRehabCostValueText("RehabQuantity", row, n));
        rs->SetField("MaintUnitCostText", store::GetRehabCostValueText("RehabUnitCost", row, n));
        // The annual maintenance over the period in force, from the cost model, because the
        // stored row is only as new as the page's last edit.
        rs->SetField("MAintItemCost",
                     k == 1 ? costs.maintenance : CostListNumber("RehabItemCost", row, n));
        // From the cost model at the rates in force, because the stored present worth of a row
        // is only as new as the row's last edit.
        rs->SetField("PWCostM", costs.rowPresentWorth[k - 1]);
        rs->SetField("Number", k);
        rs->Update();
        rs->MoveNext();
    }
    rs->Close();
}

// The present worth of each alternative's maintenance and rehabilitation rows, the sum of the
// rows the report prints.
void WriteRehabPresentWorth(db::Database& db, const calc::CostModel& model) {
    const auto sum = [](const calc::AlternativeCosts& costs) {
        double total = 0;
        for (double pw : costs.rowPresentWorth) total += pw;
        return total;
    };
    auto rs = db.OpenRecordset("CostAnalysis", db::RecordsetType::Dynaset);
    rs->Edit();
    rs->SetField("RehabPresentWorthA", sum(model.a));
    rs->SetField("RehabPresentWorthB", sum(model.b));
    rs->Update();
    rs->Close();
}

// A number as the cost page shows it, or Null for an empty cell, so that a blank prints blank.
Variant PageNumber(const std::string& text) {
    if (text.empty()) return vb::Null;
    return vb::CDbl(Variant(text));
}

// The initial-cost items of one alternative as its page lists them: every row with an item or a
// cost, each with its quantity, unit, unit cost and cost. The table is rebuilt on each run.
void WriteInitialItems(db::Database& db, const char* table, int alternative) {
    const Variant n(alternative);
    db.Execute(std::string("DELETE FROM ") + table);
    auto rs = db.OpenRecordset(table, db::RecordsetType::Dynaset);
    const int rows =
        std::max(GridRows("InitialItem", alternative), GridRows("InitialItemCost", alternative));
    for (int i = 1; i <= rows; ++i) {
        const Variant row(i);
        auto page = [&](const char* name) { return store::GetInitialCostValueText(name, row, n); };
        const std::string item = page("InitialItem");
        const Variant cost = PageNumber(page("InitialItemCost"));
        if (vb::Trim(item).empty() && (cost.isNull() || cost.toDouble() == 0)) continue;
        rs->AddNew();
        rs->SetField("Number", i);
        rs->SetField("Item", item);
        rs->SetField("Quantity", PageNumber(page("InitialQuantity")));
        rs->SetField("Unit", page("InitialUnit"));
        rs->SetField("UnitCost", PageNumber(page("InitialUnitCost")));
        rs->SetField("QuantityText", page("InitialQuantity"));
        rs->SetField("UnitCostText", page("InitialUnitCost"));
        rs->SetField("ItemCost", cost);
        rs->Update();
    }
    rs->Close();
}

std::string WallClockMadeOn() {
    return QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm").toStdString();
}

ReportClock& reportClock() {
    static ReportClock clock;
    return clock;
}

LccAnalysisWriter& lccWriter() {
    static LccAnalysisWriter writer;
    return writer;
}

}  // namespace

// --- general information ---

bool WriteGenInfoReport(db::Database& db) {
    return Guarded(db, [&] {
        auto rs = db.OpenRecordset("GenInfo", db::RecordsetType::Dynaset);
        rs->Edit();
        for (const Spec& s : kGenInfo) {
            std::string v = Read(s.kind, s.variable(), vb::Null, vb::Null).toString();
            if (std::string(s.field) == "Location1") v = FirstCharacters(v, kLocationCharacters);
            rs->SetField(s.field, v);
        }
        // What every page of a report carries beside the project's own texts.
        rs->SetField("Program", std::string(sys::kAppTitle) + " " + common::ProgramVersion());
        rs->SetField("MadeOn", reportClock() ? reportClock()() : WallClockMadeOn());
        rs->SetField("ProjectFile", ProjectFileShown());
        rs->SetField("uESAL", screens::GetVariableUnits("RIGE18"));
        rs->SetField("uSN", screens::GetVariableUnits("SN"));
        rs->Update();
        rs->Close();
    });
}

// --- traffic ---

namespace {

// A figure an ESAL screen computes, as the screen shows it: formatted as the variable's values
// are shown and read back as a number; Null when the screen shows none.
Variant ShownFigure(const char* name, const std::optional<double>& english) {
    if (!english) return vb::Null;
    const std::string text = store::FormatProjectNumber(name, *english);
    if (text.empty()) return vb::Null;
    return vb::CDbl(Variant(text));
}

// The design ESAL totals a traffic report prints are those its screen computes from its inputs,
// not the stored ones: looking at a traffic screen does not store its totals, so the stored
// ones may belong to another screen or to inputs since changed.
void SetShownTotals(db::Recordset& rs, const char* table, const std::optional<double>& rigid,
                    const std::optional<double>& flexible) {
    RememberShown(table, "RIGE18", "RIGE18");
    RememberShown(table, "FLEXE18", "FLEXE18");
    rs.SetField("RIGE18", ShownFigure("RIGE18", rigid));
    rs.SetField("FLEXE18", ShownFigure("FLEXE18", flexible));
}

}  // namespace

bool WriteTrFaReport(db::Database& db, UnsetPeriod unset) {
    return Guarded(db, [&] {
        std::string facType = text::kDesignLane;
        std::string lane;
        std::string direction;
        if (store::GetProjectRValue("TRFACTYPE") == 2) {
            const bool twoWay = store::GetProjectRValue("TRWAY") == 2;
            facType = twoWay ? text::kTotalTraffic2Way : text::kTotalTraffic1Way;
            // The layouts label them: the value and its unit alone, nothing for an empty box.
            const auto percent = [](const char* name) {
                if (store::GetProjectValueText(name, vb::Null, vb::Null).empty())
                    return std::string();
                return vb::CStr(DisplayNumber(name, vb::Null, vb::Null)) + text::kPercent;
            };
            lane = percent("TRLANDIS");
            if (twoWay) direction = percent("TRDIRDIS");
        }
        const double period = store::GetProjectRValue("TrPer");
        const char* periodText = period == 1                  ? "Day"
                                 : period == 2                ? "Month"
                                 : period == 3                ? "Year"
                                 : unset == UnsetPeriod::Year ? "Year"
                                                              : "Day";

        auto rs = db.OpenRecordset("TrFa", db::RecordsetType::Dynaset);
        rs->Edit();
        Assign(*rs, "TrFa",
               {V("TRAFFICDEPTH"), U("uTRAFFICDEPTH", "TRAFFICDEPTH"), V("TRAFFICSN"), V("PT"),
                V("Life", "LIFE"), V("GrowthRate", "GROWTHRATE")},
               vb::Null, vb::Null);
        rs->SetField("TrPer", periodText);
        rs->SetField("TRLANDIS", lane);
        rs->SetField("TRDIRDIS", direction);
        rs->SetField("trFacType", facType);
        rs->Update();
        rs->Close();
    });
}

bool WriteTrTrReport(db::Database& db) {
    const bool shared = WriteTrFaReport(db);
    const bool own = Guarded(db, [&] {
        auto rs = db.OpenRecordset("TrTr", db::RecordsetType::Dynaset);
        rs->Edit();
        Assign(*rs, "TrTr", kTrTr, vb::Null, vb::Null);
        SetShownTotals(*rs, "TrTr", calc::TrafficFactorTotal(calc::Pavement::Rigid),
                       calc::TrafficFactorTotal(calc::Pavement::Flexible));
        rs->Update();
        rs->Close();
    });
    return own && shared;
}

bool WriteTrVeReport(db::Database& db) {
    const bool shared = WriteTrFaReport(db, UnsetPeriod::Year);
    const bool own = Guarded(db, [&] {
        auto rs = db.OpenRecordset("TrVe", db::RecordsetType::Dynaset);
        for (int n = 51; n <= 70; ++n) {
            const std::string aw = "AW" + std::to_string(n);
            const std::string at = "AT" + std::to_string(n);
            rs->Edit();
            rs->SetField(aw, DisplayNumber(aw, vb::Null, vb::Null));
            RememberShown("TrVe", aw.c_str(), aw.c_str());
            const std::string code = store::GetProjectValueText(at, vb::Null, vb::Null);
            rs->SetField(at, calc::AxleTypeWord(code.empty() ? 0 : vb::CInt(Variant(code))));
            rs->Update();
        }
        rs->Edit();
        Assign(*rs, "TrVe", {V("NA53"), V("NA56"), V("NA59"), V("NA62"), V("NA65"), V("NA70")},
               vb::Null, vb::Null);
        SetShownTotals(*rs, "TrVe", calc::VehicleTableEsal(calc::Pavement::Rigid),
                       calc::VehicleTableEsal(calc::Pavement::Flexible));
        rs->SetField("uAW", screens::GetVariableUnits("AW51"));
        rs->Update();
        rs->Close();
    });
    return own && shared;
}

namespace {

// The axle groups a report lists, with their ESAL as the axle-data screen computes them.
struct AxleGroup {
    int row = 0;
    std::optional<double> rigid, flexible;
};

// Every axle group with a type and a load, gaps in the grid skipped, up to the most a report
// lists: the rows the totals are summed over.
std::vector<AxleGroup> ListedAxleGroups() {
    std::vector<AxleGroup> groups;
    const int rows = GridRows("AxleType");
    for (int i = 1; i <= rows && static_cast<int>(groups.size()) < kMaxAxleRows; ++i) {
        const Variant row(i);
        // A load that is no number is shown empty, not as 0: its row is listed.
        if (DisplayNumber("AxleWeight", row, vb::Null) == 0 &&
            !store::ProjectValueUnreadable("AxleWeight", row, vb::Null)) {
            continue;
        }
        if (store::GetProjectValueText("AxleType", row, vb::Null).empty()) continue;
        const auto r = static_cast<int16_t>(i);
        groups.push_back({i, calc::AxleRowEsal(calc::Pavement::Rigid, r),
                          calc::AxleRowEsal(calc::Pavement::Flexible, r)});
    }
    return groups;
}

// The sum of the groups' ESAL of one pavement; nullopt when a group has none.
std::optional<double> SumOfGroups(const std::vector<AxleGroup>& groups,
                                  std::optional<double> AxleGroup::*esal) {
    double sum = 0;
    for (const AxleGroup& g : groups) {
        if (!(g.*esal)) return std::nullopt;
        sum += *(g.*esal);
    }
    return sum;
}

}  // namespace

bool WriteTrAxReport(db::Database& db) {
    const bool shared = WriteTrFaReport(db, UnsetPeriod::Year);
    const bool own = Guarded(db, [&] {
        const std::vector<AxleGroup> groups = ListedAxleGroups();
        const std::optional<double> rigid = SumOfGroups(groups, &AxleGroup::rigid);
        const std::optional<double> flexible = SumOfGroups(groups, &AxleGroup::flexible);
        db.Execute("Delete * From TrAx");
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        auto rs = db.OpenRecordset("TrAx", db::RecordsetType::Dynaset);
        for (const AxleGroup& g : groups) {
            const Variant row(g.row);
            rs->AddNew();
            Assign(*rs, "TrAx", {T("AxleType"), V("AxleWeight"), {"NumOfAxles", FieldKind::Count}},
                   row, vb::Null);
            rs->SetField("RE18", ShownFigure("RE18", g.rigid));
            rs->SetField("FE18", ShownFigure("FE18", g.flexible));
            RememberShown("TrAx", "RE18", "RE18");
            RememberShown("TrAx", "FE18", "FE18");
            SetShownTotals(*rs, "TrAx", rigid, flexible);
            rs->SetField("uAxleWeight", screens::GetVariableUnits("AxleWeight"));
            rs->Update();
        }
        rs->Close();
    });
    return own && shared;
}

// --- design and cost ---

// The layers' total structural number and the layer screen's check of it against the design SN,
// as that screen shows them; both empty while no layer gives a number.
void WriteStructureCheck(db::Database& db) {
    const std::string total = store::GetProjectValueText("SSN", vb::Null, vb::Null);
    auto rs = db.OpenRecordset("FlexPavementDesign", db::RecordsetType::Dynaset);
    rs->Edit();
    rs->SetField("SSN", Read(FieldKind::Value, "SSN", vb::Null, vb::Null));
    RememberShown("FlexPavementDesign", "SSN", "SSN");
    rs->SetField("StructureCheck",
                 total.empty()
                     ? vb::Null
                     : Variant(calc::CheckStructure(
                                   store::GetProjectValueText("SN", vb::Null, vb::Null), total)
                                   .text));
    rs->Update();
    rs->Close();
}

bool WriteFlexPavementDesignReport(db::Database& db) {
    return Guarded(db, [&] {
        WriteOneRow(db, "FlexPavementDesign", kFlexDesign);
        WriteStructureCheck(db);
        auto rs = db.OpenRecordset("LayerThickness", db::RecordsetType::Dynaset);
        for (int i = 1; i <= kLayerRows; ++i) {
            rs->Edit();
            AssignShown(*rs, "LayerThickness", kLayer, Variant(i), vb::Null);
            // Worked out as the layer screen shows it, for the SN printed: the stored one is only
            // as new as that screen's last showing, and a Solve For since may have changed SN,
            // or an a or m of 0 an older file holds leave the row none.
            rs->SetField(
                "LDAdditThickness",
                ShownFigure("LDAdditThick", calc::HeldLayerAdditThick(static_cast<int16_t>(i))));
            // The layer's own number and the thickness unit, which the layout prints.
            rs->SetField("LayerNo", i);
            rs->SetField("uLDLayerThick", screens::GetVariableUnits("LDLayerThick"));
            rs->Update();
            rs->MoveNext();
        }
        rs->Close();
    });
}

bool WriteRigidDesignReport(db::Database& db) {
    return Guarded(db, [&] {
        WriteOneRow(db, "ModulusOfSubgrade", kSubgradeRigid);
        WriteKSource(db, "K");
        WriteOneRow(db, "Rigid", kRigid);
        WriteMinimumNote(db, "Rigid", RigidMinimumNote(calc::kNewRigidNames));
    });
}

void WriteCostAnalysisReport(db::Database& db) {
    db.BeginTrans();
    try {
        WriteOneRow(db, "CostAnalysis", kCostAnalysis);
        const calc::CostModel model = calc::ComputeCostModel();
        WriteRehabPresentWorth(db, model);
        WritePavementTable(db, "PavementA", 1, model.a);
        WritePavementTable(db, "PavementB", 2, model.b);
        WriteInitialItems(db, "InitialItemsA", 1);
        WriteInitialItems(db, "InitialItemsB", 2);
        db.CommitTrans();
    } catch (...) {
        Undo(db);
        throw;
    }
}

// --- overlays ---

std::optional<std::string> DescribeDurabilityFactor(double f) {
    if (f == 1) return std::string(text::kDurabilityNone);
    if (f >= 0.96 && f <= 0.99) return std::string(text::kDurabilityCracking);
    if (f >= 0.88 && f <= 0.95) return std::string(text::kDurabilitySubstantial);
    if (f >= 0.8 && f <= 0.87) return std::string(text::kDurabilityExtensive);
    return std::nullopt;
}

std::optional<std::string> DescribeFatigueFactor(double f) {
    if (f >= 0.97 && f <= 1.0) return std::string(text::kFatigueFew);
    if (f >= 0.94 && f <= 0.96) return std::string(text::kFatigueSignificant);
    if (f >= 0.9 && f <= 0.93) return std::string(text::kFatigueLarge);
    return std::nullopt;
}

bool WriteOvAAReport(db::Database& db) {
    return WriteSimpleTable(db, "OvAA", kOvAA);
}
bool WriteOvAAPReport(db::Database& db) {
    return WritePccOverlay(db, "OvAAP", kOvAAP, kOvAAPLayer);
}
bool WriteOvAFPReport(db::Database& db) {
    return WriteSimpleTable(db, "OvAFP", kOvAFP);
}
bool WriteOvAPReport(db::Database& db) {
    return WritePccOverlay(db, "OvAP", kOvAP);
}
bool WriteOvBPReport(db::Database& db) {
    return WritePccOverlay(db, "OvBP", kOvBP, {}, [](db::Recordset& rs) {
        rs.SetField("MinimumNote", BondedMinimumNote().value_or(""));
    });
}
bool WriteOvUPReport(db::Database& db) {
    return Guarded(db, [&] {
        WriteOneRow(db, "OvUP", kOvUP);
        WriteMinimumNote(db, "OvUP", UnbondedMinimumNote());
    });
}
bool WriteOvWTReport(db::Database& db) {
    return Guarded(db, [&] {
        WriteOneRow(db, "OvWT", kOvWT);
        WriteMinimumNote(db, "OvWT", RigidMinimumNote(calc::kWhitetoppingNames));
    });
}

bool WriteOverlayReport(const std::string& screenCode, db::Database& db, bool& hasSupportData) {
    bool support = false;
    const bool shared = Guarded(db, [&] {
        WriteOneRow(db, "ModulusOfSubgrade", kSubgradeOverlay);
        const bool kFromCalculator = WriteKSource(db, "EXISTK");
        const bool counted = WriteAdjustmentFactors(db, FactorsOf(screenCode));
        // The full unbonded report when it has the calculator inputs behind its k or the counts
        // behind its factor to print.
        support = kFromCalculator || counted;
    });
    if (!shared) return false;
    hasSupportData = support;

    static const std::pair<const char*, bool (*)(db::Database&)> kWriters[] = {
        {"OvAA", WriteOvAAReport}, {"OvAAP", WriteOvAAPReport}, {"OvAFP", WriteOvAFPReport},
        {"OvAP", WriteOvAPReport}, {"OvBP", WriteOvBPReport},   {"OvUP", WriteOvUPReport},
        {"OvWT", WriteOvWTReport}};
    for (const auto& [code, writer] : kWriters) {
        if (screenCode == code) return writer(db);
    }
    return true;
}

// --- what a report without a balance flag has to print ---

namespace {

// Whether any project row of these variables holds a number or a text, a grid row included.
bool AnyStored(const std::vector<const char*>& names) {
    if (!store::ProjectDatabase) return false;
    std::string list;
    std::vector<Variant> args;
    for (const char* name : names) {
        list += list.empty() ? "?" : ", ?";
        args.emplace_back(name);
    }
    const Variant n = store::ProjectDatabase->Scalar(
        "SELECT count(*) FROM Project WHERE Name IN (" + list +
            ") AND (RValue IS NOT NULL OR trim(ifnull(SValue, '')) <> '')",
        args);
    return n.toDoubleOr(0) > 0;
}

}  // namespace

bool ReportScreenHoldsData(const std::string& code) {
    if (code == "TrTr")
        return AnyStored({"TrInADTT", "TrInADT", "TrInPerTruck", "TrInRESAL", "TrInFESAL"});
    if (code == "TrVe") {
        std::vector<std::string> names;
        for (int n = 51; n <= 70; ++n) names.push_back("AW" + std::to_string(n));
        for (const char* na : {"NA53", "NA56", "NA59", "NA62", "NA65", "NA70"}) names.push_back(na);
        std::vector<const char*> pointers;
        for (const std::string& name : names) pointers.push_back(name.c_str());
        return AnyStored(pointers);
    }
    if (code == "TrAx") return AnyStored({"AxleType"}) && AnyStored({"AxleWeight"});
    if (code == "LCA1" || code == "LCA2")
        return AnyStored(
            {"PavDesc", "InitialItem", "InitialItemCost", "RehabItem", "RehabItemCost"});
    return true;
}

// --- numbers as their screens show them ---

namespace {

std::optional<std::string> ShownNumber(const std::map<std::string, std::string>& variables,
                                       const std::string& table, const std::string& field,
                                       const Variant& value) {
    const auto it = variables.find(FieldKey(table, field));
    if (it == variables.end() || !value.isNumber()) return std::nullopt;
    const std::string pattern = store::DisplayPattern(it->second, value);
    if (pattern.empty()) return std::nullopt;
    // The value was read from its shown text: it prints with the decimals shown there (a typed
    // 20.5 years as 20.5, not 21).
    return vb::Format(value, store::PatternKeepingDecimals(pattern, value.toDouble()));
}

}  // namespace

std::optional<std::string> ShownReportNumber(const std::string& table, const std::string& field,
                                             const Variant& value) {
    return ShownNumber(ShownVariables(), table, field, value);
}

ui::ReportData ReportDataNow(const db::Database& db) {
    return ui::TakeReportData(
        db, [variables = ShownVariables()](const std::string& table, const std::string& field,
                                           const Variant& value) {
            return ShownNumber(variables, table, field, value);
        });
}

// --- life-cycle cost totals ---

namespace {
// The texts told by the report command running now, kept only while one runs.
struct ToldUpdateFailures {
    bool kept = false;
    std::set<std::string> texts;
};
ToldUpdateFailures gToldUpdateFailures;
}  // namespace

void TellUpdateFailure(const std::string& description) {
    const std::string text = std::string(text::kErrorUpdating) + description;
    if (gToldUpdateFailures.kept && !gToldUpdateFailures.texts.insert(text).second) return;
    sys::MsgBox(text, sys::Buttons::OK);
}

UpdateFailuresToldOnce::UpdateFailuresToldOnce() : owner_(!gToldUpdateFailures.kept) {
    gToldUpdateFailures.kept = true;
}

UpdateFailuresToldOnce::~UpdateFailuresToldOnce() {
    if (!owner_) return;
    gToldUpdateFailures.kept = false;
    gToldUpdateFailures.texts.clear();
}

void SetLccAnalysisWriter(LccAnalysisWriter writer) {
    lccWriter() = std::move(writer);
}

void SetReportClock(ReportClock clock) {
    reportClock() = std::move(clock);
}

bool WriteLccAnalysisIfInstalled(db::Database& db) {
    return !lccWriter() || lccWriter()(db);
}

}  // namespace kv::reports
