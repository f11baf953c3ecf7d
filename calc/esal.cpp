#include "calc/esal.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <optional>

#include "calc/axle_types.h"
#include "calc/checked_math.h"
#include "calc/codes.h"
#include "calc/dispatch.h"
#include "common/sql_helpers.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "platform/vb/vb_error.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::calc {

namespace {

using checked::Divide;
using checked::Finite;
using checked::Log10;
using checked::Power;
using vb::Variant;

class NoTrafficScreen : public TrafficContext {
  public:
    bool AdttEntered() const override { return false; }
};

NoTrafficScreen noTrafficScreen;
TrafficContext* currentTraffic = &noTrafficScreen;

// 10^(-r) where r = log10(Wx / W18).
double EquivalencyFromLog(double r) {
    return Power(10.0, -r);
}

double SumOfRows(const std::string& name) {
    if (!store::ProjectDatabase) return 0;
    Variant sum =
        common::SumField(*store::ProjectDatabase, "RValue", "Project", "Name = ?", {Variant(name)});
    return sum.toDoubleOr(0);
}

// True when every input of codes that the calculation key reads holds one of its codes or
// nothing; the directions count for total traffic only, the one case that reads them. Otherwise
// the key computes nothing, so that no figure comes from a value its equations do not know.
bool HoldsCodes(const char* key) {
    for (const std::string& name : CodesReadBy(key)) {
        if (vb::EqualsNoCase(name, "TRWAY") && store::GetProjectRValue("TRFACTYPE") != 2) continue;
        const Variant held = store::GetProjectRawRValueAt(name, vb::Null, vb::Null);
        if (held.isNull() || held.isEmpty()) continue;
        if (!IsCodeOf(name, held.toDoubleOr(std::nan("")))) return false;
    }
    return true;
}

// The calculation key of the pavement's result.
const char* KeyOf(Pavement pavement, const char* rigidKey, const char* flexibleKey) {
    return pavement == Pavement::Rigid ? rigidKey : flexibleKey;
}

// Stores the scalar result, or clears the value when there is none.
void StoreResult(const std::string& name, std::optional<double> result) {
    if (result) {
        store::SetProjectRValue(name, *result);
    } else {
        store::ClearProjectRValueAt(name, vb::Null, vb::Null);
    }
}

const char* EsalPerTruck(Pavement pavement) {
    return pavement == Pavement::Rigid ? "TrInRESAL" : "TrInFESAL";
}

// The traffic factor total; none while a code it reads is none of its codes.
std::optional<double> TrafficFactorValue(Pavement pavement) {
    if (!HoldsCodes(KeyOf(pavement, "TrRE18tt", "TrFE18tt"))) return std::nullopt;
    const char* esalPerTruck = EsalPerTruck(pavement);
    TrafficInputs in = ReadTrafficInputs();
    double trucks = 0;
    if (trafficContext().AdttEntered()) {
        trucks = store::GetProjectRValue("TrInADTT");
    } else {
        trucks =
            store::GetProjectRValue("TrInADT") * (store::GetProjectRValue("TrInPerTruck") / 100.0);
    }
    return TrafficFactorEsal(in, trucks, store::GetProjectRValue(esalPerTruck));
}

void CalcTrafficFactorESAL(const std::string& name, Pavement pavement) {
    StoreResult(name, TrafficFactorValue(pavement));
}

// A computation's value, or nullopt when one of its equations has no value (VbError).
template <typename F>
std::optional<double> ValueOrNone(F&& compute) {
    try {
        return compute();
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
}

// The traffic inputs every axle of a table shares, and TrPer as stored.
struct SharedInputs {
    TrafficInputs traffic;
    double trPer = 0;
};
constexpr const char* kSharedNames[] = {"TrPer", "GROWTHRATE", "LIFE",  "TRAFFICDEPTH", "TRAFFICSN",
                                        "PT",    "TRFACTYPE",  "TRWAY", "TRDIRDIS",     "TRLANDIS"};
constexpr std::size_t kSharedCount = std::size(kSharedNames);

// The shared inputs from values read in the order of kSharedNames.
SharedInputs SharedFrom(const double* v) {
    SharedInputs in;
    in.trPer = v[0];
    in.traffic.growthRate = v[1];
    in.traffic.life = v[2];
    in.traffic.trafficDepth = v[3];
    in.traffic.trafficSn = v[4];
    in.traffic.pt = v[5];
    in.traffic.facType = v[6];
    // As ReadTrafficInputs: the distribution only for total-traffic counts.
    if (in.traffic.facType == 2) {
        in.traffic.way = v[7];
        in.traffic.dirDis = v[8];
        in.traffic.lanDis = v[9];
    }
    return in;
}

constexpr int16_t kPeriodPerYear = 3;

// The period code of a stored TrPer: a value none of its codes counts per year, as the ESAL
// screens show it, instead of per the code it rounds to. Throws when TrPer is no 16-bit number.
int16_t PeriodOf(double trPer) {
    const int16_t rounded = vb::CInt(Variant(trPer));
    return IsCodeOf("TrPer", trPer) ? rounded : kPeriodPerYear;
}

// The axle code of a vehicle position (0 .. 19): a value none of its codes, which the vehicle
// screen shows as no type, carries no axle instead of the type it rounds to.
int16_t VehicleAxleCodeOf(int position, double code) {
    const int16_t rounded = vb::CInt(Variant(code));
    return IsCodeOf("AT" + std::to_string(51 + position), code) ? rounded : 0;
}

struct AxleTableInputs {
    TrafficInputs traffic;
    int16_t period = 0;
    bool codesHeld = true;  // every input of codes the rows read holds one of its codes
};

// The inputs every row of the pavement's column shares, the inputs of codes checked once for
// all of them. Throws when TrPer is no 16-bit code.
AxleTableInputs ReadAxleTableInputs(Pavement pavement) {
    static const std::vector<std::string> names(std::begin(kSharedNames), std::end(kSharedNames));
    const SharedInputs shared = SharedFrom(store::GetProjectRValues(names).data());
    return {shared.traffic, PeriodOf(shared.trPer),
            HoldsCodes(KeyOf(pavement, "TrRE18", "TrFE18"))};
}

// Axle positions 51..70 of the vehicle table, read in one go with the shared inputs.
constexpr int kVehiclePositions = 20;
struct VehicleTable {
    SharedInputs shared;
    double code[kVehiclePositions];
    double load[kVehiclePositions];
    double vehicles[kVehiclePositions];  // NA of the position's vehicle row
};

VehicleTable ReadVehicleTable() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(std::begin(kSharedNames), std::end(kSharedNames));
        for (int p = 51; p <= 70; ++p) n.push_back("AT" + std::to_string(p));
        for (int p = 51; p <= 70; ++p) n.push_back("AW" + std::to_string(p));
        for (int p = 51; p <= 70; ++p) {
            n.push_back("NA" + std::to_string(p <= 65 ? 53 + 3 * ((p - 51) / 3) : 70));
        }
        return n;
    }();
    const std::vector<double> v = store::GetProjectRValues(names);
    VehicleTable table;
    table.shared = SharedFrom(v.data());
    for (int i = 0; i < kVehiclePositions; ++i) {
        table.code[i] = v[kSharedCount + i];
        table.load[i] = v[kSharedCount + kVehiclePositions + i];
        table.vehicles[i] = v[kSharedCount + 2 * kVehiclePositions + i];
    }
    return table;
}

// The vehicle table's total for one pavement; none while a code it reads is none of its codes.
std::optional<double> VehicleEsal(Pavement pavement) {
    if (!HoldsCodes(KeyOf(pavement, "TrRE18Tv", "TrFE18Tv"))) return std::nullopt;
    const VehicleTable table = ReadVehicleTable();
    double total = 0;
    for (int i = 0; i < kVehiclePositions; ++i) {
        const int16_t code = VehicleAxleCodeOf(i, table.code[i]);
        const int16_t period = PeriodOf(table.shared.trPer);
        total = Finite(total + AxleEsalFor(pavement, table.shared.traffic, code, table.load[i],
                                           table.vehicles[i], period));
    }
    return total;
}

int16_t AxleTypeCodeOf(const Variant& text) {
    return text.isText() ? static_cast<int16_t>(AxleTypeCode(text.text())) : 0;
}

// True for a text that is none of the axle types; an empty or Null type is no axle instead.
bool HoldsNoAxleType(const Variant& text) {
    return text.isText() && !text.text().empty() && AxleTypeCodeOf(text) == 0;
}

// The axle type text of an axle-data row as the calculation finds it; Null without a row.
Variant AxleTypeTextAt(int16_t row) {
    db::Recordset* lookup = store::ProjectLookup.get();
    if (!lookup) return vb::Null;
    lookup->Seek("=", {Variant("AxleType"), Variant(static_cast<int>(row)), vb::Null});
    if (lookup->NoMatch()) return vb::Null;
    return lookup->Field("SValue");
}

// The keys whose results read the axle-data rows' types.
constexpr const char* kAxleTypeKeys[] = {"TrRE18", "TrFE18", "TrRE18T", "TrFE18T"};

// The row inputs of the axle-data table, in the order of kRowNames.
constexpr const char* kRowNames[] = {"AxleType", "AxleWeight", "NumOfAxles"};

// The inputs of one axle-data row.
struct AxleRow {
    Variant type;  // the text held
    double load = 0;
    double repetitions = 0;
};

// The row's inputs from rows (the table read beforehand) or, without it, read here.
AxleRow ReadAxleRow(int16_t row, const std::vector<store::ProjectArray>* rows) {
    AxleRow r;
    if (rows) {
        // As GetAxleTypeCode and GetProjectRValueAt read them.
        const auto at = [&](std::size_t i) -> const store::StoredValue* {
            auto it = (*rows)[i].find(row);
            return it == (*rows)[i].end() ? nullptr : &it->second;
        };
        const auto number = [](const store::StoredValue* v) {
            const double d = v ? v->rvalue.toDoubleOr(0.0) : 0.0;
            return std::isfinite(d) ? d : 0.0;
        };
        const store::StoredValue* type = at(0);
        r.type = type ? type->svalue : vb::Null;
        r.load = number(at(1));
        r.repetitions = number(at(2));
    } else {
        const Variant dim1(static_cast<int>(row));
        r.type = AxleTypeTextAt(row);
        r.load = store::GetProjectRValueAt(kRowNames[1], dim1, vb::Null);
        r.repetitions = store::GetProjectRValueAt(kRowNames[2], dim1, vb::Null);
    }
    return r;
}

// The row's ESAL from its inputs.
double AxleRowValue(Pavement pavement, const AxleTableInputs& in, const AxleRow& r) {
    return AxleEsalFor(pavement, in.traffic, AxleTypeCodeOf(r.type), r.load, r.repetitions,
                       in.period);
}

// One axle-data row's ESAL; none while a code it reads is none of its codes or its type is
// none of the types.
std::optional<double> RowEsalValue(Pavement pavement, const AxleTableInputs& in, int16_t row,
                                   const std::vector<store::ProjectArray>* rows) {
    if (!in.codesHeld) return std::nullopt;
    const AxleRow r = ReadAxleRow(row, rows);
    if (HoldsNoAxleType(r.type)) return std::nullopt;
    return AxleRowValue(pavement, in, r);
}

// One axle-data row, the result written to (name, row, Null).
void RowEsal(Pavement pavement, const AxleTableInputs& in, const std::string& name, int16_t row,
             const std::vector<store::ProjectArray>* rows) {
    const Variant dim1(static_cast<int>(row));
    const AxleRow r = ReadAxleRow(row, rows);
    // A type that is none of the types gives no figure; the row is mended by typing its type,
    // which computes the row again.
    if (HoldsNoAxleType(r.type)) {
        store::ClearProjectRValueAt(name, dim1, vb::Null);
        return;
    }
    // A row computes nothing from a value that is no code, yet keeps what it holds: the screen
    // recomputes at its activation only the rows holding a figure, so that a cleared row would
    // stay empty once the code is mended.
    if (in.codesHeld)
        store::SetProjectRValueAt(name, dim1, vb::Null, AxleRowValue(pavement, in, r));
}

}  // namespace

TrafficContext& trafficContext() {
    return *currentTraffic;
}

TrafficContext* SetTrafficContext(TrafficContext* context) {
    TrafficContext* previous = currentTraffic;
    currentTraffic = context ? context : &noTrafficScreen;
    return previous == &noTrafficScreen ? nullptr : previous;
}

double GrowthFactor(double growthRatePercent, double life) {
    double g = growthRatePercent / 100.0;
    if (g == 0) return life;
    return Divide(Power(1.0 + g, life) - 1.0, g);
}

double PeriodFactor(int16_t period) {
    if (period == 1) return 365.25;
    if (period == 2) return 12.0;
    return 1.0;
}

double RigidLoadEquivalency(double loadKips, int16_t axles, double slabDepth, double pt) {
    const double l2 = axles;
    const double lx = loadKips + l2;
    double gt = Log10((4.5 - pt) * 0.333);
    double depthTerm = Power(slabDepth + 1.0, 8.46);
    double beta18 = 1.0 + Divide(3.63 * Power(19.0, 5.2), depthTerm);
    double betaX = 1.0 + Divide(3.63 * Power(lx, 5.2), depthTerm * Power(l2, 3.52));
    double r = 4.62 * Log10(19.0) - 4.62 * Log10(lx) + 3.28 * Log10(l2) + Divide(gt, betaX) -
               Divide(gt, beta18);
    return EquivalencyFromLog(r);
}

double FlexibleLoadEquivalency(double loadKips, int16_t axles, double sn, double pt) {
    const double l2 = axles;
    const double lx = loadKips + l2;
    double gt = Log10((4.2 - pt) / 2.7);
    double snTerm = Power(sn + 1.0, 5.19);
    double beta18 = 0.40 + Divide(0.081 * Power(19.0, 3.23), snTerm);
    double betaX = 0.40 + Divide(0.081 * Power(lx, 3.23), snTerm * Power(l2, 3.23));
    double r = 4.79 * Log10(19.0) - 4.79 * Log10(lx) + 4.33 * Log10(l2) + Divide(gt, betaX) -
               Divide(gt, beta18);
    return EquivalencyFromLog(r);
}

TrafficInputs ReadTrafficInputs() {
    TrafficInputs in;
    in.growthRate = store::GetProjectRValue("GROWTHRATE");
    in.life = store::GetProjectRValue("LIFE");
    in.trafficDepth = store::GetProjectRValue("TRAFFICDEPTH");
    in.trafficSn = store::GetProjectRValue("TRAFFICSN");
    in.pt = store::GetProjectRValue("PT");
    in.facType = store::GetProjectRValue("TRFACTYPE");
    if (in.facType == 2) {
        in.way = store::GetProjectRValue("TRWAY");
        in.dirDis = store::GetProjectRValue("TRDIRDIS");
        in.lanDis = store::GetProjectRValue("TRLANDIS");
    }
    return in;
}

double DistributionFactor(const TrafficInputs& in) {
    if (in.facType != 2) return 1.0;
    double directional = in.way == 2 ? in.dirDis : 100.0;
    return directional / 100.0 * (in.lanDis / 100.0);
}

namespace {

// One pavement's ESAL before the distribution: 0 when its thickness or Pt is not entered.
double UndistributedEsal(Pavement pavement, const TrafficInputs& in, int16_t axleCode,
                         double loadKips, double repetitions, double factor) {
    if (pavement == Pavement::Rigid) {
        if (in.trafficDepth == 0 || in.pt == 0) return 0;
        return Finite(RigidLoadEquivalency(loadKips, axleCode, in.trafficDepth, in.pt) *
                      repetitions * factor);
    }
    if (in.trafficSn == 0 || in.pt == 0) return 0;
    return Finite(FlexibleLoadEquivalency(loadKips, axleCode, in.trafficSn, in.pt) * repetitions *
                  factor);
}

}  // namespace

void AxleEsal(const TrafficInputs& in, int16_t axleCode, double loadKips, double repetitions,
              int16_t period, double& rigidEsal, double& flexEsal) {
    rigidEsal = 0;
    flexEsal = 0;
    if (axleCode * loadKips * repetitions == 0) return;
    double factor = Finite(GrowthFactor(in.growthRate, in.life) * PeriodFactor(period));
    const double rigid =
        UndistributedEsal(Pavement::Rigid, in, axleCode, loadKips, repetitions, factor);
    const double flex =
        UndistributedEsal(Pavement::Flexible, in, axleCode, loadKips, repetitions, factor);
    double distribution = DistributionFactor(in);
    rigidEsal = Finite(rigid * distribution);
    flexEsal = Finite(flex * distribution);
}

AxleEsals AxleEsal(const TrafficInputs& in, int16_t axleCode, double loadKips, double repetitions,
                   int16_t period) {
    AxleEsals out;
    AxleEsal(in, axleCode, loadKips, repetitions, period, out.rigid, out.flexible);
    return out;
}

double AxleEsalFor(Pavement pavement, const TrafficInputs& in, int16_t axleCode, double loadKips,
                   double repetitions, int16_t period) {
    if (axleCode * loadKips * repetitions == 0) return 0;
    double factor = Finite(GrowthFactor(in.growthRate, in.life) * PeriodFactor(period));
    const double esal = UndistributedEsal(pavement, in, axleCode, loadKips, repetitions, factor);
    return Finite(esal * DistributionFactor(in));
}

double TrafficFactorEsal(const TrafficInputs& in, double trucksPerDay, double esalPerTruck) {
    double esal = trucksPerDay * esalPerTruck * 365.25 * GrowthFactor(in.growthRate, in.life);
    return Finite(esal * DistributionFactor(in));
}

void CalcAxleESAL(int16_t axleCode, double loadKips, double repetitions, int16_t period,
                  double& rigidEsal, double& flexEsal) {
    if (axleCode * loadKips * repetitions == 0) {
        rigidEsal = 0;
        flexEsal = 0;
        return;
    }
    AxleEsal(ReadTrafficInputs(), axleCode, loadKips, repetitions, period, rigidEsal, flexEsal);
}

int16_t GetAxleTypeCode(const int16_t& row) {
    return AxleTypeCodeOf(AxleTypeTextAt(row));
}

std::vector<HeldAxleTypeText> HeldNonAxleTypes() {
    std::vector<HeldAxleTypeText> held;
    if (!store::ProjectDatabase || !store::ProjectLookup) return held;
    const auto types = store::GetProjectArrays({"AxleType"}, vb::Null);
    if (!types) throw vb::VbError(vb::err::GenericDb, "The axle types cannot be read.");
    for (const auto& [row, value] : types->front()) {
        if (HoldsNoAxleType(value.svalue))
            held.push_back({static_cast<int16_t>(row), value.svalue.text()});
    }
    std::sort(held.begin(), held.end(),
              [](const HeldAxleTypeText& a, const HeldAxleTypeText& b) { return a.row < b.row; });
    return held;
}

bool ReadsAxleTypes(std::string_view key) {
    return std::find(std::begin(kAxleTypeKeys), std::end(kAxleTypeKeys), key) !=
           std::end(kAxleTypeKeys);
}

void CalcVehicleESAL(double& flexTotal, double& rigidTotal) {
    flexTotal = 0;
    rigidTotal = 0;
    if (!HoldsCodes("TrRE18Tv")) return;
    const VehicleTable table = ReadVehicleTable();
    for (int i = 0; i < kVehiclePositions; ++i) {
        const int16_t code = VehicleAxleCodeOf(i, table.code[i]);
        const AxleEsals axle = AxleEsal(table.shared.traffic, code, table.load[i],
                                        table.vehicles[i], PeriodOf(table.shared.trPer));
        flexTotal = Finite(flexTotal + axle.flexible);
        rigidTotal = Finite(rigidTotal + axle.rigid);
    }
}

namespace {

// The sum of the axle rows' results; none while a code the key reads is none of its codes or a
// row's type is none of the types.
std::optional<double> AxleTotal(const char* key, const std::string& rowName) {
    if (!HoldsCodes(key) || !HeldNonAxleTypes().empty()) return std::nullopt;
    return Finite(SumOfRows(rowName));
}

}  // namespace

std::optional<double> AxleRowEsal(Pavement pavement, int16_t row) {
    return ValueOrNone(
        [&] { return RowEsalValue(pavement, ReadAxleTableInputs(pavement), row, nullptr); });
}

std::optional<double> VehicleTableEsal(Pavement pavement) {
    return ValueOrNone([&] { return VehicleEsal(pavement); });
}

std::optional<double> TrafficFactorTotal(Pavement pavement) {
    return ValueOrNone([&] { return TrafficFactorValue(pavement); });
}

void CalcTotalRigidESAL(const std::string& name) {
    StoreResult(name, AxleTotal("TrRE18T", "RE18"));
}

void CalcTotalFlexESAL(const std::string& name) {
    StoreResult(name, AxleTotal("TrFE18T", "FE18"));
}

void CalcVehicleRigidESAL(const std::string& name) {
    StoreResult(name, VehicleEsal(Pavement::Rigid));
}

void CalcVehicleFlexESAL(const std::string& name) {
    StoreResult(name, VehicleEsal(Pavement::Flexible));
}

void CalcTrafficFactorRigidESAL(const std::string& name) {
    CalcTrafficFactorESAL(name, Pavement::Rigid);
}

void CalcTrafficFactorFlexESAL(const std::string& name) {
    CalcTrafficFactorESAL(name, Pavement::Flexible);
}

void CalcRowRigidESAL(const std::string& name, int16_t row) {
    RowEsal(Pavement::Rigid, ReadAxleTableInputs(Pavement::Rigid), name, row, nullptr);
}

void CalcRowFlexESAL(const std::string& name, int16_t row) {
    RowEsal(Pavement::Flexible, ReadAxleTableInputs(Pavement::Flexible), name, row, nullptr);
}

void CalcRowsESAL(Pavement pavement, const std::string& name, const std::vector<Variant>& rows) {
    // Shared inputs that cannot be read fail every row, as they would row by row.
    std::optional<AxleTableInputs> in;
    std::exception_ptr sharedFailure;
    try {
        in = ReadAxleTableInputs(pavement);
    } catch (...) {
        sharedFailure = std::current_exception();
    }
    // The row inputs are read beforehand unless the results go into one of them, where each
    // row must see what the rows before it wrote.
    static const std::vector<std::string> rowNames(std::begin(kRowNames), std::end(kRowNames));
    std::optional<std::vector<store::ProjectArray>> table;
    if (in && std::none_of(rowNames.begin(), rowNames.end(),
                           [&](const std::string& n) { return vb::EqualsNoCase(n, name); })) {
        table = store::GetProjectArrays(rowNames, vb::Null);
    }
    for (const Variant& row : rows) {
        vb::SkipFailure(kRowCalculationStep, [&] {
            const int16_t r = vb::CInt(row);
            if (!in) std::rethrow_exception(sharedFailure);
            RowEsal(pavement, *in, name, r, table ? &*table : nullptr);
        });
    }
}

}  // namespace kv::calc
