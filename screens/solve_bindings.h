#pragma once
// The solvable screens: one row per equation a screen solves, with the variable names in the
// equation's solver-index order, where its indices start among the screen's fields, the status
// label it shows on and its balanced state. Each subsystem keeps its own rows and registers them
// here, the way it registers its windows; a new solvable screen is one row in its subsystem.
#include <QString>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "calc/equations.h"

namespace kv::screens {

struct EquationBinding {
    const char* screen;  // screen name, compared exactly
    int label;           // status label: 1 = SolveFor, 2 = SolveFor2
    int firstIndex;      // the screen's solve index of the equation's index 1
    std::variant<calc::FlexibleNames, calc::RigidNames> names;
    // True at start-up, after a successful solve and when the screen was closed without a
    // pending warning; False while a changed input waits for a solve.
    bool balanced = true;
};

// Adds a subsystem's rows, which must outlive the program (their `balanced` slots are the
// flags). A row for a screen and label registered before takes that row's place, so that
// registering twice is harmless.
void RegisterEquationBindings(std::span<EquationBinding> rows);

// Every registered row, in the order registered.
std::vector<EquationBinding*> EquationBindings();

// The binding shown on a screen's label; nullptr when there is none.
EquationBinding* FindEquationBinding(const QString& screen, int label);

// The binding a solve index of the screen belongs to: the one with the highest firstIndex not
// above index, else the screen's first; nullptr for a screen that solves nothing.
EquationBinding* EquationBindingForIndex(const QString& screen, int index);

// The binding's variable names in its equation's solver-index order.
std::vector<std::string> EquationVariables(const EquationBinding& binding);

}  // namespace kv::screens
