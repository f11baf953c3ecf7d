#pragma once
// One instance per window name, created on first use, shown modeless as an MDI child (or as a
// top-level window when no MDI area is set, as in tests), found by name. Subsystems open each
// other's windows only through here.
#include <QHash>
#include <QMdiArea>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QMdiSubWindow;

namespace kv::screens {

class Form;

// What the project window does for the other windows; it fills these while it is open, so that
// no window needs to know its type or the names of its methods.
struct ProjectWindowHooks {
    // The window that filled them: only its own going clears them, so that a project window
    // made after it keeps its hooks whenever the old one is finally deleted.
    const QObject* owner = nullptr;
    // Enables the overlay launchers by the stored existing pavement values.
    std::function<void()> updateOverlayOptions;
};
ProjectWindowHooks& ProjectWindow();
// Runs the project window's overlay refresh; nothing when no project window is open.
void UpdateOverlayOptions();

// While one lives, the window in front and the keyboard stay where they are whatever happens out
// of sight (a window loaded and closed unseen, a pass the user did not start, its message box):
// an activation the MDI area makes meanwhile runs no window's Activate, and at the end the window
// that was in front is in front again with the keyboard in the control that had it.
class KeepFront {
  public:
    KeepFront();
    ~KeepFront();
    KeepFront(const KeepFront&) = delete;
    KeepFront& operator=(const KeepFront&) = delete;

  private:
    QPointer<QMdiSubWindow> front_;
    QPointer<QWidget> focus_;
};

// Gives the control the cursor once the events being handled are done, when its window is in
// front by then (a caller activated again as its help closes); nothing when another window is in
// front instead (a help the closing one opened), so that the window never comes forward for it.
void FocusWhenInFront(Form* form, QWidget* control);

class WindowRegistry : public QObject {
    Q_OBJECT
  public:
    using Factory = std::function<Form*()>;

    static WindowRegistry& instance();

    // Window names are compared exactly.
    void registerWindow(const QString& windowName, Factory factory);
    bool isRegistered(const QString& windowName) const;
    // Every registered window name, sorted.
    QStringList registeredNames() const;

    void setMdiArea(QMdiArea* area);
    QMdiArea* mdiArea() const { return area_; }

    // The open instance, or nullptr.
    Form* find(const QString& windowName) const;
    // Creates the window and runs its Load when it is not open yet (not shown).
    Form* load(const QString& windowName);
    // Loads when needed, shows and activates the window; nullptr for an unknown name. The
    // window active before becomes its opener: when the shown window closes while active (by a
    // button, a key or its close box), the opener is activated again, its Activate included.
    Form* show(const QString& windowName);
    // Makes the window the active one (runs its Activate).
    void activate(Form* form);
    // Hides an open window without closing it (nothing else changes); show brings it back, with
    // its Activate. The window it opened from becomes active again, as on closing.
    void hide(Form* form);
    // Closes one window through its Unload handling; false when it refused.
    bool close(const QString& windowName);
    // Closes every open window, stopping at the first that refuses; false then.
    bool closeAll();
    // Open windows in the order they were created.
    QList<Form*> openForms() const;
    // The window active in the MDI area (or the last activated one without an area).
    Form* activeForm() const;

  signals:
    void formOpened(kv::screens::Form* form);
    void formClosed(const QString& windowName);
    void formActivated(kv::screens::Form* form);

  private:
    WindowRegistry() = default;
    friend class Form;
    friend class KeepFront;
    void attach(Form* form);
    // A window is closing: it no longer counts as open, and its opener takes over.
    void forget(Form* form);
    void onSubWindowActivated(QMdiSubWindow* window);
    // The window the closing one opened that the user worked in last (a help it opened): it
    // comes to the front in its place; nullptr when none is in view.
    Form* openedBy(Form* form) const;
    // Activates the opener of a window going away and gives the cursor back to the launcher
    // that opened the window, whatever control the activation chose.
    void returnToOpener(Form* form, Form* opener);

    QHash<QString, Factory> factories_;
    QList<QPointer<Form>> open_;
    QPointer<QMdiArea> area_;
    QPointer<Form> active_;
    int keepingFront_ = 0;  // KeepFront scopes alive
};

}  // namespace kv::screens
