#include "screens/in_sight.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QTimer>
#include <string>

#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/form.h"
#include "screens/window_registry.h"
#include "store/project_files.h"
#include "store/project_store.h"

namespace kv::screens {

namespace {

// True while the windows in sight are being shown again: what they write (results recomputed
// from values changed elsewhere) needs no second showing.
bool gShowing = false;

// Puts back the engine's current screen and field position after a window in sight was shown,
// so that the active window goes on as if nothing had happened behind it.
class KeepCurrentScreen {
  public:
    explicit KeepCurrentScreen(Form& shown)
        : form_(CurrentForm), field_(CurrentFieldIndex), helpField_(CurrentHelpFieldIndex) {
        // What the window computes reads its own hidden boxes (Dim2), as at its activation.
        CurrentForm = &shown;
        InstallScreenContext();
    }
    ~KeepCurrentScreen() {
        CurrentForm = form_;
        CurrentFieldIndex = field_;
        CurrentHelpFieldIndex = helpField_;
    }
    KeepCurrentScreen(const KeepCurrentScreen&) = delete;
    KeepCurrentScreen& operator=(const KeepCurrentScreen&) = delete;

  private:
    QPointer<Form> form_;
    int16_t field_;
    int16_t helpField_;
};

}  // namespace

bool InSight(const Form& form) {
    if (!form.isLoaded() || !form.isVisible()) return false;
    if (&form == WindowRegistry::instance().activeForm()) return false;
    const QMdiSubWindow* frame = form.subWindow();
    return !frame || (frame->isVisible() && !frame->isMinimized());
}

void ShowStoredValuesInSight() {
    if (gShowing) return;
    gShowing = true;
    // A pass the user did not start: the window in front and the keyboard stay where they are,
    // whatever it has to say.
    const KeepFront keep;
    struct Done {
        ~Done() { gShowing = false; }
    } done;
    for (Form* form : WindowRegistry::instance().openForms()) {
        if (!form || !InSight(*form)) continue;
        vb::SkipFailure("windows in sight: show the stored values", [&] {
            KeepCurrentScreen keep(*form);
            WithScreenFieldRows(*form, [&] { form->showStoredValues(); });
        });
    }
}

void ScheduleShowingInSight() {
    static bool pending = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (pending || gShowing || !app) return;
    pending = true;
    QTimer::singleShot(0, app, [] {
        pending = false;
        // While a save or an open copies the work file no project is open: the reopening asks
        // again.
        if (!store::ProjectIsOpen()) return;
        ShowStoredValuesInSight();
    });
}

void FollowStoredValuesInSight() {
    static const std::string owner = "windows in sight";
    store::SetProjectWriteListener(owner, &ScheduleShowingInSight);
}

}  // namespace kv::screens
