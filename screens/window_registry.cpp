#include "screens/window_registry.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/sys/dialogs.h"
#include "platform/vb/skip_failure.h"
#include "screens/form.h"
#include "screens/held_codes.h"
#include "screens/in_sight.h"

namespace kv::screens {

ProjectWindowHooks& ProjectWindow() {
    static ProjectWindowHooks hooks;
    return hooks;
}

void UpdateOverlayOptions() {
    if (ProjectWindow().updateOverlayOptions) ProjectWindow().updateOverlayOptions();
}

KeepFront::KeepFront() {
    WindowRegistry& registry = WindowRegistry::instance();
    ++registry.keepingFront_;
    if (QMdiArea* area = registry.mdiArea()) front_ = area->activeSubWindow();
    focus_ = QApplication::focusWidget();
}

KeepFront::~KeepFront() {
    WindowRegistry& registry = WindowRegistry::instance();
    vb::SkipFailure("keep the window in front", [&] {
        QMdiArea* area = registry.mdiArea();
        if (area && front_ && front_->isVisible() && area->activeSubWindow() != front_)
            area->setActiveSubWindow(front_);
        // The control comes back as after a switch of windows: no new entry begins in it.
        if (focus_ && focus_->isVisible() && focus_->isEnabled() &&
            QApplication::focusWidget() != focus_) {
            if (QWidget* top = focus_->window(); top && !top->isActiveWindow())
                top->activateWindow();
            focus_->setFocus(Qt::ActiveWindowFocusReason);
        }
    });
    --registry.keepingFront_;
}

void FocusWhenInFront(Form* form, QWidget* control) {
    if (!form) return;
    const QPointer<Form> window = form;
    const QPointer<QWidget> target = control;
    form->queue([window, target] {
        if (window && target && WindowRegistry::instance().activeForm() == window)
            window->setFocusTo(target);
    });
}

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry* registry = new WindowRegistry();
    return *registry;
}

void WindowRegistry::registerWindow(const QString& windowName, Factory factory) {
    // Windows that can be opened side by side follow what the others store.
    if (factories_.isEmpty()) FollowStoredValuesInSight();
    factories_.insert(windowName, std::move(factory));
}

bool WindowRegistry::isRegistered(const QString& windowName) const {
    return factories_.contains(windowName);
}

QStringList WindowRegistry::registeredNames() const {
    QStringList names = factories_.keys();
    names.sort();
    return names;
}

void WindowRegistry::setMdiArea(QMdiArea* area) {
    if (area_) disconnect(area_, nullptr, this, nullptr);
    area_ = area;
    if (area_) {
        connect(area_, &QMdiArea::subWindowActivated, this, &WindowRegistry::onSubWindowActivated);
    }
}

Form* WindowRegistry::find(const QString& windowName) const {
    for (const auto& f : open_) {
        if (f && f->windowName() == windowName && !f->closingFromRegistry_) return f;
    }
    return nullptr;
}

Form* WindowRegistry::load(const QString& windowName) {
    if (Form* existing = find(windowName)) return existing;
    auto it = factories_.find(windowName);
    if (it == factories_.end()) return nullptr;
    Form* form = nullptr;
    try {
        form = it.value()();
    } catch (...) {
        vb::ReportSkippedFailure("create window", std::current_exception());
        form = nullptr;
    }
    if (!form) return nullptr;
    attach(form);
    try {
        form->formLoad();
    } catch (...) {
        // A failing Load leaves the window open as far as it got.
        vb::ReportSkippedFailure("form load", std::current_exception());
    }
    form->loaded_ = true;
    // Key preview: every widget of the window reports its keys to the window first.
    for (QWidget* child : form->findChildren<QWidget*>()) child->installEventFilter(form);
    emit formOpened(form);
    return form;
}

void WindowRegistry::attach(Form* form) {
    open_.append(form);
    const QString name = form->windowName();
    if (area_) {
        auto* sw = area_->addSubWindow(form);
        sw->setAttribute(Qt::WA_DeleteOnClose);
        sw->setWindowTitle(form->windowTitle());
        sw->installEventFilter(form);
        connect(form, &QWidget::windowTitleChanged, sw, &QWidget::setWindowTitle);
    } else {
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    connect(form, &QObject::destroyed, this, [this, name] {
        open_.removeIf([](const QPointer<Form>& p) { return p.isNull(); });
        emit formClosed(name);
    });
}

void WindowRegistry::forget(Form* form) {
    form->closingFromRegistry_ = true;
    Form* opener = form->opener_;
    if (opener && opener->closingFromRegistry_) opener = nullptr;
    // A window put away by its close box stays away.
    if (opener && opener->subWindow() && opener->subWindow()->isHidden()) opener = nullptr;
    Form* help = openedBy(form);
    // The windows this one opened return to its own opener.
    for (const auto& f : open_) {
        if (f && f->opener_ == form) f->opener_ = opener != f ? opener : nullptr;
    }
    // Active as the MDI area sees it: a window it brought forward that the registry does not
    // know of (a report preview) leaves this one behind.
    const bool wasActive = area_ && form->subWindow()
                               ? area_->activeSubWindow() == form->subWindow()
                               : active_ == form;
    if (active_ == form) active_ = nullptr;
    if (!wasActive || keepingFront_ > 0) return;
    // A help the window opened stays in front, since the user works in it; otherwise the opener
    // is activated before the window goes, so that the MDI area does not bring forward
    // whichever window was active earlier.
    if (help) {
        activate(help);
    } else if (opener) {
        returnToOpener(form, opener);
    }
}

Form* WindowRegistry::openedBy(Form* form) const {
    const auto opened = [&](const Form* f) {
        return f && f != form && f->opener_ == form && !f->closingFromRegistry_ && f->loaded_ &&
               f->isVisible() && (!f->subWindow() || !f->subWindow()->isMinimized());
    };
    if (area_) {
        // The one worked in last first.
        const auto windows = area_->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            auto* f = qobject_cast<Form*>((*it)->widget());
            if (opened(f)) return f;
        }
    }
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        if (opened(*it)) return *it;
    }
    return nullptr;
}

void WindowRegistry::returnToOpener(Form* form, Form* opener) {
    activate(opener);
    // The MDI area hands the opener's cursor to a control of its own choosing (the project
    // window's tab bar while another window is open), where the next Enter would not open the
    // window again: the launcher takes the cursor back while it is still in view.
    QWidget* launcher = form->launcher_;
    if (!launcher || QApplication::focusWidget() == launcher) return;
    if (formOf(launcher) != opener || !opener->isLauncher(launcher)) return;
    vb::SkipFailure("give the cursor back to the launcher", [&] { opener->setFocusTo(launcher); });
}

Form* WindowRegistry::show(const QString& windowName) {
    // A window opening on a value none of its codes says so, once, over its shown values; the
    // values are read before its Load, which may store the choice it shows.
    const Form* before = find(windowName);
    std::vector<std::string> told;
    if (!before || !before->isVisible()) {
        const QString screen = before ? before->screenName() : windowName;
        vb::SkipFailure("read the values that are no codes",
                        [&] { told = HeldNonCodeMessages(screen.toStdString()); });
    }
    // A window shown afresh is centred as it opens, and keeps its place once it is open.
    const bool opening = !before || !before->isVisible();
    Form* form = load(windowName);
    if (!form) return nullptr;
    if (opening) form->placed_ = false;
    if (active_ && active_ != form) {
        form->opener_ = active_;
        QWidget* focused = QApplication::focusWidget();
        if (formOf(focused) != active_) focused = active_->focusWidget();
        form->launcher_ = focused && active_->isLauncher(focused) ? focused : nullptr;
    }
    if (auto* sw = form->subWindow()) {
        sw->show();
        form->show();
        if (area_) area_->setActiveSubWindow(sw);
    } else {
        form->show();
        form->raise();
    }
    const QPointer<Form> shown = form;
    if (active_ != form) activate(form);
    // A window shown before the main window (the project window at start-up) is centred again
    // as it grows, so that it ends centred in the area the main window comes to give it.
    if (shown && (!area_ || area_->isVisible())) shown->placed_ = true;
    for (const std::string& message : told)
        vb::SkipFailure("tell a value that is no code", [&] { sys::MsgBox(message); });
    return form;
}

void WindowRegistry::hide(Form* form) {
    if (!form) return;
    const bool wasActive = area_ && form->subWindow()
                               ? area_->currentSubWindow() == form->subWindow()
                               : active_ == form;
    if (auto* sw = form->subWindow()) {
        sw->hide();
    } else {
        form->hide();
    }
    if (active_ == form) active_ = nullptr;
    Form* opener = form->opener_;
    if (wasActive && opener && opener != form && !opener->closingFromRegistry_ &&
        opener->isVisible()) {
        returnToOpener(form, opener);
    }
}

void WindowRegistry::activate(Form* form) {
    if (!form) return;
    if (area_ && form->subWindow() && area_->activeSubWindow() != form->subWindow()) {
        area_->setActiveSubWindow(form->subWindow());
    }
    if (active_ == form) return;
    // The window left stores what was typed in it, with its checks, as leaving the field would,
    // while its own rows are still the open ones: the next window's Activate reloads its boxes
    // from the store, and a command run there finds the value.
    if (Form* left = active_; left && !left->closingFromRegistry_) {
        try {
            // A help hands what was typed in it to its field, as every command takes it.
            if (left->isHelpWindow()) {
                left->takeTypedEntry();
            } else {
                left->storeFieldLeft();
            }
        } catch (...) {
            vb::ReportSkippedFailure("store the window left", std::current_exception());
        }
        // A message box of the checks may have activated a window meanwhile.
        if (active_ == form) return;
    }
    active_ = form;
    try {
        form->formActivate();
    } catch (...) {
        // Activation carries on past failures.
        vb::ReportSkippedFailure("form activate", std::current_exception());
    }
    emit formActivated(form);
}

void WindowRegistry::onSubWindowActivated(QMdiSubWindow* window) {
    // Out of sight work changes nothing in front: the window that was there comes back.
    if (!window || keepingFront_ > 0) return;
    auto* form = qobject_cast<Form*>(window->widget());
    if (!form || form->closingFromRegistry_ || !form->loaded_) return;
    if (active_ == form) return;
    activate(form);
}

bool WindowRegistry::close(const QString& windowName) {
    Form* form = find(windowName);
    if (!form) return true;
    bool cancel = false;
    try {
        form->formUnload(cancel);
    } catch (...) {
        vb::ReportSkippedFailure("form unload", std::current_exception());
        cancel = false;
    }
    if (cancel) return false;
    forget(form);
    if (auto* sw = form->subWindow()) {
        sw->close();
    } else {
        form->close();
    }
    return true;
}

bool WindowRegistry::closeAll() {
    const auto forms = openForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        if (*it && !close((*it)->windowName())) return false;
    }
    return true;
}

QList<Form*> WindowRegistry::openForms() const {
    QList<Form*> result;
    for (const auto& f : open_) {
        if (f && !f->closingFromRegistry_) result.append(f);
    }
    return result;
}

Form* WindowRegistry::activeForm() const {
    return active_;
}

}  // namespace kv::screens
