#pragma once
// Shared state of the screen engine: the screen the shared code works on, the last field
// positions, the balanced flags of the registered equations (screens/solve_bindings.h) and the
// carried input-changed warnings.
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/db/database.h"

namespace kv::screens {

class Form;

// The screen that the shared code works on; set by LoadScreenFields (and the help windows).
extern QPointer<Form> CurrentForm;
// Position of the control that last got focus, as recorded by FindControlIndex / FindControlIndex2.
extern int16_t CurrentFieldIndex;
extern int16_t CurrentHelpFieldIndex;

// Ask a screen to show the warning state on SolveFor / SolveFor2 at its next activation.
extern bool InputChangedWarning;
extern bool InputChangedWarning2;

// Output field rows of the active screen.
extern std::unique_ptr<db::Recordset> OutputFieldRecordset;

// The balanced flag of a screen's status display (1 = SolveFor, 2 = SolveFor2): the `balanced`
// slot of its registered equation row; nullptr for a screen without one. Names compare exactly.
bool* FormBalancedFlag(const QString& screenName, int label);

// Whether the results of a screen with a balanced flag may be reported: false when its flag is
// False, when they were never computed, or when a value they follow from changed since they
// were solved (screens/results_rule.h; the flag is then cleared). A screen without a flag: true.
bool ScreenResultsCurrent(const QString& screenName);
// Sets the check that tells whether a screen's results were computed in a project that keeps no
// record of them (a file written before records were kept), replacing an earlier one; without
// a check they were.
void SetScreenResultsCheck(const QString& screenName, std::function<bool()> check);
// Whether every value of the screen's equations is stored: false when one is empty, as for a
// screen whose results were never computed in this project. A screen without equations: true.
bool EquationValuesStored(const QString& screenName);

// Sets every balanced flag True and clears the carried warnings (start-up, tests).
void ResetEngineState();
// Makes every new or opened project start with every balanced flag True, except those whose
// results the project keeps as waiting for a solve, and no carried warning, so that no screen's
// state passes from one project to the next. Idempotent.
void ResetBalancedStateWithEachProject();

// Installs the calculation context that reads the hidden Dim2 of CurrentForm. Idempotent.
void InstallScreenContext();

// The last field position recorded on this very window (-1 when none was recorded yet).
int FormFieldIndex(const Form& form);
void SetFormFieldIndex(Form& form, int index);
int FormHelpFieldIndex(const Form& form);
void SetFormHelpFieldIndex(Form& form, int index);

}  // namespace kv::screens
