#pragma once
// The results rule of every screen that solves an equation: the values its equation was solved
// with are kept in the project beside them (saved and opened with it), so that a value changed
// since, on any window or in the file, shows the screen's warning, clears its balanced flag and
// keeps its report back until the screen is solved again; the solved status names the variable
// solved for, in the units in force, whenever the screen is shown while its results hold.
#include <QString>
#include <string>
#include <vector>

namespace kv::screens {

struct EquationBinding;
class Form;

// What a screen's results follow from beyond the values of its equations (an overlay's
// effective-thickness inputs), in the order they are kept; replaces an earlier list. Equation
// bindings that solve the same thickness (the combined design screen's sides and the single
// design screens) keep one record, so a solve on one shows solved on the other.
void SetResultsInputs(const QString& screen, std::vector<std::string> names);
// The values a binding's results follow from, in the order they are kept: the screen's inputs
// set above, then the equation's values not among them.
std::vector<std::string> ResultsInputs(const EquationBinding& binding);

// Sets a binding's balanced flag. False also clears the flag of every binding that keeps the
// same record and records in the project that the results wait for a solve; true sets this
// binding's flag alone and never makes results of values that were not solved.
void SetBalanced(EquationBinding& binding, bool balanced);
// The same by screen and status label (1 SolveFor, 2 SolveFor2); nothing for a screen without
// that binding.
void SetFormBalanced(const QString& screen, int label, bool balanced);

// A solve that ran to its end for variable: the results now follow from the values stored, the
// flags of every binding keeping the record are set and the warning carried to that status
// label is cleared for good.
void RememberSolve(EquationBinding& binding, const std::string& variable);

// Whether the binding's results hold: solved from the values as stored now. A record that shows
// a change since clears the flags (as SetBalanced(false)). Without a record (a project written
// before records were kept, or a screen never shown): the screen's results check
// (SetScreenResultsCheck) decides, true when it has none.
bool ResultsHold(EquationBinding& binding);
// The variable the binding's results were solved for; "" when none was recorded or the results
// do not hold.
std::string SolvedVariable(EquationBinding& binding);

// The rule at a screen's activation, once its boxes are loaded and its status drawn from its
// flags: per status label, results that no longer hold show the warning and clear the flag;
// results that hold on a balanced screen show the solved variable. A screen seen for the first
// time in a project without its record takes the values as they are for known, with results
// when its screen's results check finds them computed.
void ApplyResultsRule(Form& form);
// The rule for a screen in sight that is not activated: results that no longer hold show the
// warning and clear the flag; a label showing a solved state shows the value solved for as now
// stored. A label waiting for a solve stays waiting.
void ApplyResultsRuleInSight(Form& form);
// Shows again, on each status label whose results hold and whose screen is balanced, the
// variable solved for, in the units in force; a label in the warning state keeps it. With
// onlySolvedShown, only labels that show a solved state now (a refresh of the boxes).
void ShowSolvedResults(Form& form, bool onlySolvedShown);

// Whether a value the screen's results follow from changed since the screen last took them as
// seen (false the first time in a project); takes the current values as seen. For screens whose
// output boxes follow values entered elsewhere.
bool SeeScreenValues(const Form& form);
// Takes the current values as seen by the screen (after an entry made on it).
void KnowScreenValues(const Form& form);

// Every balanced flag True, except those whose results the project keeps as waiting for a solve
// (start-up, a project taking the place of another).
void BalanceAllButWaiting();
// The project's records take over: every flag is set from its record (a results wait for a
// solve: False), and after a file was opened every binding and screen without a record takes
// the values as opened for known. Registers itself once with the project files.
void KeepResultsWithEachProject();

}  // namespace kv::screens
