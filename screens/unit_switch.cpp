#include "screens/unit_switch.h"

#include <QHash>
#include <exception>

#include "platform/sys/environment.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/form.h"
#include "screens/solve_for.h"
#include "screens/told_failures.h"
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

constexpr const char* kBusyPointer = "unit switch: busy pointer";

void Redisplay(Form& form) {
    // The boxes shown again report changes that are no typing: every window keeps the field it
    // serves, and none holds a text it wrote as an entry, so that leaving a box, OK or the close
    // box never stores a converted, rounded display back.
    const QString served = form.solveForField();
    const QString name = form.windowName();
    auto it = Redisplays().constFind(name);
    if (it != Redisplays().constEnd()) {
        (*it)(form);
    } else {
        RefreshScreenFields(form);
    }
    form.setSolveForField(served);
    form.unitsSwitched();
}

// What is typed in a help or calculator and not yet left is taken in the units it was typed in,
// each window with its own field rows open, the current one's last so that its rows stay open.
void TakeHelpEntries(Form* current) {
    for (Form* help : WindowRegistry::instance().openForms()) {
        if (help == current || !help->isLoaded() || !help->isHelpWindow()) continue;
        vb::SkipFailure("unit switch: take a help's entry",
                        [&] { WithScreenFieldRows(*help, [&] { help->takeTypedEntry(); }); });
    }
    if (current && current->isLoaded() && current->isHelpWindow())
        vb::SkipFailure("unit switch: take a help's entry", [&] { current->takeTypedEntry(); });
}

// The steps of a switch that convert data or redisplay a window: each runs whatever the ones
// before did, and the first failure is kept to be told once the switch is over.
class FirstFailure {
  public:
    template <typename F>
    void run(F&& step) {
        try {
            step();
        } catch (...) {
            if (!failure_) failure_ = std::current_exception();
        }
    }
    // Tells the first failure (as a failed unit switch); false when there was one.
    bool tell() const {
        if (!failure_) return true;
        TellFailed(kUnitSwitchCommand, failure_);
        return false;
    }

  private:
    std::exception_ptr failure_;
};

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
    TakeHelpEntries(CurrentForm.data());
    vb::SkipFailure(kBusyPointer, [] { sys::busyPointer().SetBusy(true); });
    const bool metric = units == "M";
    const bool changed = (store::MetricFlag != 0) != metric;
    store::MetricFlag = metric ? -1 : 0;
    if (MenuHook()) vb::SkipFailure("unit switch: check the menu", [&] { MenuHook()(metric); });
    // Data or a window left in the old system would show numbers in units it does not name: a
    // step that fails is told once the others have run.
    FirstFailure failure;
    for (const auto& step : SwitchSteps()) failure.run(step);

    Form* form = CurrentForm.data();
    if (form) failure.run([&] { Redisplay(*form); });
    // The first version redisplayed only the current window and left the windows behind it
    // showing the old system until they were activated: every open window follows at once. A
    // switch to the system in force (after a save) redisplays the current window alone.
    if (changed) {
        for (Form* other : WindowRegistry::instance().openForms()) {
            // With its own field rows, because the rows open are the current window's.
            if (other != form && other->isLoaded())
                failure.run([&] { WithScreenFieldRows(*other, [&] { Redisplay(*other); }); });
        }
    }
    vb::SkipFailure(kBusyPointer, [] { sys::busyPointer().SetBusy(false); });
    failure.tell();
    if (!form || !form->controlByName("SolveFor")) return;

    vb::SkipFailure("unit switch: show the solved value", [&] { RefreshSolveForField(*form); });
    // The current field is left and entered once more after the switch: Tab and Shift+Tab are
    // queued, then the field gets the focus. Its text was just reloaded from the store, which is
    // no entry of the user's: leaving it must not store the converted display back.
    vb::SkipFailure("unit switch: enter the field again", [&] {
        int index = FormFieldIndex(*form);
        if (index < 0) index = CurrentFieldIndex;
        form->sendTab();
        form->sendBackTab();
        form->setFieldChanged(false);
        form->setFocusToIndex(index);
        form->setFieldChanged(false);
    });
    vb::SkipFailure(kBusyPointer, [] { sys::busyPointer().SetBusy(false); });
}

}  // namespace kv::screens
