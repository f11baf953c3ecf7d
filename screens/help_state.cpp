#include "screens/help_state.h"

#include <QLabel>

#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/form.h"
#include "screens/grid.h"
#include "screens/grid_binding.h"
#include "screens/help_windows.h"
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
