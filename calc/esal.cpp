#include "calc/esal.h"

#include <cmath>

#include "calc/checked_math.h"
#include "common/sql_helpers.h"
#include "platform/vb/convert.h"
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

int16_t ScalarCode(const std::string& name) {
    return vb::CInt(Variant(store::GetProjectRValue(name)));
}

void CalcTrafficFactorESAL(const std::string& name, const char* esalPerTruck) {
    TrafficInputs in = ReadTrafficInputs();
    double trucks = 0;
    if (trafficContext().AdttEntered()) {
        trucks = store::GetProjectRValue("TrInADTT");
    } else {
        trucks =
            store::GetProjectRValue("TrInADT") * (store::GetProjectRValue("TrInPerTruck") / 100.0);
    }
    double esal = TrafficFactorEsal(in, trucks, store::GetProjectRValue(esalPerTruck));
    store::SetProjectRValue(name, esal);
}

void CalcRowESAL(const std::string& name, int16_t row, bool rigid) {
    const Variant dim1(static_cast<int>(row));
    int16_t code = GetAxleTypeCode(row);
    double load = store::GetProjectRValueAt("AxleWeight", dim1, vb::Null);
    double repetitions = store::GetProjectRValueAt("NumOfAxles", dim1, vb::Null);
    double rigidEsal = 0;
    double flexEsal = 0;
    CalcAxleESAL(code, load, repetitions, ScalarCode("TrPer"), rigidEsal, flexEsal);
    store::SetProjectRValueAt(name, dim1, vb::Null, rigid ? rigidEsal : flexEsal);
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

void AxleEsal(const TrafficInputs& in, int16_t axleCode, double loadKips, double repetitions,
              int16_t period, double& rigidEsal, double& flexEsal) {
    rigidEsal = 0;
    flexEsal = 0;
    if (axleCode * loadKips * repetitions == 0) return;
    double factor = Finite(GrowthFactor(in.growthRate, in.life) * PeriodFactor(period));
    double rigid = 0;
    double flex = 0;
    if (in.trafficDepth != 0 && in.pt != 0) {
        rigid = Finite(RigidLoadEquivalency(loadKips, axleCode, in.trafficDepth, in.pt) *
                       repetitions * factor);
    }
    if (in.trafficSn != 0 && in.pt != 0) {
        flex = Finite(FlexibleLoadEquivalency(loadKips, axleCode, in.trafficSn, in.pt) *
                      repetitions * factor);
    }
    double distribution = DistributionFactor(in);
    rigidEsal = Finite(rigid * distribution);
    flexEsal = Finite(flex * distribution);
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
    db::Recordset* lookup = store::ProjectLookup.get();
    if (!lookup) return 0;
    lookup->Seek("=", {Variant("AxleType"), Variant(static_cast<int>(row)), vb::Null});
    if (lookup->NoMatch()) return 0;
    Variant text = lookup->Field("SValue");
    if (!text.isText()) return 0;
    if (text.text() == "Single") return 1;
    if (text.text() == "Tandem") return 2;
    if (text.text() == "Tridem") return 3;
    return 0;
}

void CalcVehicleESAL(double& flexTotal, double& rigidTotal) {
    flexTotal = 0;
    rigidTotal = 0;
    for (int position = 51; position <= 70; ++position) {
        int rowEnd = position <= 65 ? 53 + 3 * ((position - 51) / 3) : 70;
        int16_t code = ScalarCode("AT" + std::to_string(position));
        double load = store::GetProjectRValue("AW" + std::to_string(position));
        double vehicles = store::GetProjectRValue("NA" + std::to_string(rowEnd));
        double rigid = 0;
        double flex = 0;
        CalcAxleESAL(code, load, vehicles, ScalarCode("TrPer"), rigid, flex);
        flexTotal = Finite(flexTotal + flex);
        rigidTotal = Finite(rigidTotal + rigid);
    }
}

void CalcTotalRigidESAL(const std::string& name) {
    store::SetProjectRValue(name, Finite(SumOfRows("RE18")));
}

void CalcTotalFlexESAL(const std::string& name) {
    store::SetProjectRValue(name, Finite(SumOfRows("FE18")));
}

void CalcVehicleRigidESAL(const std::string& name) {
    double flex = 0;
    double rigid = 0;
    CalcVehicleESAL(flex, rigid);
    store::SetProjectRValue(name, rigid);
}

void CalcVehicleFlexESAL(const std::string& name) {
    double flex = 0;
    double rigid = 0;
    CalcVehicleESAL(flex, rigid);
    store::SetProjectRValue(name, flex);
}

void CalcTrafficFactorRigidESAL(const std::string& name) {
    CalcTrafficFactorESAL(name, "TrInRESAL");
}

void CalcTrafficFactorFlexESAL(const std::string& name) {
    CalcTrafficFactorESAL(name, "TrInFESAL");
}

void CalcRowRigidESAL(const std::string& name, int16_t row) {
    CalcRowESAL(name, row, true);
}

void CalcRowFlexESAL(const std::string& name, int16_t row) {
    CalcRowESAL(name, row, false);
}

}  // namespace kv::calc
