#pragma once
// Composite k-value and layer structural numbers.
#include <cstdint>
#include <string>

namespace kv::calc {

void CalcSSN(const std::string& name);
void CalcLDLayerStructNo(const std::string& name, int16_t row);
void CalcLDAdditThick(const std::string& name, int16_t row);

}  // namespace kv::calc
