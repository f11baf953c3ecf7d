#pragma once
// The calculation keys the dispatchers understand, in the order they are compared.
#include <string>
#include <vector>

namespace kv::calc {

// Keys of CalcVariable (scalar results).
const std::vector<std::string>& ScalarKeys();
// Keys of CalcRowVariable (per-row results).
const std::vector<std::string>& RowKeys();

}  // namespace kv::calc
