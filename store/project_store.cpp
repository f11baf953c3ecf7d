#include "store/project_store.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "store/converted_pattern.h"
#include "store/globals.h"
#include "store/store_messages.h"
#include "store/unit_cost_text.h"

namespace kv::store {

namespace {

// Row keys: an Empty index is treated as Null.
Variant Key(const Variant& v) {
    return v.isEmpty() ? vb::Null : v;
}

// One keyed lookup per value through prepared statements on the index Lookup (Name without
// case, Null keys matching Null); values are read fresh on every call.
// A figure of more whole digits shows digits a double does not hold: no box shows it as stored.
constexpr double kWidestFigure = 1e15;

constexpr const char* kFindRow =
    "SELECT rowid, RValue, SValue FROM Project "
    "WHERE Name = ?1 COLLATE NOCASE AND Dim1 IS ?2 AND Dim2 IS ?3 LIMIT 1";
constexpr const char* kWriteRow = "UPDATE Project SET RValue = ?1, SValue = ?2 WHERE rowid = ?3";
// The row is found as kFindRow finds it, in the same statement.
// A number the program writes replaces the text an earlier entry kept beside the number it was
// typed for: otherwise a window and a report would show that text for a number it is not.
constexpr const char* kWriteRValue =
    "UPDATE Project SET RValue = ?1, SValue = NULL WHERE rowid = (SELECT rowid FROM Project "
    "WHERE Name = ?2 COLLATE NOCASE AND Dim1 IS ?3 AND Dim2 IS ?4 LIMIT 1)";
constexpr const char* kFindVariable =
    "SELECT Units, Format FROM Variable WHERE Name = ?1 COLLATE NOCASE LIMIT 1";
constexpr const char* kReadAllRows = "SELECT rowid, Name, Dim1, Dim2, RValue, SValue FROM Project";
constexpr const char* kTemplateKeys = "SELECT Name, Dim1, Dim2 FROM Project";
constexpr const char* kAddRow = "INSERT INTO Project (Name, Dim1, Dim2) VALUES (?1, ?2, ?3)";
constexpr const char* kFindFactor =
    "SELECT Factor FROM Convert WHERE English = ?1 COLLATE NOCASE LIMIT 1";
constexpr const char* kFindMetricFactor =
    "SELECT Factor FROM Convert WHERE Metric = ?1 COLLATE NOCASE LIMIT 1";

struct ProjectRow {
    Variant rowid;
    Variant rvalue;
    Variant svalue;
};

struct VariableRow {
    Variant units;
    Variant format;
};

// Resets a cached statement before its use and again when the use ends, also by a throw, so
// that no use finds the bindings or the read position of the one before.
class ResetStatement {
  public:
    explicit ResetStatement(db::Statement& st) : st_(st) { st_.Reset(); }
    ~ResetStatement() { st_.Reset(); }
    ResetStatement(const ResetStatement&) = delete;
    ResetStatement& operator=(const ResetStatement&) = delete;

  private:
    db::Statement& st_;
};

// Runs a prepared query and hands its first row to read; the statement is always reset.
template <typename Read>
bool Query(db::Database& database, const char* sql, const std::vector<Variant>& params,
           Read&& read) {
    db::Statement& st = database.Prepared(sql);
    const ResetStatement reset(st);
    st.BindAll(params);
    const bool found = st.Step();
    if (found) read(st);
    return found;
}

// Returns the rows the statement changed.
int64_t Run(db::Database& database, const char* sql, const std::vector<Variant>& params) {
    db::Statement& st = database.Prepared(sql);
    const ResetStatement reset(st);
    st.BindAll(params);
    return st.Run();
}

// The project is open while the store's cursor is.
bool ProjectOpen() {
    return ProjectLookup && ProjectDatabase;
}

// The row of a key; nullopt when there is none. Throws what the database throws.
std::optional<ProjectRow> SeekProject(const std::string& name, const Variant& dim1,
                                      const Variant& dim2) {
    ProjectRow row;
    if (!Query(*ProjectDatabase, kFindRow, {Variant(name), Key(dim1), Key(dim2)},
               [&](db::Statement& st) {
                   row.rowid = st.Column(0);
                   row.rvalue = st.Column(1);
                   row.svalue = st.Column(2);
               })) {
        return std::nullopt;
    }
    return row;
}

std::optional<ProjectRow> FindProject(const std::string& name, const Variant& dim1,
                                      const Variant& dim2) {
    if (!ProjectOpen()) return std::nullopt;
    try {
        return SeekProject(name, dim1, dim2);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// What has been told of writes that stored nothing, since the project was opened.
struct ToldWrites {
    std::unordered_set<std::string> missingNames;  // in capitals
    bool failing = false;                          // a failure told, no write has worked since
};

ToldWrites& Told() {
    static ToldWrites told;
    return told;
}

void TellWrite(const std::string& text) {
    Tell({.text = text, .warning = true});
}

void TellMissingRow(const std::string& name) {
    if (Told().missingNames.insert(vb::ToUpper(name)).second) TellWrite(MissingRowMessage(name));
}

// The values whose writes failed since the project was opened or last saved, each named once
// as KeyText names it, oldest first; and how many writes failed since the program started.
struct UnstoredWrites {
    std::vector<std::string> keys;
    uint64_t failures = 0;
};

UnstoredWrites& Unstored() {
    static UnstoredWrites unstored;
    return unstored;
}

void NoteUnstored(const std::string& key) {
    ++Unstored().failures;
    auto& keys = Unstored().keys;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

// The write listeners by owner, called in the order of their owners' names.
std::map<std::string, std::function<void()>>& WriteListeners() {
    static std::map<std::string, std::function<void()>> listeners;
    return listeners;
}

void CallWriteListeners() {
    for (const auto& [owner, listener] : WriteListeners())
        vb::SkipFailure("project write listener", listener);
}

// A value written since: it is stored after all. One inside a transaction is not yet.
void NoteStored(const std::string& key) {
    CallWriteListeners();
    if (ProjectDatabase->InTransaction()) return;
    auto& keys = Unstored().keys;
    keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
}

// A value's name with its indexes, as a message names it: "LDLayerThick 3".
std::string KeyText(const std::string& name, const Variant& dim1, const Variant& dim2) {
    std::string key = name;
    for (const Variant* dim : {&dim1, &dim2}) {
        if (!dim->isNull() && !dim->isEmpty()) key += " " + vb::CStr(*dim);
    }
    return key;
}

// Tells a write of the value key (name with its indexes) that stored nothing.
void TellFailedWrite(const std::string& name, const std::string& key, const std::exception& error) {
    NoteUnstored(key);
    if (Told().failing) return;
    Told().failing = true;
    const auto* vbe = dynamic_cast<const vb::VbError*>(&error);
    TellWrite(FailedWriteMessage(name, vbe ? vbe->description() : error.what()));
}

// A write that reached the work file ends a told failure. One inside a transaction has not
// reached it yet: its commit may still fail, and that is the same trouble, not a new one.
void NoteWorkingWrite() {
    if (!ProjectDatabase->InTransaction()) Told().failing = false;
}

// Rows count from 1: an index below 1 (or no number) names no row of any project, so a write
// there is not one the project lacks a row for.
bool CanBeRowIndex(const Variant& index) {
    if (index.isNull() || index.isEmpty()) return true;
    return index.toDoubleOr(0.0) >= 1.0;
}

// The row a write goes to. Without an open project: nullopt, silently; a missing row or a
// failing seek is told.
std::optional<ProjectRow> FindForWrite(const std::string& name, const Variant& dim1,
                                       const Variant& dim2) {
    if (!ProjectOpen()) return std::nullopt;
    try {
        std::optional<ProjectRow> row = SeekProject(name, dim1, dim2);
        if (!row && CanBeRowIndex(dim1) && CanBeRowIndex(dim2)) TellMissingRow(name);
        return row;
    } catch (const std::exception& e) {
        TellFailedWrite(name, KeyText(name, dim1, dim2), e);
        return std::nullopt;
    }
}

// Runs one write statement of the value key; a failure leaves the row as it was and is told.
void RunWrite(const std::string& name, const std::string& key, const char* sql,
              const std::vector<Variant>& params) {
    try {
        Run(*ProjectDatabase, sql, params);
        NoteWorkingWrite();
        NoteStored(key);
    } catch (const std::exception& e) {
        TellFailedWrite(name, key, e);
    }
}

// Table Variable and table Convert of the program database do not change while the program
// runs, so their rows are remembered per opening of the program database (project values are
// never remembered: each is read from the work database on every call).
struct ProgramLookups {
    std::unordered_map<std::string, std::optional<VariableRow>> variables;
    std::unordered_map<std::string, double> factors;
};

ProgramLookups& Lookups() {
    static ProgramLookups lookups;
    return lookups;
}

std::optional<VariableRow> FindVariable(const std::string& name) {
    if (!VariableTable || !ProgramDatabase) return std::nullopt;
    const std::string key = vb::ToUpper(name);
    auto& cache = Lookups().variables;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    try {
        VariableRow row;
        const bool found =
            Query(*ProgramDatabase, kFindVariable, {Variant(name)}, [&](db::Statement& st) {
                row.units = st.Column(0);
                row.format = st.Column(1);
            });
        std::optional<VariableRow> result;
        if (found) result = row;
        cache.emplace(key, result);
        return result;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Writes both columns of the row of a key; a failed write leaves the row as it was and is told.
struct RowWrite {
    const std::string& name;
    const Variant& dim1;
    const Variant& dim2;
    const ProjectRow& row;
};
void WriteRow(const RowWrite& to, const Variant& rvalue, const Variant& svalue) {
    RunWrite(to.name, KeyText(to.name, to.dim1, to.dim2), kWriteRow,
             {rvalue, svalue, to.row.rowid});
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

// The Factor of the pair whose metric name the unit is, in metric mode; 1 otherwise.
double MetricUnitFactor(const Variant& unit) {
    if (MetricFlag == 0 || !ProgramDatabase || unit.isNull() || unit.isEmpty()) return 1.0;
    double factor = 1.0;
    vb::SkipFailure("store: metric unit factor", [&] {
        Query(*ProgramDatabase, kFindMetricFactor, {unit},
              [&](db::Statement& st) { factor = st.Column(0).toDouble(); });
    });
    return std::isfinite(factor) && factor > 0 ? factor : 1.0;
}

// How a cost row's unit bears on a value: the row whose SValue names the unit of the item, and
// whether the value is per that unit (a unit cost) rather than in it (a quantity).
struct CostUnit {
    const char* unitRow = nullptr;
    bool perUnit = false;
};

// The variable's Format as text ("" when it has none).
std::string PatternOf(const VariableRow& variable) {
    const Variant& pattern = variable.format;
    return pattern.isNull() || pattern.isEmpty() ? std::string() : pattern.toString();
}

// A text variable (Format "@": a name, a description, a material) holds what the user typed:
// it is never read or shown as a number, so that "00042" or "1E3" stays as typed.
bool IsTextVariable(const VariableRow& variable) {
    return PatternOf(variable) == vb::kTextPattern;
}

// The decimals of a value typed in the unit system in force, as its entered text gives the number
// shown; nullopt for a value entered in the other unit system, or computed.
std::optional<int> TypedDecimals(const Variant& entered, double shown) {
    // A text of more digits than a box takes is one the program wrote, not typed.
    if (!entered.isText() || SignificantDigits(entered.text()) > kMostTypedDigits)
        return std::nullopt;
    const std::optional<double> typed = vb::ParseNumber(entered.text());
    if (!typed || !std::isfinite(*typed)) return std::nullopt;
    const std::optional<int> decimals = DecimalsOfNumber(*typed);
    if (!decimals) return std::nullopt;
    // Equal to 12 significant digits: the conversion there and back changes the last bits.
    const auto same = [&](double a) {
        return std::abs(*typed - a) <= 1e-12 * std::max(std::abs(*typed), std::abs(a));
    };
    if (!same(shown) && !same(vb::RoundHalfAway(shown, *decimals))) return std::nullopt;
    return decimals;
}

// The pattern of a value typed in the unit system in force (its entered text gives the number
// shown): as many decimals as it was typed with, so that the box shows the value the program
// computes with; the pattern's own decimals are the least shown. So too for a result handed back
// as its calculator showed it, whose entered text is the number rounded to the text's decimals,
// so that its field shows what the calculator showed. A value entered in the other unit system,
// or computed, keeps the pattern.
std::string WithTypedDecimals(const std::string& pattern, const Variant& entered, double shown) {
    const std::optional<int> decimals = TypedDecimals(entered, shown);
    return decimals ? PatternWithDecimals(pattern, *decimals) : pattern;
}

// The text a cost row's figure was entered with in the unit system in force, or Null when the
// program converted it. A unit cost keeps its typed text through unit switches (it was typed in
// force when it reads as the number stored). A quantity keeps its English figure: typed there in
// English units; in metric units a short English text is one typed in English and converted, a
// long one the program's division of a figure typed in metric units, which the number stored
// holds as typed.
Variant CostEntryText(const ProjectRow& row, CostUnit costUnit, const Variant& unit) {
    if (costUnit.perUnit || MetricFlag == 0) return row.svalue;
    if (row.rvalue.isNull() || row.rvalue.isText()) return vb::Null;
    const bool converted = MetricUnitFactor(unit) != 1.0 && row.svalue.isText() &&
                           SignificantDigits(row.svalue.text()) <= kMostTypedDigits;
    return converted ? vb::Null : Variant(vb::CStr(row.rvalue));
}

// The decimals written in a figure's text, trailing zeros included ("25.30" has 2).
int WrittenDecimals(const std::string& text) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return 0;
    int count = 0;
    for (std::size_t i = point + 1;
         i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        ++count;
    return count;
}

// The decimals of a pattern ("#,##0.00" has 2).
int DecimalsOfPattern(const std::string& pattern) {
    return WrittenDecimals(pattern.substr(0, pattern.find_last_of("0#") + 1));
}

// True for the units whose figures show with one pattern in each unit system, whatever their
// value, also outside a grid column: a modulus of subgrade reaction, so that a k shows alike in a
// calculator, the window it goes to and a report (MPa/m with two decimals).
bool OnePatternUnits(const VariableRow& variable) {
    return variable.units.isText() && vb::ToUpper(variable.units.text()) == "PCI";
}

// With oneColumnPattern, a figure not typed in the units in force shows with the one pattern of
// its variable in those units (every decimal the conversion takes away), whatever its value.
std::string ValueText(const std::string& name, const Variant& dim1, const Variant& dim2,
                      CostUnit costUnit = {}, bool oneColumnPattern = false) {
    const std::optional<ProjectRow> row = FindProject(name, dim1, dim2);
    if (!row) return "";
    const std::optional<VariableRow> variable = FindVariable(name);
    // The typed text, also where an earlier version stored the number it reads as.
    if (variable && IsTextVariable(*variable)) return vb::Format(row->svalue, vb::kTextPattern);
    double factor = 0.0;
    // The digits a conversion takes away come back as decimals of the pattern.
    double patternFactor = 1.0;
    Variant unit = vb::Null;
    if (costUnit.unitRow) {
        if (auto unitValue = FindProject(costUnit.unitRow, dim1, dim2)) unit = unitValue->svalue;
        if (costUnit.perUnit) {
            factor = 1.0;
            patternFactor = 1.0 / MetricUnitFactor(unit);
        } else {
            factor = GetConversionFactor(unit);
            patternFactor = factor * MetricUnitFactor(unit);
        }
    } else if (variable) {
        factor = GetConversionFactor(variable->units);
        patternFactor = factor;
    }
    // Without a Variable row the pattern cannot be read and the value is not shown.
    if (!variable) return "";
    std::string result;
    vb::SkipFailure("show a value", [&] {
        const std::string pattern = PatternOf(*variable);
        if (row->rvalue.isNull() || row->rvalue.isEmpty()) {
            const Variant& svalue = row->svalue;
            const std::string fmt =
                ConvertedPattern(pattern, patternFactor,
                                 svalue.isText() ? vb::ParseNumber(svalue.text()) : std::nullopt);
            result = vb::Format(svalue.isNull() ? Variant(std::string()) : svalue, fmt);
        } else if (!row->rvalue.isText()) {
            const double shown = row->rvalue.toDouble() * factor;
            if (std::isfinite(shown)) {
                const Variant entered =
                    costUnit.unitRow ? CostEntryText(*row, costUnit, unit) : row->svalue;
                const bool onePattern = !costUnit.unitRow && OnePatternUnits(*variable);
                std::string fmt =
                    ConvertedPattern(pattern, patternFactor,
                                     onePattern ? std::nullopt : std::optional<double>(shown));
                const std::optional<int> typed = TypedDecimals(entered, shown);
                if (oneColumnPattern && !typed) {
                    fmt = ConvertedPattern(pattern, patternFactor);
                } else if (onePattern && typed &&
                           WrittenDecimals(entered.text()) == DecimalsOfPattern(fmt)) {
                    // Written in the one pattern, as a calculator shows it ("25.30"); a figure
                    // typed otherwise shows as typed.
                    fmt = PatternWithDecimals(fmt, WrittenDecimals(entered.text()));
                } else if (onePattern && typed) {
                    fmt = WithTypedDecimals(ConvertedPattern(pattern, patternFactor, shown),
                                            entered, shown);
                } else {
                    fmt = WithTypedDecimals(fmt, entered, shown);
                }
                result = vb::Format(shown, fmt);
            }
        }
        // A text in the number column (a damaged or hand-edited file) is no number: empty.
    });
    return result;
}

}  // namespace

std::string DisplayPattern(const std::string& name, const Variant& shown) {
    const std::optional<VariableRow> variable = FindVariable(name);
    if (!variable) return std::string();
    std::optional<double> number;
    if (shown.isNumber()) number = shown.toDouble();
    if (shown.isText()) number = vb::ParseNumber(shown.text());
    if (OnePatternUnits(*variable)) number.reset();
    return ConvertedPattern(PatternOf(*variable), GetConversionFactor(variable->units), number);
}

bool IsTextVariable(const std::string& name) {
    const std::optional<VariableRow> variable = FindVariable(name);
    return variable && IsTextVariable(*variable);
}

std::string FormatProjectNumber(const std::string& name, double english) {
    const std::optional<VariableRow> variable = FindVariable(name);
    if (!variable) return std::string();
    const double factor = GetConversionFactor(variable->units);
    const double shown = english * factor;
    if (!std::isfinite(shown)) return std::string();
    return vb::Format(
        shown,
        ConvertedPattern(PatternOf(*variable), factor,
                         OnePatternUnits(*variable) ? std::nullopt : std::optional<double>(shown)));
}

std::string MissingRowMessage(const std::string& name) {
    return "The value of " + name + " could not be stored: the project has no row for it.";
}

std::string FailedWriteMessage(const std::string& name, const std::string& reason) {
    return "The value of " + name + " could not be stored: " + reason + ".";
}

void ForgetToldWrites() {
    Told() = ToldWrites{};
}

void BeginEntry() {
    Told().failing = false;
}

std::vector<std::string> UnstoredValues() {
    return Unstored().keys;
}

void ForgetUnstoredValues() {
    Unstored().keys.clear();
}

uint64_t FailedWriteCount() {
    return Unstored().failures;
}

void SetProjectWriteListener(const std::string& owner, std::function<void()> listener) {
    if (listener) {
        WriteListeners()[owner] = std::move(listener);
    } else {
        WriteListeners().erase(owner);
    }
}

void NotifyProjectWriteListener() {
    CallWriteListeners();
}

ProjectWriteScope::ProjectWriteScope(const std::string& name)
    : scope_(ProjectDatabase.get(),
             [name](const std::exception& error) { TellFailedWrite(name, name, error); }) {}

void CheckProjectTable(db::Database& database) {
    // Preparing the writes finds a table they cannot change (no rowid, a view, a column missing).
    // The same for adding the rows a project lacks (a generated key column).
    for (const char* sql : {kFindRow, kWriteRow, kWriteRValue, kAddRow})
        db::Statement(database.Handle(), sql);
    db::Statement all(database.Handle(), kReadAllRows);
    while (all.Step()) {
        for (int i = 0; i < all.ColumnCount(); ++i) (void)all.Column(i);
    }
}

void AddMissingTemplateRows(db::Database& database, const std::string& templatePath) {
    db::Database::Options options = ShippedDatabaseOptions();
    options.readOnly = true;
    auto source = db::Database::Open(templatePath, options);
    std::exception_ptr failedCommit;
    {
        // The template's keys are looked up as they are read, none kept: a project opens with
        // thousands of them.
        db::Statement keys(source->Handle(), kTemplateKeys);
        db::TransactionScope transaction(
            &database, [&](const std::exception&) { failedCommit = std::current_exception(); });
        db::Statement find(database.Handle(), kFindRow);
        db::Statement add(database.Handle(), kAddRow);
        while (keys.Step()) {
            const Variant name = keys.Column(0), dim1 = keys.Column(1), dim2 = keys.Column(2);
            find.Reset();
            find.Bind(1, name);
            find.Bind(2, dim1);
            find.Bind(3, dim2);
            const bool found = find.Step();
            find.Reset();
            if (found) continue;
            add.Reset();
            add.Bind(1, name);
            add.Bind(2, dim1);
            add.Bind(3, dim2);
            add.Run();
        }
    }
    source->Close();
    if (failedCommit) std::rethrow_exception(failedCommit);
}

void ForgetProgramLookups() {
    Lookups().variables.clear();
    Lookups().factors.clear();
}

double GetConversionFactor(const Variant& units) {
    if (MetricFlag == 0) return 1.0;
    if (!ConvertByEnglish || !ProgramDatabase || units.isNull() || units.isEmpty()) return 1.0;
    std::string key;
    try {
        key = vb::ToUpper(units.toString());
        auto& cache = Lookups().factors;
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        double factor = 1.0;
        Query(*ProgramDatabase, kFindFactor, {units},
              [&](db::Statement& st) { factor = st.Column(0).toDouble(); });
        if (!std::isfinite(factor)) factor = 1.0;
        cache.emplace(key, factor);
        return factor;
    } catch (const std::exception&) {
        return 1.0;
    }
}

std::string GetProjectValueText(const std::string& name, const Variant& dim1, const Variant& dim2) {
    return ValueText(name, dim1, dim2);
}

std::string GetProjectColumnValueText(const std::string& name, const Variant& dim1,
                                      const Variant& dim2) {
    return ValueText(name, dim1, dim2, {}, true);
}

namespace {

// The variables of one cost list's row that its unit cost is shown against; annualFirstRow: row
// 1 is the annual maintenance, whose item cost also counts the alternative's analysis period.
struct CostRowNames {
    const char* quantity;
    const char* unit;
    const char* unitCost;
    const char* itemCost;
    bool annualFirstRow;
};
constexpr CostRowNames kInitialRow = {"InitialQuantity", "InitialUnit", "InitialUnitCost",
                                      "InitialItemCost", false};
constexpr CostRowNames kRehabRow = {"RehabQuantity", "RehabUnit", "RehabUnitCost", "RehabItemCost",
                                    true};

// The years an item cost counts its yearly amount for: the period of alternative A (dim2 1) or B
// for the annual maintenance row, 1 for any other row.
double ItemCostYears(const CostRowNames& list, const Variant& dim1, const Variant& dim2) {
    if (!list.annualFirstRow || dim1.toDoubleOr(0) != 1) return 1;
    return GetProjectRValue(dim2.toDoubleOr(0) == 1 ? "AnalysisPeriodA" : "AnalysisPeriodB");
}

// The row's figures as shown beside the one being shown: item cost, its pattern and the years.
CostRowShown ShownCostRow(const CostRowNames& list, const Variant& dim1, const Variant& dim2) {
    const std::string itemCost = ValueText(list.itemCost, dim1, dim2);
    return {.quantity = std::string(),
            .itemCost = itemCost,
            .itemCostPattern = DisplayPattern(list.itemCost, Variant(itemCost)),
            .years = ItemCostYears(list, dim1, dim2)};
}

// The unit of a cost row as stored (Null when it has none).
Variant CostRowUnit(const CostRowNames& list, const Variant& dim1, const Variant& dim2) {
    if (auto unitValue = FindProject(list.unit, dim1, dim2)) return unitValue->svalue;
    return vb::Null;
}

// The quantity and the unit cost show the decimals that make their row multiply out.
CostFactorTexts CostRowTexts(const CostRowNames& list, const Variant& dim1, const Variant& dim2) {
    const std::string quantityShown = ValueText(list.quantity, dim1, dim2, {.unitRow = list.unit});
    const std::string unitCostShown =
        ValueText(list.unitCost, dim1, dim2, {.unitRow = list.unit, .perUnit = true});
    const CostFactorTexts shown{quantityShown, unitCostShown};
    const std::optional<ProjectRow> quantity = FindProject(list.quantity, dim1, dim2);
    const std::optional<ProjectRow> unitCost = FindProject(list.unitCost, dim1, dim2);
    const std::optional<VariableRow> quantityVariable = FindVariable(list.quantity);
    const std::optional<VariableRow> unitCostVariable = FindVariable(list.unitCost);
    if (!quantity || !unitCost || !quantityVariable || !unitCostVariable) return shown;
    for (const ProjectRow* r : {&*quantity, &*unitCost}) {
        if (r->rvalue.isNull() || r->rvalue.isText()) return shown;
    }
    const Variant unit = CostRowUnit(list, dim1, dim2);
    const double unitCostValue = unitCost->rvalue.toDouble();
    return CostRowMultiplyingOut(
        {.value = quantity->rvalue.toDouble() * GetConversionFactor(unit),
         .pattern = PatternOf(*quantityVariable),
         .shown = quantityShown},
        {.value = unitCostValue, .pattern = PatternOf(*unitCostVariable), .shown = unitCostShown},
        ShownCostRow(list, dim1, dim2));
}

std::string CostValueText(const CostRowNames& list, const std::string& name, const Variant& dim1,
                          const Variant& dim2) {
    if (name == list.quantity) return CostRowTexts(list, dim1, dim2).quantity;
    if (name == list.unitCost) return CostRowTexts(list, dim1, dim2).unitCost;
    return ValueText(name, dim1, dim2);
}

}  // namespace

std::string GetInitialCostValueText(const std::string& name, const Variant& dim1,
                                    const Variant& dim2) {
    return CostValueText(kInitialRow, name, dim1, dim2);
}

std::string GetRehabCostValueText(const std::string& name, const Variant& dim1,
                                  const Variant& dim2) {
    return CostValueText(kRehabRow, name, dim1, dim2);
}

void SetProjectValue(const std::string& name, const Variant& dim1, const Variant& dim2,
                     const Variant& value) {
    const std::optional<ProjectRow> row = FindForWrite(name, dim1, dim2);
    if (!row) return;
    double factor = 0.0;
    bool text = false;
    if (auto variable = FindVariable(name)) {
        factor = GetConversionFactor(variable->units);
        text = IsTextVariable(*variable);
    }
    Variant rvalue = vb::Null;
    Variant svalue = vb::Null;
    if (!IsEmptyEntry(value)) {
        if (auto english = Divide(NumberOf(value), factor); english && !text) rvalue = *english;
        svalue = TextOf(value);
    }
    WriteRow({name, dim1, dim2, *row}, rvalue, svalue);
}

void SetProjectValueFactor(const std::string& name, const Variant& dim1, const Variant& dim2,
                           const Variant& value, double factor) {
    const std::optional<ProjectRow> row = FindForWrite(name, dim1, dim2);
    if (!row) return;
    // An assignment that cannot be made keeps the column's earlier content.
    Variant rvalue = row->rvalue;
    Variant svalue = row->svalue;
    if (!IsEmptyEntry(value)) {
        const std::optional<double> number = NumberOf(value);
        if (MetricFlag != 0) {
            if (number && std::isfinite(*number)) rvalue = *number;
            if (auto shown = Divide(number, factor)) svalue = Variant(vb::CStr(*shown));
        } else {
            if (auto english = Divide(number, factor)) rvalue = *english;
            svalue = TextOf(value);
        }
    } else {
        rvalue = vb::Null;
        svalue = vb::Null;
    }
    WriteRow({name, dim1, dim2, *row}, rvalue, svalue);
}

double GetProjectRValue(const std::string& name) {
    return GetProjectRValueAt(name, vb::Null, vb::Null);
}

double GetProjectRValueAt(const std::string& name, const Variant& dim1, const Variant& dim2) {
    const std::optional<ProjectRow> row = FindProject(name, dim1, dim2);
    if (!row) return 0.0;
    const double v = row->rvalue.toDoubleOr(0.0);
    return std::isfinite(v) ? v : 0.0;
}

Variant GetProjectRawRValueAt(const std::string& name, const Variant& dim1, const Variant& dim2) {
    const std::optional<ProjectRow> row = FindProject(name, dim1, dim2);
    return row ? row->rvalue : vb::Null;
}

namespace {

// A stored number that is no finite number: text in the number column, +Inf or NaN.
bool UnreadableNumber(const Variant& r) {
    if (r.isNull() || r.isEmpty() || r.isInteger() || r.isBool()) return false;
    return !r.isDouble() || !std::isfinite(r.dbl());
}

}  // namespace

bool ProjectValueUnreadable(const std::string& name, const Variant& dim1, const Variant& dim2) {
    const std::optional<ProjectRow> row = FindProject(name, dim1, dim2);
    return row && UnreadableNumber(row->rvalue);
}

ValueTextRead ReadProjectValueText(const std::string& name, const Variant& dim1,
                                   const Variant& dim2) {
    const std::string key = KeyText(name, dim1, dim2);
    if (!ProjectOpen()) return {.text = "", .failure = "no project is open"};
    std::optional<ProjectRow> row;
    try {
        row = SeekProject(name, dim1, dim2);
    } catch (const std::exception& e) {
        const auto* vbe = dynamic_cast<const vb::VbError*>(&e);
        return {
            .text = "",
            .failure = key + " could not be read (" + (vbe ? vbe->description() : e.what()) + ")"};
    }
    if (!row) return {.text = "", .failure = "the project has no row for " + key};
    if (!FindVariable(name))
        return {.text = "", .failure = "the program has no Variable row for " + name};
    if (UnreadableNumber(row->rvalue))
        return {.text = "", .failure = "the stored value of " + key + " is no number"};
    return {.text = ValueText(name, dim1, dim2), .failure = ""};
}

namespace {

// True when the stored number shows in its box as a figure the box takes back, in either unit
// system; a value without a Variable row is shown by no box and counts as shown.
bool ShowsInItsBox(const std::string& name, const Variant& dim1, const Variant& dim2,
                   double value) {
    if (!FindVariable(name)) return true;
    // A number smaller than a double holds with its full precision shows as zero.
    if (std::fpclassify(value) == FP_SUBNORMAL) return false;
    // The unit system in force comes back however the check ends.
    struct KeepUnits {
        int metric = MetricFlag;
        ~KeepUnits() { MetricFlag = metric; }
    } keep;
    for (const int system : {0, -1}) {
        MetricFlag = system;
        const std::optional<double> back = vb::ParseNumber(ValueText(name, dim1, dim2));
        if (!back || std::fabs(*back) >= kWidestFigure) return false;
    }
    return true;
}

}  // namespace

ValuesToTell ProjectValuesToTell() {
    ValuesToTell told;
    if (!ProjectOpen()) return told;
    // One pass over the table. A number column holds text only when the file was written by
    // something else: a finite number given as text would have been stored as a number. Only a
    // finite number far from every figure a box shows can fail to show, so that no other row's
    // text is made: a shown figure may be a few dozen times the stored English value.
    auto rs = ProjectDatabase->OpenRecordset(
        "SELECT Name, Dim1, Dim2, RValue, typeof(RValue) IN ('real', 'integer') AND "
        "abs(RValue) <= 1.7976931348623157e308 FROM Project WHERE RValue IS NOT NULL AND "
        "(typeof(RValue) NOT IN ('real', 'integer') OR abs(RValue) >= 1e12 OR (RValue <> 0 AND "
        "abs(RValue) < 2.2250738585072014e-308)) ORDER BY Name, Dim1, Dim2",
        db::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string name = rs->Field(0).toString();
        const Variant dim1 = rs->Field(1), dim2 = rs->Field(2);
        std::vector<std::string>* list = &told.unreadable;
        if (rs->Field(4).toDoubleOr(0) != 0) {
            if (ShowsInItsBox(name, dim1, dim2, rs->Field(3).toDouble())) continue;
            list = &told.unshowable;
        }
        const std::string key = KeyText(name, dim1, dim2);
        if (list->empty() || list->back() != key) list->push_back(key);
    }
    // Texts no box takes whole; a value no box shows (no Variable row) is left out.
    auto texts = ProjectDatabase->OpenRecordset(
        "SELECT Name, Dim1, Dim2 FROM Project WHERE length(SValue) > ? ORDER BY Name, Dim1, Dim2",
        db::RecordsetType::Snapshot, {Variant(kLongestBoxText)});
    for (; !texts->Eof(); texts->MoveNext()) {
        const std::string name = texts->Field(0).toString();
        if (!FindVariable(name)) continue;
        const std::string key = KeyText(name, texts->Field(1), texts->Field(2));
        if (told.tooLong.empty() || told.tooLong.back() != key) told.tooLong.push_back(key);
    }
    return told;
}

namespace {

void WriteRValue(const std::string& name, const Variant& dim1, const Variant& dim2,
                 const Variant& value) {
    if (!ProjectOpen()) return;
    // The row is found and written by one statement; as a separate seek and write would, a
    // missing row or a failure is told.
    int64_t written = 0;
    try {
        written = Run(*ProjectDatabase, kWriteRValue, {value, Variant(name), Key(dim1), Key(dim2)});
    } catch (const std::exception& e) {
        TellFailedWrite(name, KeyText(name, dim1, dim2), e);
        return;
    }
    if (written > 0) {
        NoteWorkingWrite();
        NoteStored(KeyText(name, dim1, dim2));
    } else if (CanBeRowIndex(dim1) && CanBeRowIndex(dim2)) {
        TellMissingRow(name);
    }
}

// Name and RValue of the scalar rows of n names bound from ?1 on, in the order of the index
// Lookup, so that the first row of a name is the one kFindRow finds. The texts are made once per
// n, because hot paths read their inputs this way.
const std::string& ScalarsSql(std::size_t n) {
    static std::vector<std::string> texts;
    if (texts.size() <= n) texts.resize(n + 1);
    std::string& sql = texts[n];
    if (!sql.empty()) return sql;
    std::string list;
    for (std::size_t i = 0; i < n; ++i) list += (i ? ", ?" : "?") + std::to_string(i + 1);
    sql = "SELECT Name, RValue FROM Project WHERE Name COLLATE NOCASE IN (" + list +
          ") AND Dim1 IS NULL AND Dim2 IS NULL ORDER BY Name, Dim1, Dim2";
    return sql;
}

// "SELECT <index of the name>, Dim1, RValue, SValue" over the rows of n names bound from ?2 on
// with Dim2 IS ?1, in the order of the index Lookup (so that the first row of a key is the one
// kFindRow finds).
std::string ArraysSql(std::size_t n) {
    std::string sql = "SELECT CASE";
    std::string list;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string p = "?" + std::to_string(i + 2);
        sql += " WHEN Name = " + p + " THEN " + std::to_string(i);
        list += (i ? ", " : "") + p;
    }
    sql += " END, Dim1, RValue, SValue FROM Project WHERE Name IN (" + list +
           ") AND Dim2 IS ?1 ORDER BY Name, Dim1, Dim2";
    return sql;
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

std::optional<StoredValue> GetProjectStoredValue(const std::string& name, const Variant& dim1,
                                                 const Variant& dim2) {
    const std::optional<ProjectRow> row = FindProject(name, dim1, dim2);
    if (!row) return std::nullopt;
    return StoredValue{row->rvalue, row->svalue};
}

void SetProjectStoredValue(const std::string& name, const Variant& dim1, const Variant& dim2,
                           const StoredValue& value) {
    const std::optional<ProjectRow> row = FindForWrite(name, dim1, dim2);
    if (!row) return;
    WriteRow({name, dim1, dim2, *row}, value.rvalue, value.svalue);
}

void SetProjectRawValue(const std::string& name, const Variant& value) {
    const std::optional<ProjectRow> row = FindForWrite(name, vb::Null, vb::Null);
    if (!row) return;
    Variant rvalue = row->rvalue;
    if (value.isNull() || value.isEmpty()) {
        rvalue = vb::Null;
    } else if (auto number = NumberOf(value); number && std::isfinite(*number)) {
        rvalue = *number;
    }
    WriteRow({name, vb::Null, vb::Null, *row}, rvalue, TextOf(value));
}

std::vector<double> GetProjectRValues(const std::vector<std::string>& names) {
    std::vector<double> numbers(names.size(), 0.0);
    if (!ProjectOpen() || names.empty()) return numbers;
    try {
        db::Statement& st = ProjectDatabase->Prepared(ScalarsSql(names.size()));
        const ResetStatement reset(st);
        for (std::size_t i = 0; i < names.size(); ++i) {
            st.Bind(static_cast<int>(i) + 1, Variant(names[i]));
        }
        // A name asked for twice (in any letter case) gets the same value twice.
        std::vector<bool> found(names.size(), false);
        while (st.Step()) {
            const Variant name = st.Column(0);
            if (!name.isText()) continue;
            double v = 0.0;
            bool read = false;
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (found[i] || !vb::EqualsNoCase(names[i], name.text())) continue;
                if (!read) {
                    v = st.Column(1).toDoubleOr(0.0);
                    if (!std::isfinite(v)) v = 0.0;
                    read = true;
                }
                numbers[i] = v;
                found[i] = true;
            }
        }
    } catch (const std::exception&) {
        // As a failed one-value read: 0.
        return std::vector<double>(names.size(), 0.0);
    }
    return numbers;
}

std::optional<std::vector<ProjectArray>> GetProjectArrays(const std::vector<std::string>& names,
                                                          const Variant& dim2) {
    if (!ProjectOpen()) return std::nullopt;
    std::vector<ProjectArray> arrays(names.size());
    if (names.empty()) return arrays;
    try {
        db::Statement& st = ProjectDatabase->Prepared(ArraysSql(names.size()));
        const ResetStatement reset(st);
        st.Bind(1, Key(dim2));
        for (std::size_t i = 0; i < names.size(); ++i) {
            st.Bind(static_cast<int>(i) + 2, Variant(names[i]));
        }
        while (st.Step()) {
            const Variant index = st.Column(0);
            const Variant dim1 = st.Column(1);
            if (!index.isInteger() || !dim1.isInteger()) continue;
            const auto i = static_cast<std::size_t>(index.integer());
            if (i >= arrays.size()) continue;
            arrays[i].try_emplace(dim1.integer(), StoredValue{st.Column(2), st.Column(3)});
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return arrays;
}

}  // namespace kv::store
