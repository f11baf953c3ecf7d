#include "lcca/cost_lists.h"

#include <QString>
#include <cmath>
#include <exception>
#include <vector>

#include "calc/lcc.h"
#include "lcca/item_quantities.h"
#include "lcca/lcca_texts.h"
#include "platform/vb/convert.h"
#include "platform/vb/vb_error.h"
#include "screens/field_protocol.h"
#include "screens/form.h"
#include "screens/grid_binding.h"
#include "screens/told_failures.h"
#include "store/converted_pattern.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::lcca {

namespace {

using vb::Variant;

// Two figures equal to 12 significant digits are one figure converted there and back.
constexpr double kSameFigure = 1e-12;

struct StoredRow {
    Variant r, s;
};

db::Database& WorkDb() {
    if (!store::ProjectDatabase) throw vb::VbError(91, "No project is open");
    return *store::ProjectDatabase;
}

std::optional<StoredRow> ReadRow(const char* name, int row, int alternative) {
    auto rs = WorkDb().OpenRecordset(
        "SELECT RValue, SValue FROM Project WHERE Name = ? AND Dim1 = ? AND Dim2 = ?",
        db::RecordsetType::Snapshot, {Variant(name), Variant(row), Variant(alternative)});
    if (rs->Eof()) return std::nullopt;
    return StoredRow{rs->Field("RValue"), rs->Field("SValue")};
}

void WriteRow(const char* name, int row, int alternative, const Variant& r, const Variant& s) {
    WorkDb().Execute(
        "UPDATE Project SET RValue = ?, SValue = ? WHERE Name = ? AND Dim1 = ? AND Dim2 = ?",
        {r, s, Variant(name), Variant(row), Variant(alternative)});
}

std::string TextOf(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return {};
    return v.isText() ? v.text() : vb::CStr(v);
}

// A unit name as typed, without its outer spaces ("sq m " is "sq m").
std::string UnitNameOf(const Variant& v) {
    return QString::fromStdString(TextOf(v)).trimmed().toStdString();
}

struct UnitPair {
    std::string english, metric;
    double factor = 1;
};

// The Convert pair whose column (English or Metric) holds the name.
std::optional<UnitPair> FindPair(const std::string& column, const std::string& name) {
    const std::string unit = UnitNameOf(Variant(name));
    if (unit.empty() || !store::ProgramDatabase) return std::nullopt;
    auto rs = store::ProgramDatabase->OpenRecordset(
        "SELECT English, Metric, Factor FROM Convert WHERE " + column + " = ?",
        db::RecordsetType::Snapshot, {Variant(unit)});
    if (rs->Eof()) return std::nullopt;
    UnitPair p{rs->Field("English").toString(), rs->Field("Metric").toString(),
               rs->Field("Factor").toDoubleOr(1)};
    if (!std::isfinite(p.factor) || p.factor <= 0) return std::nullopt;
    return p;
}

// A figure converted back into the unit system it was entered in is the figure entered, which
// the conversion there and back changes in its last bits: the typed text when the figure is that
// text's number within those bits, else the decimal of at most kMostTypedDigits digits that it
// equals within them; a figure that is neither stays as computed.
double TypedFigure(double converted, std::optional<double> typed) {
    if (!std::isfinite(converted)) return converted;
    if (typed && std::abs(*typed - converted) <= kSameFigure * std::abs(converted)) return *typed;
    const std::optional<int> decimals = store::DecimalsOfNumber(converted);
    return decimals ? vb::RoundHalfAway(converted, *decimals) : converted;
}

// The figures a conversion recomputes, as stored (Name, Dim1, RValue) for one alternative.
struct ComputedFigure {
    std::string name;
    Variant dim1, r;
};

std::vector<ComputedFigure> ReadComputedFigures(const CostListNames& list, int alternative) {
    std::vector<ComputedFigure> figures;
    const std::string names = list.rehabilitation
                                  ? "'RehabItemCost', 'PWCostR', 'ItemTotal4', 'PrWorthTotal4'"
                                  : "'InitialItemCost', 'ItemTotal2'";
    auto rs = WorkDb().OpenRecordset(
        "SELECT Name, Dim1, RValue FROM Project WHERE Dim2 = ? AND Name IN (" + names + ")",
        db::RecordsetType::Snapshot, {Variant(alternative)});
    for (; !rs->Eof(); rs->MoveNext())
        figures.push_back({rs->Field("Name").toString(), rs->Field("Dim1"), rs->Field("RValue")});
    return figures;
}

// A recomputed figure that differs from the one stored before only in the last bits of the
// conversion keeps the stored one, so that a unit switch changes no cost.
void KeepUnchangedFigures(const std::vector<ComputedFigure>& before, int alternative) {
    for (const ComputedFigure& f : before) {
        if (f.r.isNull() || f.r.isText()) continue;
        const Variant now =
            WorkDb().Scalar("SELECT RValue FROM Project WHERE Name = ? AND Dim1 IS ? AND Dim2 = ?",
                            {Variant(f.name), f.dim1, Variant(alternative)});
        if (now.isNull() || now.isText()) continue;
        const double old = f.r.toDouble(), recomputed = now.toDouble();
        if (old == recomputed || std::abs(old - recomputed) > kSameFigure * std::abs(old)) continue;
        WorkDb().Execute("UPDATE Project SET RValue = ? WHERE Name = ? AND Dim1 IS ? AND Dim2 = ?",
                         {f.r, Variant(f.name), f.dim1, Variant(alternative)});
    }
}

bool LoadCostGrid(const CostListNames& list, screens::Form& form, int16_t row,
                  const std::string& quantityName, const std::string& unitName,
                  const Variant& value) {
    const std::string text = TextOf(value);
    const Variant d = screens::FormDim2Key(form);
    // One step: the quantity is stored in the unit just looked up or written, so that a failed
    // lookup never stores a figure in the wrong unit.
    return screens::StoreOrTell(quantityName, [&] {
        const std::optional<int> item = DefaultQuantityItem(list.quantityList, text);
        if (item) {
            // The default quantities are computed only for a picked name, not for a typed figure.
            CalcItemQuantity(ItemQuantities, ItemUnits);
            const int a = static_cast<int>(d.toDoubleOr(-1));
            const int k = *item;
            if (a < 1 || a > 2 || k < 1 || k > kItemCount) return;
            const std::string unit = ItemUnits[a][k];
            // The quantity is in the unit written with it: its factor gives the English figure.
            // Read first, so that a unit whose factor cannot be read is not written either.
            const double f = QuantityFactorOfUnit(Variant(unit));
            screens::WriteGridCell(form, row, unitName, unit);
            screens::WriteGridCellConverted(form, row, quantityName, vb::CStr(ItemQuantities[a][k]),
                                            f);
            return;
        }
        const std::string unit = store::GetProjectValueText(list.unit, Variant(row), d);
        const double f = QuantityFactorOfUnit(Variant(unit));
        screens::WriteGridCellConverted(form, row, quantityName, text, f);
    });
}

}  // namespace

std::optional<int> DefaultQuantityItem(const std::string& listName, const std::string& text) {
    if (text.empty() || !store::ProgramDatabase) return std::nullopt;
    auto rs = store::ProgramDatabase->OpenRecordset(
        "SELECT [Value], Sort FROM [Value] WHERE Name = ? AND UnitSystem = ? ORDER BY Sort",
        db::RecordsetType::Snapshot,
        {Variant(listName), Variant(std::string(store::MetricFlag != 0 ? "M" : "E"))});
    for (; !rs->Eof(); rs->MoveNext()) {
        if (vb::EqualsNoCase(TextOf(rs->Field("Value")), text))
            return static_cast<int>(rs->Field("Sort").toDoubleOr(0));
    }
    return std::nullopt;
}

bool UnitOfOtherSystem(const std::string& unitName) {
    const bool metric = store::MetricFlag != 0;
    return FindPair(metric ? "English" : "Metric", unitName) &&
           !FindPair(metric ? "Metric" : "English", unitName);
}

double QuantityFactorOfUnit(const Variant& unitName) {
    if (store::MetricFlag == 0) return 1;
    const auto pair = FindPair("Metric", TextOf(unitName));
    return pair ? pair->factor : 1;
}

bool LoadInitialCostGrid(screens::Form& form, int16_t row, const std::string& quantityName,
                         const std::string& unitName, const Variant& value) {
    return LoadCostGrid(kInitialList, form, row, quantityName, unitName, value);
}

bool LoadRehabCostGrid(screens::Form& form, int16_t row, const std::string& quantityName,
                       const std::string& unitName, const Variant& value) {
    return LoadCostGrid(kRehabList, form, row, quantityName, unitName, value);
}

bool StoreCostUnit(const CostListNames& list, screens::Form& form, long row, const Variant& value) {
    const int alternative = static_cast<int>(screens::FormDim2Key(form).toDoubleOr(-1));
    return screens::StoreOrTell(list.unit, [&] {
        // Read first, so that a unit whose factor cannot be read is not written either.
        const double f = QuantityFactorOfUnit(value);
        const std::optional<StoredRow> quantity = ReadRow(list.quantity, row, alternative);
        // Both or neither: a unit stored without its quantity's English figure would be read in
        // the wrong unit at the next switch.
        store::ProjectWriteScope scope(list.unit);
        screens::WriteGridCell(form, row, list.unit, UnitNameOf(value));
        if (!quantity || quantity->r.isNull() || quantity->r.isText()) return;
        const double shown = quantity->r.toDoubleOr(0);
        if (!std::isfinite(shown)) return;
        // The figure shown stays; the English figure is that figure in the unit written.
        store::SetProjectValueFactor(list.quantity, Variant(row), Variant(alternative),
                                     Variant(shown), f);
    });
}

void RecalcCostRow(const CostListNames& list, int row, int alternative) {
    const auto r = static_cast<int16_t>(row);
    const auto d = static_cast<int16_t>(alternative);
    if (list.rehabilitation) {
        calc::CalcRehabItemCost("RehabItemCost", r, d);
        calc::CalcPWCostR("PWCostR", r, d);
    } else {
        calc::CalcInitialItemCost("InitialItemCost", r, d);
    }
}

void RecalcCostTotals(const CostListNames& list, int alternative) {
    const Variant first(1), d(alternative);
    if (list.rehabilitation) {
        calc::CalcItemTotal4("ItemTotal4", first, d);
        calc::CalcPrWorthTotal4("PrWorthTotal4", first, d);
    } else {
        calc::CalcItemTotal2("ItemTotal2", first, d);
    }
}

void ConvertCostList(const CostListNames& list, int alternative) {
    if (!store::ProjectDatabase) return;
    const bool metric = store::MetricFlag != 0;
    store::ProjectWriteScope unit(list.quantity);
    const std::vector<ComputedFigure> before = ReadComputedFigures(list, alternative);
    bool anyQuantity = false;
    // A row that fails does not keep the others in the old system; the first failure is thrown
    // once every row has had its turn.
    std::exception_ptr firstFailure;
    for (int i = 1; i <= kCostRows; ++i) {
        try {
            const std::optional<StoredRow> quantity = ReadRow(list.quantity, i, alternative);
            if (!quantity) continue;
            const std::optional<StoredRow> unitRow = ReadRow(list.unit, i, alternative);
            const std::string unitName = unitRow ? TextOf(unitRow->s) : std::string();
            // The pair that renames the unit into the system in force; none when the name
            // already belongs to it or has no pair.
            const std::optional<UnitPair> pair = FindPair(metric ? "English" : "Metric", unitName);
            if (pair && unitRow) {
                WriteRow(list.unit, i, alternative, unitRow->r,
                         Variant(metric ? pair->metric : pair->english));
            }
            Variant r = quantity->r, s = quantity->s;
            const std::string english = TextOf(s);
            if (english.empty()) {
                r = vb::Null;
                s = vb::Null;
            } else if (const auto n = vb::ParseNumber(english)) {
                if (!metric) {
                    r = Variant(*n);
                } else if (pair && pair->factor != 1) {
                    r = Variant(TypedFigure(*n * pair->factor, std::nullopt));
                }
            }
            WriteRow(list.quantity, i, alternative, r, s);
            // The unit cost follows its unit, so the item cost stays what it was; its text stays
            // as typed.
            if (pair && pair->factor != 1) {
                const std::optional<StoredRow> cost = ReadRow(list.unitCost, i, alternative);
                if (cost && !cost->r.isNull() && !cost->r.isText()) {
                    const double c = cost->r.toDoubleOr(0);
                    const double converted = metric ? c / pair->factor : c * pair->factor;
                    WriteRow(list.unitCost, i, alternative,
                             Variant(TypedFigure(converted, vb::ParseNumber(TextOf(cost->s)))),
                             cost->s);
                }
            }
            if (!r.isNull() && !s.isNull()) {
                anyQuantity = true;
                RecalcCostRow(list, i, alternative);
            }
        } catch (...) {
            if (!firstFailure) firstFailure = std::current_exception();
        }
    }
    if (list.rehabilitation || anyQuantity) RecalcCostTotals(list, alternative);
    KeepUnchangedFigures(before, alternative);
    if (firstFailure) std::rethrow_exception(firstFailure);
}

void RecalcCostList(const CostListNames& list, int alternative) {
    if (!store::ProjectDatabase) return;
    store::ProjectWriteScope unit(list.quantity);
    bool anyQuantity = false;
    for (int i = 1; i <= kCostRows; ++i) {
        const std::optional<StoredRow> quantity = ReadRow(list.quantity, i, alternative);
        if (!quantity || quantity->r.isNull() || quantity->s.isNull()) continue;
        anyQuantity = true;
        RecalcCostRow(list, i, alternative);
    }
    if (list.rehabilitation || anyQuantity) RecalcCostTotals(list, alternative);
}

std::string ListCaption(const CostListNames& list, int alternative) {
    return QString::fromUtf8(list.rehabilitation ? kRehabCaption : kInitialCaption)
        .arg(alternative == 1 ? "A" : "B")
        .toStdString();
}

}  // namespace kv::lcca
