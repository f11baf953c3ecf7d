#pragma once
// Load equivalency factors and ESAL totals.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/variant.h"

namespace kv::calc {

// What the traffic-factor ESAL needs of the traffic-factor screen: whether its option for the
// truck traffic entered directly (OpADTT) is set.
class TrafficContext {
  public:
    virtual ~TrafficContext() = default;
    virtual bool AdttEntered() const = 0;
};
// The context in force (default: the option is not set); the traffic screen installs its own.
TrafficContext& trafficContext();
TrafficContext* SetTrafficContext(TrafficContext* context);  // returns the previous one

// Pure arithmetic (English units: loads in kips, D in inches). Where an equation has no value
// (a logarithm of a number at or below 0, a negative base under a fractional power, an overflow)
// these throw vb::VbError 5 (invalid procedure call) or 6 (overflow), as the first version's
// runtime.

// Growth over `life` years at `growthRatePercent` per year; `life` itself for a rate of 0.
double GrowthFactor(double growthRatePercent, double life);
// 365.25 for counts per day (1), 12 per month (2), 1 otherwise.
double PeriodFactor(int16_t period);
// Load equivalency factor W18/Wx of an axle group of `axles` axles carrying `loadKips`.
double RigidLoadEquivalency(double loadKips, int16_t axles, double slabDepth, double pt);
double FlexibleLoadEquivalency(double loadKips, int16_t axles, double sn, double pt);

// Scalar traffic inputs of one ESAL computation.
struct TrafficInputs {
    double growthRate = 0;    // GROWTHRATE, percent
    double life = 0;          // LIFE, years
    double trafficDepth = 0;  // TRAFFICDEPTH
    double trafficSn = 0;     // TRAFFICSN
    double pt = 0;            // PT
    double facType = 0;       // TRFACTYPE
    double way = 0;           // TRWAY
    double dirDis = 0;        // TRDIRDIS, percent
    double lanDis = 0;        // TRLANDIS, percent
};
// Reads the inputs above from the project store.
TrafficInputs ReadTrafficInputs();
// The factor of the directional and lane distribution (1 unless TRFACTYPE is 2).
double DistributionFactor(const TrafficInputs& in);
// ESAL of one axle group for both pavements; both 0 when code x load x repetitions is 0.
struct AxleEsals {
    double rigid = 0.0;
    double flexible = 0.0;
};
AxleEsals AxleEsal(const TrafficInputs& in, int16_t axleCode, double loadKips, double repetitions,
                   int16_t period);
// The same into two variables, set in turn: rigid first (so a flexible ESAL that overflows
// leaves the rigid one set).
void AxleEsal(const TrafficInputs& in, int16_t axleCode, double loadKips, double repetitions,
              int16_t period, double& rigidEsal, double& flexEsal);
// The same for one pavement only: the other pavement's equation is not evaluated, so inputs
// for which only that one has no value do not stop this one.
enum class Pavement { Rigid, Flexible };
double AxleEsalFor(Pavement pavement, const TrafficInputs& in, int16_t axleCode, double loadKips,
                   double repetitions, int16_t period);
// Traffic-factor ESAL: daily trucks x ESAL per truck x 365.25 x growth x distribution.
double TrafficFactorEsal(const TrafficInputs& in, double trucksPerDay, double esalPerTruck);

// The totals and rows the three ESAL screens show, computed from the inputs in the store as the
// screens compute them, without writing anything: nullopt where an equation has no value (the
// screen then shows no figure). A store that cannot be read throws.
// Axle-data row `row` (its type, load and count with the shared traffic inputs and TrPer).
std::optional<double> AxleRowEsal(Pavement pavement, int16_t row);
// The vehicle table's total.
std::optional<double> VehicleTableEsal(Pavement pavement);
// The traffic factors' total, with the truck traffic the traffic context says was entered.
std::optional<double> TrafficFactorTotal(Pavement pavement);

// Store-backed routines.
void CalcAxleESAL(int16_t axleCode, double loadKips, double repetitions, int16_t period,
                  double& rigidEsal, double& flexEsal);
// 1 "Single", 2 "Tandem", 3 "Tridem" (exact text of AxleType at (row, Null)); 0 otherwise.
int16_t GetAxleTypeCode(const int16_t& row);
// An axle-data row whose type is a text none of the types ("Quad", "single"; an empty type is
// no axle instead): the row and the axle totals give no figure while one is held.
struct HeldAxleTypeText {
    int16_t row = 0;
    std::string text;
};
// Those rows, in row order; none without a project. Rows that cannot be read throw.
std::vector<HeldAxleTypeText> HeldNonAxleTypes();
// True for the calculation keys whose results read the axle-data rows' types (the rows' and the
// totals' ESAL), compared with case as the dispatch compares keys.
bool ReadsAxleTypes(std::string_view key);
void CalcVehicleESAL(double& flexTotal, double& rigidTotal);

void CalcTotalRigidESAL(const std::string& name);
void CalcTotalFlexESAL(const std::string& name);
void CalcVehicleRigidESAL(const std::string& name);
void CalcVehicleFlexESAL(const std::string& name);
void CalcTrafficFactorRigidESAL(const std::string& name);
void CalcTrafficFactorFlexESAL(const std::string& name);
void CalcRowRigidESAL(const std::string& name, int16_t row);
void CalcRowFlexESAL(const std::string& name, int16_t row);
// The axle-data rows given as one computation: the inputs every row shares (traffic inputs and
// TrPer) are read once. Each row is converted and computed on its own; a row that fails is left
// as it was. When the shared inputs cannot be read no row is written.
void CalcRowsESAL(Pavement pavement, const std::string& name, const std::vector<vb::Variant>& rows);

}  // namespace kv::calc
