#include "store/project_store.h"

#include <cmath>
#include <exception>
#include <optional>

#include "platform/vb/convert.h"
#include "store/globals.h"

namespace kv::store {

namespace {

// Runs one step; a step that fails leaves its target as it was and the caller goes on.
template <typename F>
void Step(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Row keys: an Empty index is treated as Null.
Variant Key(const Variant& v) { return v.isEmpty() ? vb::Null : v; }

bool SeekProject(const std::string& name, const Variant& dim1, const Variant& dim2) {
    if (!ProjectLookup) return false;
    try {
        ProjectLookup->Seek("=", {Variant(name), Key(dim1), Key(dim2)});
        return !ProjectLookup->NoMatch();
    } catch (const std::exception&) {
        return false;
    }
}

bool SeekVariable(const std::string& name) {
    if (!VariableTable) return false;
    try {
        VariableTable->Seek("=", {Variant(name)});
        return !VariableTable->NoMatch();
    } catch (const std::exception&) {
        return false;
    }
}

// An entry that empties the value: Null, Empty or the empty text (a number never is).
bool IsEmptyEntry(const Variant& value) {
    return value.isNull() || value.isEmpty() || (value.isText() && value.text().empty());
}

// The number a value reads as (digit grouping accepted), nullopt when it is none.
std::optional<double> NumberOf(const Variant& value) {
    if (value.isDouble()) return value.dbl();
    if (value.isInteger()) return static_cast<double>(value.integer());
    if (value.isBool()) return value.boolean() ? -1.0 : 0.0;
    if (value.isText()) return vb::ParseNumber(value.text());
    return std::nullopt;
}

// A quotient as the runtime gives it: fails on division by zero or overflow.
std::optional<double> Divide(std::optional<double> n, double d) {
    if (!n || d == 0.0) return std::nullopt;
    const double q = *n / d;
    if (!std::isfinite(q)) return std::nullopt;
    return q;
}

// The text a value is stored as in SValue.
Variant TextOf(const Variant& value) {
    if (value.isNull() || value.isEmpty()) return vb::Null;
    if (value.isText()) return value;
    return Variant(vb::CStr(value));
}

// Writes the edited row; a failed write is abandoned so the cursor is not left editing.
void WriteRow() {
    try {
        ProjectLookup->Update();
    } catch (const std::exception&) {
        Step([] { ProjectLookup->CancelUpdate(); });
    }
}

bool BeginEdit() {
    try {
        ProjectLookup->Edit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// unitRow: for the cost quantities, the row whose SValue names the unit of each item.
std::string ValueText(const std::string& name, const Variant& dim1, const Variant& dim2,
                      const char* unitRow) {
    if (!SeekProject(name, dim1, dim2)) return "";
    const bool haveVariable = SeekVariable(name);
    double factor = 0.0;
    if (unitRow) {
        Variant unit = vb::Null;
        if (SeekProject(unitRow, dim1, dim2)) {
            Step([&] { unit = ProjectLookup->Field("SValue"); });
        }
        Step([&] { factor = GetConversionFactor(unit); });
        if (!SeekProject(name, dim1, dim2)) return "";
    } else if (haveVariable) {
        Step([&] { factor = GetConversionFactor(VariableTable->Field("Units")); });
    }
    // Without a Variable row the pattern cannot be read and the value is not shown.
    if (!haveVariable) return "";
    std::string result;
    Step([&] {
        const Variant pattern = VariableTable->Field("Format");
        const std::string fmt = pattern.isNull() || pattern.isEmpty() ? "" : pattern.toString();
        const Variant rvalue = ProjectLookup->Field("RValue");
        if (rvalue.isNull() || rvalue.isEmpty()) {
            const Variant svalue = ProjectLookup->Field("SValue");
            result = vb::Format(svalue.isNull() ? Variant(std::string()) : svalue, fmt);
        } else {
            const double shown = rvalue.toDouble() * factor;
            if (std::isfinite(shown)) result = vb::Format(shown, fmt);
        }
    });
    return result;
}

}  // namespace

double GetConversionFactor(const Variant& units) {
    if (MetricFlag == 0) return 1.0;
    if (!ConvertByEnglish || units.isNull() || units.isEmpty()) return 1.0;
    try {
        ConvertByEnglish->Seek("=", {units});
        if (ConvertByEnglish->NoMatch()) return 1.0;
        const double factor = ConvertByEnglish->Field("Factor").toDouble();
        return std::isfinite(factor) ? factor : 1.0;
    } catch (const std::exception&) {
        return 1.0;
    }
}

std::string GetProjectValueText(const std::string& name, const Variant& dim1,
                                const Variant& dim2) {
    return ValueText(name, dim1, dim2, nullptr);
}

std::string GetInitialCostValueText(const std::string& name, const Variant& dim1,
                                    const Variant& dim2) {
    return ValueText(name, dim1, dim2, name == "InitialQuantity" ? "InitialUnit" : nullptr);
}

std::string GetRehabCostValueText(const std::string& name, const Variant& dim1,
                                  const Variant& dim2) {
    return ValueText(name, dim1, dim2, name == "RehabQuantity" ? "RehabUnit" : nullptr);
}

void SetProjectValue(const std::string& name, const Variant& dim1, const Variant& dim2,
                     const Variant& value) {
    if (!SeekProject(name, dim1, dim2)) return;
    double factor = 0.0;
    if (SeekVariable(name)) {
        Step([&] { factor = GetConversionFactor(VariableTable->Field("Units")); });
    }
    if (!BeginEdit()) return;
    Step([] { ProjectLookup->SetField("RValue", vb::Null); });
    if (!IsEmptyEntry(value)) {
        if (auto english = Divide(NumberOf(value), factor)) {
            Step([&] { ProjectLookup->SetField("RValue", *english); });
        }
        Step([&] { ProjectLookup->SetField("SValue", TextOf(value)); });
    } else {
        Step([] { ProjectLookup->SetField("SValue", vb::Null); });
    }
    WriteRow();
}

void SetProjectValueFactor(const std::string& name, const Variant& dim1, const Variant& dim2,
                           const Variant& value, double factor) {
    if (!SeekProject(name, dim1, dim2)) return;
    if (!BeginEdit()) return;
    if (!IsEmptyEntry(value)) {
        const std::optional<double> number = NumberOf(value);
        if (MetricFlag != 0) {
            if (number && std::isfinite(*number)) {
                Step([&] { ProjectLookup->SetField("RValue", *number); });
            }
            if (auto shown = Divide(number, factor)) {
                Step([&] { ProjectLookup->SetField("SValue", Variant(vb::CStr(*shown))); });
            }
        } else {
            if (auto english = Divide(number, factor)) {
                Step([&] { ProjectLookup->SetField("RValue", *english); });
            }
            Step([&] { ProjectLookup->SetField("SValue", TextOf(value)); });
        }
    } else {
        Step([] { ProjectLookup->SetField("RValue", vb::Null); });
        Step([] { ProjectLookup->SetField("SValue", vb::Null); });
    }
    WriteRow();
}

double GetProjectRValue(const std::string& name) {
    return GetProjectRValueAt(name, vb::Null, vb::Null);
}

double GetProjectRValueAt(const std::string& name, const Variant& dim1, const Variant& dim2) {
    if (!SeekProject(name, dim1, dim2)) return 0.0;
    try {
        const double v = ProjectLookup->Field("RValue").toDoubleOr(0.0);
        return std::isfinite(v) ? v : 0.0;
    } catch (const std::exception&) {
        return 0.0;
    }
}

Variant GetProjectRawRValueAt(const std::string& name, const Variant& dim1, const Variant& dim2) {
    if (!SeekProject(name, dim1, dim2)) return vb::Null;
    try {
        return ProjectLookup->Field("RValue");
    } catch (const std::exception&) {
        return vb::Null;
    }
}

namespace {

void WriteRValue(const std::string& name, const Variant& dim1, const Variant& dim2,
                 const Variant& value) {
    if (!SeekProject(name, dim1, dim2)) return;
    if (!BeginEdit()) return;
    Step([&] { ProjectLookup->SetField("RValue", value); });
    WriteRow();
}

}  // namespace

void SetProjectRValue(const std::string& name, double value) {
    if (!std::isfinite(value)) return;
    WriteRValue(name, vb::Null, vb::Null, value);
}

void SetProjectRValueAt(const std::string& name, const Variant& dim1, const Variant& dim2,
                        double value) {
    if (!std::isfinite(value)) return;
    WriteRValue(name, dim1, dim2, value);
}

void ClearProjectRValueAt(const std::string& name, const Variant& dim1, const Variant& dim2) {
    WriteRValue(name, dim1, dim2, vb::Null);
}

void SetProjectRawValue(const std::string& name, const Variant& value) {
    if (!SeekProject(name, vb::Null, vb::Null)) return;
    if (!BeginEdit()) return;
    if (value.isNull() || value.isEmpty()) {
        Step([] { ProjectLookup->SetField("RValue", vb::Null); });
    } else if (auto number = NumberOf(value); number && std::isfinite(*number)) {
        Step([&] { ProjectLookup->SetField("RValue", *number); });
    }
    Step([&] { ProjectLookup->SetField("SValue", TextOf(value)); });
    WriteRow();
}

}  // namespace kv::store
