#pragma once
// Deflection back-calculation per test point and the averages over the test points.
#include <string>

#include "platform/vb/variant.h"

namespace kv::calc {

void CalcAvgNDTRM(const std::string& name);
void CalcAvgNDTEffEp(const std::string& name);
void CalcAvgBackL(const std::string& name);
void CalcAvgStatK(const std::string& name);
void CalcAvgBackLC(const std::string& name);
void CalcAvgStatKC(const std::string& name);
void CalcAvgNDTEC(const std::string& name);
void CalcAvgNDTE(const std::string& name);

void CalcNDTRM(const std::string& name, int16_t row, const vb::Variant& second);
void CalcNDTEffEp(const std::string& name, int16_t row, const vb::Variant& second);
void CalcArea(const std::string& name, int16_t row, const vb::Variant& second);
void CalcBackL(const std::string& name, int16_t row, const vb::Variant& second);
void CalcDynK(const std::string& name, int16_t row, const vb::Variant& second);
void CalcStatK(const std::string& name, int16_t row, const vb::Variant& second);
void CalcNDTE(const std::string& name, int16_t row, const vb::Variant& second);
void CalcAreaC(const std::string& name, int16_t row, const vb::Variant& second);
void CalcBackLC(const std::string& name, int16_t row, const vb::Variant& second);
void CalcStatKC(const std::string& name, int16_t row, const vb::Variant& second);
void CalcDynKC(const std::string& name, int16_t row, const vb::Variant& second);
void CalcNDTEC(const std::string& name, int16_t row, const vb::Variant& second);

}  // namespace kv::calc
