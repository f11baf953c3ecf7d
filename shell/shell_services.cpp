#include "shell/shell_services.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <exception>

#include "platform/sys/dialogs.h"
#include "screens/form.h"
#include "screens/window_registry.h"
#include "shell/main_window.h"
#include "shell/shell_texts.h"
#include "store/globals.h"

namespace kv::shell {

namespace {

ScreenServices gServices;
QPointer<screens::Form> gCurrentForm;

template <typename F>
void Guard(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    } catch (...) {
    }
}

}  // namespace

ScreenServices& screenServices() { return gServices; }

void ResetScreenServices() {
    gServices = ScreenServices{};
    gCurrentForm = nullptr;
}

screens::Form* CurrentForm() {
    if (gServices.currentForm) return gServices.currentForm();
    if (gCurrentForm) return gCurrentForm;
    return screens::WindowRegistry::instance().activeForm();
}

void SetCurrentForm(screens::Form* form) {
    if (gServices.setCurrentForm) {
        gServices.setCurrentForm(form);
        return;
    }
    gCurrentForm = form;
}

int CurrentFieldIndex() {
    if (gServices.currentFieldIndex) return gServices.currentFieldIndex();
    // Without the engine: the focused control of the current screen.
    screens::Form* form = CurrentForm();
    if (!form) return -1;
    QWidget* focused = QApplication::focusWidget();
    for (QWidget* w = focused; w && w != form; w = w->parentWidget()) {
        const int index = form->controlIndex(w);
        if (index >= 0) return index;
    }
    return -1;
}

void CommitField(screens::Form* form, QWidget* control) {
    if (!form || !control) return;
    if (gServices.commitField) {
        gServices.commitField(form, control);
        return;
    }
    form->controlLostFocus(control);
}

void BalanceAll() {
    if (gServices.balanceAll) gServices.balanceAll();
}

void ApplyUnits(const std::string& units) {
    if (gServices.applyUnits) {
        Guard([&] { gServices.applyUnits(units); });
    } else {
        store::MetricFlag = units == "M" ? -1 : 0;
    }
    if (Mdi* mdi = Mdi::instance()) mdi->setUnitsChecks(store::MetricFlag == -1);
}

void PrintCurrent() {
    if (store::ReportsUnavailable) {
        sys::MsgBox(text::kReportsMissing, sys::Buttons::OK, sys::Icon::None,
                    text::kProblemTitle);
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
    QMetaObject::invokeMethod(tabForm, "selectTab", Qt::DirectConnection, Q_ARG(int, index));
}

void SelectProductTab() {
    SelectTab(screens::WindowRegistry::instance().find(kTabFormName), kProductTab);
}

bool UserEdited(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->isModified();
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->lineEdit()) return combo->lineEdit()->isModified();
        // A list-only choice is never written by a display refresh.
        if (auto* form = screens::formOf(combo)) return form->fieldChanged();
    }
    return false;
}

}  // namespace kv::shell
