#include "screens/unit_switch.h"

#include <QHash>

#include "platform/sys/environment.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/form.h"
#include "screens/solve_for.h"
#include "screens/window_registry.h"
#include "store/globals.h"

namespace kv::screens {

namespace {

QHash<QString, UnitRedisplay>& Redisplays() {
    static QHash<QString, UnitRedisplay> table;
    return table;
}

QHash<QString, std::function<void()>>& SwitchSteps() {
    static QHash<QString, std::function<void()>> table;
    return table;
}

std::function<void(bool)>& MenuHook() {
    static std::function<void(bool)> hook;
    return hook;
}

void Redisplay(Form& form) {
    const QString name = form.windowName();
    auto it = Redisplays().constFind(name);
    if (it != Redisplays().constEnd()) {
        vb::SkipFailure(kRedisplayStep, [&] { (*it)(form); });
        return;
    }
    vb::SkipFailure([&] { RefreshScreenFields(form); });
}

}  // namespace

void RegisterUnitRedisplay(const QString& windowName, UnitRedisplay redisplay) {
    if (redisplay) {
        Redisplays().insert(windowName, std::move(redisplay));
    } else {
        Redisplays().remove(windowName);
    }
}

void RegisterUnitSwitchStep(const QString& name, std::function<void()> step) {
    if (step) {
        SwitchSteps().insert(name, std::move(step));
    } else {
        SwitchSteps().remove(name);
    }
}

void SetUnitsMenuHook(std::function<void(bool metric)> hook) {
    MenuHook() = std::move(hook);
}

void ApplyUnitsToCurrentForm(const std::string& units) {
    vb::SkipFailure([] { sys::busyPointer().SetBusy(true); });
    const bool metric = units == "M";
    const bool changed = (store::MetricFlag != 0) != metric;
    store::MetricFlag = metric ? -1 : 0;
    if (MenuHook()) vb::SkipFailure([&] { MenuHook()(metric); });
    for (const auto& step : SwitchSteps()) vb::SkipFailure(kRedisplayStep, step);

    Form* form = CurrentForm.data();
    if (form) Redisplay(*form);
    // The first version redisplayed only the current window and left the windows behind it
    // showing the old system until they were activated: every open window follows at once. A
    // switch to the system in force (after a save) redisplays the current window alone.
    if (changed) {
        for (Form* other : WindowRegistry::instance().openForms()) {
            // With its own field rows, because the rows open are the current window's.
            if (other != form && other->isLoaded())
                vb::SkipFailure([&] { WithScreenFieldRows(*other, [&] { Redisplay(*other); }); });
        }
    }
    vb::SkipFailure([] { sys::busyPointer().SetBusy(false); });
    if (!form || !form->controlByName("SolveFor")) return;

    vb::SkipFailure([&] { RefreshSolveForField(*form); });
    // The current field is left and entered once more after the switch: Tab and Shift+Tab are
    // queued, then the field gets the focus. Its text was just reloaded from the store, which is
    // no entry of the user's: leaving it must not store the converted display back.
    vb::SkipFailure([&] {
        int index = FormFieldIndex(*form);
        if (index < 0) index = CurrentFieldIndex;
        form->sendTab();
        form->sendBackTab();
        form->setFieldChanged(false);
        form->setFocusToIndex(index);
        form->setFieldChanged(false);
    });
    vb::SkipFailure([] { sys::busyPointer().SetBusy(false); });
}

}  // namespace kv::screens
