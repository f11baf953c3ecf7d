#include "screens/results_rule.h"

#include <QLabel>
#include <algorithm>
#include <functional>
#include <iomanip>
#include <locale>
#include <map>
#include <optional>
#include <sstream>

#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/form.h"
#include "screens/solve_bindings.h"
#include "screens/solve_for.h"
#include "store/project_files.h"
#include "store/project_notes.h"
#include "store/project_store.h"

namespace kv::screens {

namespace {

// What a record says of the results of the values it keeps.
enum class Results {
    None = 0,     // never computed from them: the screen waits for its first solve
    Solved = 1,   // solved from them
    Waiting = 2,  // computed once, since changed: the warning stays until the next solve
};

struct Record {
    Results results = Results::None;
    std::string variable;  // solved for ("" unknown)
    std::vector<double> values;
};

std::map<QString, std::vector<std::string>>& ExtraInputs() {
    static std::map<QString, std::vector<std::string>> inputs;
    return inputs;
}

std::map<QString, std::function<bool()>>& ResultsChecks() {
    static std::map<QString, std::function<bool()>> checks;
    return checks;
}

// The record lives in the project under the thickness its equation solves, so that the bindings
// solving the same equation over the same values share it, and it is saved and opened with the
// values it describes: "<results> <variable or -> <value> <value> ...".
std::string RecordName(const EquationBinding& b) {
    return "Results." + EquationVariables(b).front();
}

bool SameRecord(const EquationBinding& a, const EquationBinding& b) {
    return RecordName(a) == RecordName(b);
}

std::vector<double> ReadNumbers(std::istringstream& in) {
    std::vector<double> values;
    for (double v = 0; in >> v;) values.push_back(v);
    return values;
}

std::istringstream Classic(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return in;
}

// Screens of a first version of this record kept "<results 0|1> <value> ..." under
// "KnownInputs.<screen>", the values being those last seen; read when nothing newer is kept.
std::optional<Record> EarlierRecord(const QString& screen, size_t count) {
    const auto note = store::ReadProjectNote("KnownInputs." + screen.toStdString());
    if (!note) return std::nullopt;
    std::istringstream in = Classic(*note);
    int results = 0;
    if (!(in >> results)) return std::nullopt;
    Record r{.results = results ? Results::Solved : Results::None, .variable = {}, .values = {}};
    r.values = ReadNumbers(in);
    if (!in.eof() || r.values.size() != count) return std::nullopt;
    return r;
}

// The binding's record in the open project; nullopt when it has none (or an unreadable one).
std::optional<Record> Find(const EquationBinding& b) {
    const std::optional<std::string> note = store::ReadProjectNote(RecordName(b));
    if (!note) return EarlierRecord(QString::fromUtf8(b.screen), ResultsInputs(b).size());
    std::istringstream in = Classic(*note);
    int results = 0;
    Record r;
    if (!(in >> results >> r.variable) || results < 0 || results > 2) return std::nullopt;
    r.results = static_cast<Results>(results);
    if (r.variable == "-") r.variable.clear();
    r.values = ReadNumbers(in);
    if (!in.eof()) return std::nullopt;
    return r;
}

void Write(const EquationBinding& b, const Record& r) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(17) << static_cast<int>(r.results) << ' '
        << (r.variable.empty() ? std::string("-") : r.variable);
    for (const double v : r.values) out << ' ' << v;
    store::WriteProjectNote(RecordName(b), out.str());
}

std::vector<double> CurrentValues(const EquationBinding& b) {
    return store::GetProjectRValues(ResultsInputs(b));
}

// Whether results were computed in a project without records: the check of a screen keeping the
// same record; withoutCheck when none has one.
bool ComputedWithoutRecord(const EquationBinding& b, bool withoutCheck) {
    for (const EquationBinding* other : EquationBindings()) {
        if (!SameRecord(*other, b)) continue;
        const auto check = ResultsChecks().find(QString::fromUtf8(other->screen));
        if (check != ResultsChecks().end() && check->second) return check->second();
    }
    return withoutCheck;
}

// The record of a binding met for the first time: the values as they are, with results when its
// check finds them computed (a screen without a check has none to keep).
Record FirstRecord(const EquationBinding& b) {
    return Record{.results = ComputedWithoutRecord(b, false) ? Results::Solved : Results::None,
                  .variable = {},
                  .values = CurrentValues(b)};
}

// The record, written first when the binding has none.
Record Known(const EquationBinding& b) {
    if (std::optional<Record> r = Find(b)) return *r;
    Record first = FirstRecord(b);
    Write(b, first);
    return first;
}

// Whether the record's results hold for the values stored now.
bool Holds(const Record& r, const EquationBinding& b) {
    return r.results == Results::Solved && r.values == CurrentValues(b);
}

std::vector<EquationBinding*> BindingsOf(const QString& screen) {
    std::vector<EquationBinding*> found;
    for (EquationBinding* b : EquationBindings()) {
        if (screen == QLatin1String(b->screen)) found.push_back(b);
    }
    return found;
}

std::vector<std::string> ScreenInputs(const QString& screen) {
    std::vector<std::string> names;
    for (const EquationBinding* b : BindingsOf(screen)) {
        for (std::string& n : ResultsInputs(*b)) {
            if (std::find(names.begin(), names.end(), n) == names.end())
                names.push_back(std::move(n));
        }
    }
    return names;
}

std::string SeenName(const QString& screen) {
    return "Seen." + screen.toStdString();
}

std::optional<std::vector<double>> Seen(const QString& screen, size_t count) {
    const std::optional<std::string> note = store::ReadProjectNote(SeenName(screen));
    if (!note) {
        if (auto earlier = EarlierRecord(screen, count)) return earlier->values;
        return std::nullopt;
    }
    std::istringstream in = Classic(*note);
    std::vector<double> values = ReadNumbers(in);
    if (!in.eof() || values.size() != count) return std::nullopt;
    return values;
}

void WriteSeen(const QString& screen, const std::vector<double>& values) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(17);
    for (size_t i = 0; i < values.size(); ++i) out << (i ? " " : "") << values[i];
    store::WriteProjectNote(SeenName(screen), out.str());
}

bool LabelShowsSolved(Form& form, int label) {
    auto* status = qobject_cast<QLabel*>(form.controlByName(label == 2 ? "SolveFor2" : "SolveFor"));
    if (!status) return false;
    const QString caption = status->text();
    return !caption.isEmpty() && caption != QLatin1String(kCaptionWaiting) &&
           !caption.startsWith(QLatin1String("WARNING!"));
}

constexpr const char* kRuleStep = "results: follow the values solved with";

}  // namespace

void SetResultsInputs(const QString& screen, std::vector<std::string> names) {
    ExtraInputs()[screen] = std::move(names);
}

std::vector<std::string> ResultsInputs(const EquationBinding& binding) {
    std::vector<std::string> names;
    const auto extra = ExtraInputs().find(QString::fromUtf8(binding.screen));
    if (extra != ExtraInputs().end()) names = extra->second;
    for (std::string& n : EquationVariables(binding)) {
        if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
    }
    return names;
}

void SetBalanced(EquationBinding& binding, bool balanced) {
    if (balanced) {
        binding.balanced = true;
        return;
    }
    for (EquationBinding* b : EquationBindings()) {
        if (SameRecord(*b, binding)) b->balanced = false;
    }
    binding.balanced = false;
    Record r = Find(binding).value_or(
        Record{.results = Results::None, .variable = {}, .values = CurrentValues(binding)});
    if (r.results == Results::Waiting) return;
    r.results = Results::Waiting;
    Write(binding, r);
}

void SetFormBalanced(const QString& screen, int label, bool balanced) {
    if (EquationBinding* b = FindEquationBinding(screen, label)) SetBalanced(*b, balanced);
}

void RememberSolve(EquationBinding& binding, const std::string& variable) {
    for (EquationBinding* b : EquationBindings()) {
        if (SameRecord(*b, binding)) b->balanced = true;
    }
    binding.balanced = true;
    (binding.label == 2 ? InputChangedWarning2 : InputChangedWarning) = false;
    Write(
        binding,
        Record{.results = Results::Solved, .variable = variable, .values = CurrentValues(binding)});
}

bool ResultsHold(EquationBinding& binding) {
    const std::optional<Record> r = Find(binding);
    if (!r) return ComputedWithoutRecord(binding, true);
    if (r->results != Results::Solved) return false;
    if (r->values == CurrentValues(binding)) return true;
    SetBalanced(binding, false);
    return false;
}

std::string SolvedVariable(EquationBinding& binding) {
    const std::optional<Record> r = Find(binding);
    return r && Holds(*r, binding) ? r->variable : std::string();
}

namespace {

// Results that no longer hold show the warning and clear the flag.
void WarnOfResultsThatNoLongerHold(Form& form) {
    for (EquationBinding* b : BindingsOf(form.screenName())) {
        vb::SkipFailure(kRuleStep, [&] {
            const Record r = Known(*b);
            if (r.results == Results::Waiting || (r.results == Results::Solved && !Holds(r, *b))) {
                SetBalanced(*b, false);
                ShowSolveForStatus(form, 1, "", vb::Variant(""), "", "", vb::Variant(b->label));
            }
        });
    }
}

}  // namespace

void ApplyResultsRule(Form& form) {
    WarnOfResultsThatNoLongerHold(form);
    ShowSolvedResults(form, false);
}

void ApplyResultsRuleInSight(Form& form) {
    WarnOfResultsThatNoLongerHold(form);
    ShowSolvedResults(form, true);
}

void ShowSolvedResults(Form& form, bool onlySolvedShown) {
    for (EquationBinding* b : BindingsOf(form.screenName())) {
        vb::SkipFailure("results: show the variable solved for", [&] {
            if (!b->balanced || (onlySolvedShown && !LabelShowsSolved(form, b->label))) return;
            const std::string variable = SolvedVariable(*b);
            if (!variable.empty()) ShowSolvedState(form, variable, b->label);
        });
    }
}

bool SeeScreenValues(const Form& form) {
    const std::vector<std::string> names = ScreenInputs(form.screenName());
    if (names.empty()) return false;
    const std::vector<double> now = store::GetProjectRValues(names);
    const std::optional<std::vector<double>> seen = Seen(form.screenName(), names.size());
    WriteSeen(form.screenName(), now);
    return seen && *seen != now;
}

void KnowScreenValues(const Form& form) {
    const std::vector<std::string> names = ScreenInputs(form.screenName());
    if (!names.empty()) WriteSeen(form.screenName(), store::GetProjectRValues(names));
}

void BalanceAllButWaiting() {
    for (EquationBinding* b : EquationBindings()) {
        b->balanced = true;
        vb::SkipFailure(kRuleStep, [&] {
            const std::optional<Record> r = Find(*b);
            if (r && r->results == Results::Waiting) b->balanced = false;
        });
    }
}

void KeepResultsWithEachProject() {
    // Each flag starts from its project's record: results left waiting for a solve still wait.
    store::OnProjectReplaced("results records", [] { BalanceAllButWaiting(); });
    // A file written before its screens kept records: the values as opened are taken as known,
    // so that a change made after opening is noticed.
    store::OnProjectOpened("results records", [] {
        std::vector<QString> screens;
        for (EquationBinding* b : EquationBindings()) {
            vb::SkipFailure(kRuleStep, [&] { Known(*b); });
            const QString screen = QString::fromUtf8(b->screen);
            if (std::find(screens.begin(), screens.end(), screen) == screens.end())
                screens.push_back(screen);
        }
        for (const QString& screen : screens) {
            vb::SkipFailure(kRuleStep, [&] {
                const std::vector<std::string> names = ScreenInputs(screen);
                if (!Seen(screen, names.size())) WriteSeen(screen, store::GetProjectRValues(names));
            });
        }
    });
}

// ---------------------------------------------------------------------------------------------
// The report side (screens/engine_state.h)

bool ScreenResultsCurrent(const QString& screenName) {
    EquationBinding* b = FindEquationBinding(screenName, 1);
    if (!b) return true;
    return ResultsHold(*b) && b->balanced;
}

void SetScreenResultsCheck(const QString& screenName, std::function<bool()> check) {
    ResultsChecks()[screenName] = std::move(check);
}

}  // namespace kv::screens
