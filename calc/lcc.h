#pragma once
// Life-cycle cost arithmetic.
#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

namespace kv::calc {

// The discount rate of the interest and inflation rates (an empty inflation reads 0); empty,
// number and text, while the interest rate is empty.
void CalcDiscountRate(const std::string& name);
void CalcItemTotal2(const std::string& name, const vb::Variant& row, const vb::Variant& dim2);
void CalcItemTotal3(const std::string& name, const vb::Variant& row, const vb::Variant& dim2);
void CalcItemTotal4(const std::string& name, const vb::Variant& row, const vb::Variant& dim2);
void CalcPrWorthTotal3(const std::string& name, const vb::Variant& row, const vb::Variant& dim2);
void CalcPrWorthTotal4(const std::string& name, const vb::Variant& row, const vb::Variant& dim2);
void CalcPWCostM(const std::string& name, int16_t row, int16_t dim2);
void CalcMaintItemCost(const std::string& name, int16_t row, int16_t dim2);
void CalcInitialItemCost(const std::string& name, int16_t row, int16_t dim2);
void CalcRehabItemCost(const std::string& name, int16_t row, int16_t dim2);
void CalcPWCostR(const std::string& name, int16_t row, int16_t dim2);

}  // namespace kv::calc
