/*
 * Routes the shell's calls to the screen engine, project window and reports through one
 * ScreenServices instance whose std::function members those parts install. Each wrapper calls the
 * installed member when it is set and otherwise falls back to the screen engine's shared state or
 * a built-in default. ResetScreenServices clears every member, so each wrapper returns to its
 * default. The tab helpers find the project window in the window registry by kTabFormName.
 */
#include "shell/shell_services.h"

#include <QApplication>
#include <QMetaObject>
#include <exception>

#include "platform/sys/dialogs.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/form.h"
#include "screens/results_rule.h"
#include "screens/told_failures.h"
#include "screens/unit_switch.h"
#include "screens/window_registry.h"
#include "shell/main_window.h"
#include "shell/shell_texts.h"
#include "store/globals.h"

namespace kv::shell {

namespace {

ScreenServices gServices;

}  // namespace

// A reference, so installers set members in place and every wrapper sees them at once.
ScreenServices& screenServices() {
    return gServices;
}

void ResetScreenServices() {
    gServices = ScreenServices{};
}

screens::Form* CurrentForm() {
    if (gServices.currentForm) return gServices.currentForm();
    return screens::CurrentForm.data();
}

void SetCurrentForm(screens::Form* form) {
    if (gServices.setCurrentForm) {
        gServices.setCurrentForm(form);
        return;
    }
    screens::CurrentForm = form;
}

int CurrentFieldIndex() {
    if (gServices.currentFieldIndex) return gServices.currentFieldIndex();
    // The field last used on the current screen itself; the shared position otherwise.
    screens::Form* form = CurrentForm();
    // A form's own index below 0 counts as unknown, so the shared index is used instead.
    if (form) {
        const int own = screens::FormFieldIndex(*form);
        if (own >= 0) return own;
    }
    return screens::CurrentFieldIndex;
}

void CommitField(screens::Form* form, QWidget* control) {
    if (!form || !control) return;
    if (gServices.commitField) {
        gServices.commitField(form, control);
        return;
    }
    // A screen commits a field when it loses the focus (OnFieldLostFocus on input screens).
    form->controlLostFocus(control);
}

void BalanceAll() {
    if (gServices.balanceAll) {
        gServices.balanceAll();
        return;
    }
    screens::BalanceAllButWaiting();
}

void ApplyUnits(const std::string& units) {
    // Half switched, the screens would show numbers in units they do not name: told.
    if (gServices.applyUnits) {
        screens::RunOrTell(screens::kUnitSwitchCommand, [&] { gServices.applyUnits(units); });
    } else {
        screens::RunOrTell(screens::kUnitSwitchCommand,
                           [&] { screens::ApplyUnitsToCurrentForm(units); });
    }
    // The menu checks are set after the switch ran or was told, from store::MetricFlag being -1,
    // so they follow the flag as it ends up.
    if (Mdi* mdi = Mdi::instance()) mdi->setUnitsChecks(store::MetricFlag == -1);
}

void PrintCurrent() {
    // With reports unavailable, no installed print runs; with none installed and reports
    // available, nothing happens.
    if (store::ReportsUnavailable) {
        sys::MsgBox(text::kReportsMissing, sys::Buttons::OK, sys::Icon::None, text::kProblemTitle);
        return;
    }
    if (gServices.printCurrent) gServices.printCurrent();
}

screens::Form* ShowTabForm() {
    auto& registry = screens::WindowRegistry::instance();
    if (!registry.isRegistered(kTabFormName)) return registry.find(kTabFormName);
    return registry.show(kTabFormName);
}

void SelectTab(screens::Form* tabForm, int index) {
    if (!tabForm) return;
    if (auto* host = dynamic_cast<TabHost*>(tabForm)) {
        host->selectTab(index);
        return;
    }
    // DirectConnection runs the slot synchronously on this thread before SelectTab returns.
    QMetaObject::invokeMethod(tabForm, "selectTab", Qt::DirectConnection, Q_ARG(int, index));
}

void SelectProductTab() {
    SelectTab(screens::WindowRegistry::instance().find(kTabFormName), kProductTab);
}

}  // namespace kv::shell
