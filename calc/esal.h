#pragma once
// Load equivalency factors and ESAL totals.
#include <cstdint>
#include <string>

namespace kv::calc {

void CalcTotalRigidESAL(const std::string& name);
void CalcTotalFlexESAL(const std::string& name);
void CalcVehicleRigidESAL(const std::string& name);
void CalcVehicleFlexESAL(const std::string& name);
void CalcTrafficFactorRigidESAL(const std::string& name);
void CalcTrafficFactorFlexESAL(const std::string& name);
void CalcRowRigidESAL(const std::string& name, int16_t row);
void CalcRowFlexESAL(const std::string& name, int16_t row);

}  // namespace kv::calc
