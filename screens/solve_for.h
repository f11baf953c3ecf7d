#pragma once
// Solve For and the three-state status display of the solvable screens.
#include <QString>
#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

class QWidget;

namespace kv::screens {

class Form;

// Status captions.
inline constexpr const char* kCaptionWaiting = "\r\nPress Solve For\r\n";
inline constexpr const char* kCaptionWarning =
    "WARNING!\r\nInput Value Changed\r\nPress Solve For to Recalculate";
// The warning state after a solve whose result was held at the bound of its range: the
// equation is not balanced, though no input changed.
inline constexpr const char* kCaptionCapped =
    "WARNING!\r\nResult Capped at Its Limit\r\nNot Balanced";
inline constexpr const char* kMsgCannotSolve = "Cannot solve for: ";
inline constexpr const char* kMsgNotBalanced =
    "The values for this input form were not balanced\n\tDo you want to continue?";
inline constexpr const char* kTitleNotSolved = "Not Solved";

// Solves the screen's equation for the variable at index (solver index of its field row) as its
// row in screens/solve_bindings.h says; 0 when solved, -1 when the solver refused (the reason
// shown), kSolveLimited when a limited value was stored; 0 without solving for a screen without
// a row.
int16_t SolveForScreen(const QString& screenName, int16_t index);

// Sets the status label (SolveFor2 when label equals 2, else SolveFor) to state 0 (waiting),
// 1 (warning) or 2 (solved: description, formatted value and units); other states, a missing or
// hidden label: nothing.
void ShowSolveForStatus(Form& form, int state, const std::string& description,
                        const vb::Variant& value, const std::string& format,
                        const std::string& units, const vb::Variant& label);
// State 0 or 1 from the screen's balanced flag(s).
void ShowFormSolveStatus(Form& form);
// Shows again, on each display whose equation is balanced and whose results hold, the variable
// last solved for there (in the units in force): what a window that changed nothing leaves
// behind.
void ShowSolvedStatusAgain(Form& form);
// State 2 on label (1 or 2) for the screen's field of variable, with its stored value; false
// (nothing shown) when the screen has no such field or its value is no number.
bool ShowSolvedState(Form& form, const std::string& variable, int label);
// The Solve For action on the field last left on this window. A solve that ran to its end keeps
// the values it was solved with (screens/results_rule.h); one that stopped part way leaves the
// results waiting for a solve. The boxes it reloads count as no entry.
void SolveForSideClick(Form& form, bool& balanced);
// The same with the balanced state of the screen's equation shown on label (1 or 2).
void SolveForSideClick(Form& form, int label);
// Unload of a solvable screen: asks when the label shows the warning (not on a window loaded
// unseen for a value handed back, which closes not balanced without asking).
void ConfirmUnsolvedClose(QWidget* statusLabel, bool& cancel, bool& balanced);
// Re-shows, on each display that shows a solved state, the variable solved for there (not the
// field in use) after the screen was reloaded, in the units in force; a display whose results
// no longer hold keeps what it shows.
void RefreshSolveForField(Form& form);

}  // namespace kv::screens
