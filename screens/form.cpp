#include "screens/form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "platform/vb/skip_failure.h"
#include "screens/field_protocol.h"
#include "screens/output_box.h"
#include "screens/screen_grid.h"
#include "screens/text_box.h"
#include "screens/window_registry.h"

namespace kv::screens {

namespace {

const char* const kTagProperty = "tag";
// Set on help windows whose unload takes the text of their box as it stands.
const char* const kUnloadHandsBoxBack = "kvUnloadHandsBoxBack";

QString textOf(const QWidget* w) {
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
    return QString();
}

// A typed entry is being stored: the checks' message boxes run other events meanwhile.
bool gStoringTyped = false;

bool isHiddenState(const QWidget* w) {
    return w->property("kvHiddenState").toBool();
}

}  // namespace

int keyCodeOf(const QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kKeyEnter;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Delete:
            return 46;
        default:
            break;
    }
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F24) return kKeyF1 + (e->key() - Qt::Key_F1);
    if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return 'A' + (e->key() - Qt::Key_A);
    if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9) return '0' + (e->key() - Qt::Key_0);
    return e->key() & 0xffff;
}

bool IsAltChordText(const QKeyEvent* e) {
    if (!(e->modifiers() & Qt::AltModifier) || (e->modifiers() & Qt::ControlModifier)) return false;
    const QString text = e->text();
    return text.size() == 1 && text[0].unicode() > 32 && text[0].unicode() < 127;
}

Form* formOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* f = qobject_cast<const Form*>(w)) return const_cast<Form*>(f);
    }
    return nullptr;
}

bool EntryTyped(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->isModified();
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        if (combo->lineEdit()) return combo->lineEdit()->isModified();
        // A list-only choice is never written by a display refresh.
        if (const Form* form = formOf(combo)) return form->fieldChanged();
    }
    return false;
}

Form::Form(const QString& windowName, QWidget* parent) : QWidget(parent) {
    setObjectName(windowName);
    screenName_ = windowName;
    setFocusPolicy(Qt::NoFocus);
}

Form::~Form() = default;

int Form::addControl(QWidget* control, const QString& name, const QString& tag) {
    if (!control) return -1;
    HoldFieldText(qobject_cast<QLineEdit*>(control));
    if (auto* combo = qobject_cast<QComboBox*>(control)) HoldFieldText(combo->lineEdit());
    control->setObjectName(name);
    if (!tag.isNull()) setTag(control, tag);
    controls_.append(control);
    control->installEventFilter(this);
    if (!isHiddenState(control)) {
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            connect(edit, &QLineEdit::textChanged, this, [this, edit] {
                // A help's box accepts what the window writes into it; typing is checked first.
                if (helpWindow_ && !edit->isModified())
                    edit->setProperty(kAcceptedTextProperty, edit->text());
                controlChanged(edit);
            });
            // A free text (the project's identification) scrolls in its box, however long:
            // only a box for a figure widens its window.
            if (!IsFreeTextField((tag.isNull() ? name : tag).toStdString())) KeepFigureWhole(edit);
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            connect(combo, &QComboBox::currentTextChanged, this,
                    [this, combo] { controlChanged(combo); });
            if (combo->lineEdit()) combo->lineEdit()->installEventFilter(this);
        }
    }
    return controls_.size() - 1;
}

QWidget* Form::control(int index) const {
    if (index < 0 || index >= controls_.size()) return nullptr;
    return controls_[index];
}

int Form::controlIndex(const QString& name) const {
    for (int i = 0; i < controls_.size(); ++i) {
        if (controls_[i] && controls_[i]->objectName() == name) return i;
    }
    return -1;
}

int Form::controlIndex(const QWidget* control) const {
    for (int i = 0; i < controls_.size(); ++i) {
        if (controls_[i] == control) return i;
    }
    return -1;
}

QWidget* Form::controlByName(const QString& name) const {
    return control(controlIndex(name));
}

QWidget* Form::controlByTag(const QString& tag) const {
    for (QWidget* w : controls_) {
        if (w && tagOf(w) == tag) return w;
    }
    return nullptr;
}

QString Form::tagOf(const QWidget* control) {
    return control ? control->property(kTagProperty).toString() : QString();
}

void Form::setTag(QWidget* control, const QString& tag) {
    if (control) control->setProperty(kTagProperty, tag);
}

QLineEdit* Form::addHiddenText(const QString& name) {
    if (auto* existing = hiddenText(name)) return existing;
    auto* edit = new QLineEdit(this);
    edit->setProperty("kvHiddenState", true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->hide();
    addControl(edit, name);
    return edit;
}

QLineEdit* Form::hiddenText(const QString& name) const {
    for (QWidget* w : controls_) {
        if (w && w->objectName() == name && isHiddenState(w)) return qobject_cast<QLineEdit*>(w);
    }
    return nullptr;
}

bool Form::fieldChanged() const {
    auto* e = hiddenText("FieldChanged");
    if (!e) return false;
    bool ok = false;
    const double v = e->text().toDouble(&ok);
    if (ok) return v != 0;
    return e->text().compare("True", Qt::CaseInsensitive) == 0;
}

void Form::setFieldChanged(bool changed) {
    if (auto* e = hiddenText("FieldChanged")) e->setText(changed ? "True" : "False");
}

QString Form::solveForField() const {
    auto* e = hiddenText("SolveForField");
    return e ? e->text() : QString();
}

void Form::setSolveForField(const QString& tag) {
    if (auto* e = hiddenText("SolveForField")) e->setText(tag);
}

// A simulated Tab reaches the window in front when it runs: once a command has brought another
// window forward, the keys queued for this one are dropped, so that they neither bring this
// window back to the front nor move the focus of the one just opened.
void Form::sendTab() {
    queue([this] {
        if (!isBehindAnotherWindow()) moveFocus(true);
    });
}

void Form::sendBackTab() {
    queue([this] {
        if (!isBehindAnotherWindow()) moveFocus(false);
    });
}

bool Form::isBehindAnotherWindow() const {
    QMdiSubWindow* frame = subWindow();
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (!area) return false;
    QMdiSubWindow* front = area->currentSubWindow();
    return front && front != frame;
}

void Form::sendEnter() {
    queue([this] {
        QWidget* f = QApplication::focusWidget();
        // While no window is active (a window manager hands the activation back a moment after
        // a window or box goes), the control this window gave the focus still takes the key;
        // otherwise the Enter would be lost and a second one needed.
        if (!f) f = focusWidget();
        if (!f || formOf(f) != this || entryRefused_) return;
        if (auto* button = qobject_cast<QPushButton*>(f)) {
            if (button->isEnabled()) button->click();
            return;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(f, &press);
    });
}

void Form::queueFocus(QWidget* control) {
    QPointer<QWidget> target(control);
    queue([this, target] { setFocusTo(target); });
}

void Form::queue(std::function<void()> action) {
    pending_.append(std::move(action));
    if (!queueScheduled_) {
        queueScheduled_ = true;
        QTimer::singleShot(0, this, [this] { runQueue(); });
    }
}

void Form::runQueue() {
    // Actions queued while running join the end and run in the same pass, in order.
    for (int i = 0; i < pending_.size(); ++i) {
        auto action = pending_[i];
        try {
            action();
        } catch (...) {
            // A simulated key never takes the program down.
            vb::ReportSkippedFailure("queued key or click", std::current_exception());
        }
    }
    pending_.clear();
    queueScheduled_ = false;
    entryRefused_ = false;
}

void Form::holdRefusedEntry(QWidget* box) {
    entryRefused_ = true;
    queueFocus(box);
}

bool Form::setFocusTo(QWidget* control) {
    if (!control || !control->isVisible() || !control->isEnabled()) return false;
    if (control->focusPolicy() == Qt::NoFocus) return false;
    // The window is made active first: without a window manager nobody gives a window back its
    // activation after a message box, and the focus of an inactive window moves without the
    // focus events that commit a field.
    QWidget* top = control->window();
    if (top && !top->isActiveWindow()) top->activateWindow();
    if (QMdiSubWindow* frame = subWindow()) {
        QMdiArea* area = frame->mdiArea();
        if (area && area->activeSubWindow() != frame) area->setActiveSubWindow(frame);
    }
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

void Form::storeCellBeingTyped() {
    for (QWidget* control : controls_) {
        if (ScreenGrid* grid = asScreenGrid(control)) grid->commitOpenEdit();
    }
}

void Form::storeFieldBeingTyped() {
    // A grid cell's editor is no control of the window: the grid writes it.
    storeCellBeingTyped();
    QWidget* focused = QApplication::focusWidget();
    if (!isOwnWidget(focused)) return;
    storeTypedEntry(fieldOf(focused));
}

void Form::storeFieldLeft() {
    storeTypedEntry(lastFocused_);
}

void Form::takeTypedEntry() {
    storeCellBeingTyped();
    storeFieldLeft();
}

QWidget* Form::fieldOf(QWidget* widget) const {
    if (widget && controlIndex(widget) < 0 && widget->parentWidget() &&
        controlIndex(widget->parentWidget()) >= 0) {
        return widget->parentWidget();
    }
    return widget;
}

void Form::storeTypedEntry(QWidget* field) {
    if (!field || controlIndex(field) < 0 || isHiddenState(field) || !EntryTyped(field)) return;
    // A message box of the checks may let another command or window switch run meanwhile: it
    // stores nothing a second time.
    if (gStoringTyped) return;
    gStoringTyped = true;
    const QPointer<QWidget> alive = field;
    try {
        controlLostFocus(field);
    } catch (...) {
        gStoringTyped = false;
        throw;
    }
    gStoringTyped = false;
    // Stored once: the next command finds nothing typed.
    if (auto* edit = qobject_cast<QLineEdit*>(alive.data())) edit->setModified(false);
    if (auto* combo = qobject_cast<QComboBox*>(alive.data()); combo && combo->lineEdit())
        combo->lineEdit()->setModified(false);
}

void Form::unitsSwitched() {
    for (QWidget* control : controls_) {
        auto* edit = qobject_cast<QLineEdit*>(control);
        if (!edit || isHiddenState(edit)) continue;
        edit->setModified(false);
        if (helpWindow_) edit->setProperty(kAcceptedTextProperty, edit->text());
    }
    setFieldChanged(false);
}

bool Form::setFocusToIndex(int index) {
    return setFocusTo(control(index));
}

void Form::moveFocus(bool forward) {
    QWidget* start = QApplication::focusWidget();
    if (!start || formOf(start) != this) start = this;
    QWidget* w = start;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start) return;
        if (formOf(w) != this) continue;
        if (!w->isVisible() || !w->isEnabled()) continue;
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        if (w->focusProxy()) continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

QMdiSubWindow* Form::subWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

bool Form::unloadForm() {
    if (entryRefused_) return false;
    auto& registry = WindowRegistry::instance();
    if (registry.find(windowName()) == this) return registry.close(windowName());
    bool cancel = false;
    formUnload(cancel);
    if (cancel) return false;
    closingFromRegistry_ = true;
    close();
    return true;
}

void Form::closeAsCloseBox() {
    if (QMdiSubWindow* frame = subWindow()) {
        frame->close();
    } else {
        close();
    }
}

bool Form::acceptClose(QEvent* event) {
    if (closingFromRegistry_) return true;
    bool cancel = false;
    try {
        // The close box is a command: what is being typed is stored before the window goes,
        // except on a window whose unload hands its box back itself (kUnloadHandsBoxBack).
        if (!property(kUnloadHandsBoxBack).toBool()) storeFieldBeingTyped();
        // A refused entry keeps the window open, the box back at its accepted value.
        if (entryRefused_) {
            event->ignore();
            return false;
        }
        formUnload(cancel);
    } catch (...) {
        vb::ReportSkippedFailure("form unload", std::current_exception());
        cancel = false;
    }
    if (cancel) {
        event->ignore();
        return false;
    }
    closingFromRegistry_ = true;
    WindowRegistry::instance().forget(this);
    return true;
}

void Form::closeEvent(QCloseEvent* event) {
    if (subWindow()) {
        QWidget::closeEvent(event);
        return;
    }
    if (acceptClose(event)) QWidget::closeEvent(event);
}

void Form::selectForTyping(QWidget* w, Qt::FocusReason reason) {
    // A click places the cursor where it lands; coming back to the window keeps what is typed.
    if (!helpWindow_ || reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason ||
        reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
        return;
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (edit && !edit->isReadOnly() && !isHiddenState(edit)) edit->selectAll();
}

bool Form::isOwnWidget(const QWidget* w) const {
    return w && formOf(w) == this;
}

void Form::keyPressEvent(QKeyEvent* event) {
    // A key that a control of this window let pass was previewed when the control got it.
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != this && isOwnWidget(focused)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!handleKey(this, event)) QWidget::keyPressEvent(event);
}

bool Form::handleKey(QWidget* target, QKeyEvent* event) {
    QWidget* focused = QApplication::focusWidget();
    if (!isOwnWidget(focused)) focused = target;
    const int code = keyCodeOf(event);
    formKeyDown(code, focused);
    if (code == kKeyEscape && closesOnEscape_) {
        // After the key, as a click on the close box would be.
        queue([this] { closeAsCloseBox(); });
        return true;
    }
    if (code != kKeyEnter) return false;
    // Enter presses a command button; check boxes and option buttons are not toggled by it.
    if (auto* button = qobject_cast<QPushButton*>(target)) {
        if (button->isEnabled()) button->click();
        return true;
    }
    int ascii = 13;
    formKeyPress(ascii);
    return ascii == 0;
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    // The registered control a watched widget stands for (a combo box's line edit -> the combo).
    QWidget* ctl = w;
    if (controlIndex(ctl) < 0 && w->parentWidget() && controlIndex(w->parentWidget()) >= 0) {
        ctl = w->parentWidget();
    }
    switch (event->type()) {
        case QEvent::FocusIn: {
            if (controlIndex(ctl) < 0) return false;
            lastFocused_ = ctl;
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Coming back from a popup, another window or the menu bar is no new entry: the
            // field keeps its changed mark, and what was typed is still stored when it is left.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
                reason == Qt::MenuBarFocusReason)
                return false;
            if (ctl != w && ctl->hasFocus()) return false;
            // Back from a click on the window's own frame (its title bar, its close box): the
            // field is still the one being typed, and keeps its changed mark.
            const QPointer<QWidget> held = std::exchange(heldByFrame_, nullptr);
            const bool fromFrame = held && reason == Qt::OtherFocusReason;
            if (fromFrame && held == ctl) return false;
            // The frame handed the focus on to the control it noted when the window was last
            // left (before a help opened): a field being typed that is still in view is left as
            // a move inside the window leaves it, stored with its checks, and the cursor goes
            // back to it, so that the command of the click finds it stored and nothing lands on
            // the other control.
            if (fromFrame && held->isVisible() && held->isEnabled()) {
                storeTypedEntry(held);
                queueFocus(held);
                return false;
            }
            controlGotFocus(ctl);
            selectForTyping(w, reason);
            // What a help's box holds as it takes the cursor is what a refused entry puts back.
            if (helpWindow_ && !isHiddenState(ctl))
                ctl->setProperty(kAcceptedTextProperty, textOf(ctl));
            return false;
        }
        case QEvent::FocusOut: {
            if (controlIndex(ctl) < 0) return false;
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
            QWidget* next = QApplication::focusWidget();
            if (next && next == subWindow()) {
                // Tab past the window's last control goes round through its frame to the first
                // one (the project window's tab bar): a move inside the window, stored at once.
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                    controlLostFocus(ctl);
                    return false;
                }
                heldByFrame_ = ctl;
            }
            // Only a move inside this window commits here; the window that loses the activation
            // to another one stores what was typed through storeFieldLeft.
            if (!next || !isOwnWidget(next)) return false;
            if (next == ctl || next->parentWidget() == ctl) return false;
            controlLostFocus(ctl);
            return false;
        }
        case QEvent::KeyPress: {
            // Preview a key once, where it starts (the focused widget), not again on each
            // watched parent it travels up through when nobody takes it.
            if (w != QApplication::focusWidget()) return false;
            auto* key = static_cast<QKeyEvent*>(event);
            if (handleKey(ctl, key)) return true;
            // An Alt chord no button took is no typing: the letter never reaches the box.
            return IsAltChordText(key);
        }
        case QEvent::Shortcut: {
            // A button pressed by its Alt key takes the focus first, as a click does, so that
            // the field being typed in is stored, with its checks, before the command runs.
            auto* button = qobject_cast<QAbstractButton*>(w);
            if (!button || !isOwnWidget(button)) return false;
            const QWidget* focused = QApplication::focusWidget();
            if (focused == button) return false;
            if (!(button->focusPolicy() & Qt::TabFocus) || !setFocusTo(button))
                storeFieldBeingTyped();
            return false;
        }
        case QEvent::ShortcutOverride: {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                event->accept();
                return true;
            }
            return false;
        }
        case QEvent::Close:
            if (w != subWindow()) return false;
            if (hidesOnCloseBox_ && !closingFromRegistry_) {
                event->ignore();
                WindowRegistry::instance().hide(this);
                return true;
            }
            return !acceptClose(event);
        default:
            return false;
    }
}

}  // namespace kv::screens
