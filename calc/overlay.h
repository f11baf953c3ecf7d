#pragma once
// Overlay thickness equations and the existing-layer structural numbers.
#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

namespace kv::calc {

void CalcBOLEffDepth(const std::string& name);
void CalcBOLDepth(const std::string& name);
void CalcUBOLEffDepth(const std::string& name);
void CalcUBOLDepth(const std::string& name);
void CalcACACEffSN(const std::string& name);
void CalcACACPCEffD(const std::string& name);
void CalcACACPCOverlayThick(const std::string& name);
void CalcACACThick(const std::string& name);
void CalcACCSEffSN(const std::string& name);
void CalcACCSThick(const std::string& name);
void CalcACPCEffD(const std::string& name);
void CalcACPCOverlayThick(const std::string& name);
void CalcExistEffSNSum(const std::string& name);
void CalcBOLFutDepth(const std::string& name);
void CalcUBOLFutDepth(const std::string& name);
void CalcACCSFutSN(const std::string& name);
void CalcACACFutSN(const std::string& name);
void CalcSNEffTotal(const std::string& name);
void CalcExistEffSN(const std::string& name, int16_t row, const vb::Variant& second);

}  // namespace kv::calc
