#include "screens/help_state.h"

#include <QLabel>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/form.h"
#include "screens/grid.h"
#include "screens/grid_binding.h"
#include "screens/help_windows.h"
#include "screens/told_failures.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::screens {

vb::Variant HelpSavedValue1;
vb::Variant HelpSavedValue2;
vb::Variant HelpSavedValue3;
vb::Variant HelpTargetVariable;

namespace {

bool ShowsWarning(const Form& screen, const char* labelName) {
    auto* label = qobject_cast<QLabel*>(screen.controlByName(labelName));
    return label && label->text().left(8) == "WARNING!";
}

}  // namespace

void ResetHelpState() {
    HelpSavedValue1 = vb::Variant();
    HelpSavedValue2 = vb::Variant();
    HelpSavedValue3 = vb::Variant();
    HelpTargetVariable = vb::Variant();
}

bool RequireSelectedField(const Form& screen) {
    const QString field = screen.solveForField();
    if (!field.isEmpty() && !vb::ParseNumber(field.toStdString())) return true;
    sys::MsgBox(kMsgSelectFieldFirst, sys::Buttons::OK, sys::Icon::None, kTitleHelp);
    return false;
}

bool BeginFieldHelp(Form& screen) {
    if (!RequireSelectedField(screen)) return false;
    if (screen.controlByName("SolveFor")) {
        // Only the first display is read: a warning of the second one stays with its balanced
        // flag and is not handed to the help window, whose hand-back would show it on the first.
        if (ShowsWarning(screen, "SolveFor")) {
            InputChangedWarning = true;
        } else {
            InputChangedWarning = false;
            InputChangedWarning2 = false;
        }
    }
    return true;
}

bool HandBackChange(bool inputChanged, WarningSide side) {
    bool pending = false;
    switch (side) {
        case WarningSide::Both:
            pending = InputChangedWarning || InputChangedWarning2;
            break;
        case WarningSide::First:
            pending = InputChangedWarning;
            break;
        case WarningSide::Second:
            pending = InputChangedWarning2;
            break;
    }
    const bool changed = inputChanged || pending;
    store::SetProjectRValue("FieldChanged", changed ? -1 : 0);
    if (side != WarningSide::Second) InputChangedWarning = changed;
    if (side != WarningSide::First) InputChangedWarning2 = changed;
    return changed;
}

namespace {

// Whether the target's scalar row holds that number already.
bool Holds(const std::string& target, double english) {
    const vb::Variant before = store::GetProjectRawRValueAt(target, vb::Null, vb::Null);
    if (before.isNull()) return false;
    const double held = before.toDoubleOr(0);
    return std::abs(held - english) <= 1e-9 * std::max(1.0, std::abs(english));
}

}  // namespace

bool HandBackNumber(const std::string& target, double english) {
    if (target.empty() || !std::isfinite(english) || Holds(target, english)) return false;
    return StoreOrTell(target, [&] { store::SetProjectRValue(target, english); });
}

bool HandBackShownText(const std::string& target, const std::string& shown) {
    const std::optional<double> number = vb::ParseNumber(shown);
    if (target.empty() || !number) return false;
    double factor = 1;
    const bool read = StoreOrTell(target, [&] {
        const vb::Variant units = store::ProgramDatabase->Scalar(
            "SELECT Units FROM Variable WHERE Name = ?", {vb::Variant(target)});
        factor = store::GetConversionFactor(units);
    });
    if (!read || factor == 0 || Holds(target, *number / factor)) return false;
    return StoreOrTell(
        target, [&] { store::SetProjectValue(target, vb::Null, vb::Null, vb::Variant(*number)); });
}

void DefaultHelpButton(Form& screen) {
    try {
        if (!BeginFieldHelp(screen)) return;
        Grid* grid = GridOfForm(screen);
        if (grid) {
            const QString field = screen.solveForField();
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (grid->dataField(c) != field) continue;
                const vb::Variant row = grid->bookmark();
                ShowGridScreenHelp(screen, row.isNull() ? 1 : static_cast<int>(row.toDoubleOr(1)),
                                   grid->col() >= 0 ? grid->col() : c);
                return;
            }
        }
        ShowFieldHelp(screen);
    } catch (...) {
        // The help button ignores errors.
        vb::ReportSkippedFailure("help button", std::current_exception());
    }
}

}  // namespace kv::screens
