#pragma once
// Base of every child window: window name, screen name (Tag), an ordered control collection,
// hidden state controls, Load / Activate / Unload hooks, focus events turned into GotFocus and
// LostFocus, key preview (F1, Enter) and queued simulated keystrokes.
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMdiSubWindow;

namespace kv::screens {

// Key codes as the screens' handlers receive them.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyF1 = 112;
inline constexpr int kKeyF4 = 115;

// The property of a help's box holding its accepted text: what it held when it took the cursor,
// or the last entry taken since.
inline constexpr const char* kAcceptedTextProperty = "kvAcceptedText";

// The key code a key press gives the screens' handlers (Enter 13, Tab 9, Esc 27, Del 46,
// F1.. 112.., letters and digits as their upper-case character).
int keyCodeOf(const QKeyEvent* e);

class Form : public QWidget {
    Q_OBJECT
  public:
    explicit Form(const QString& windowName, QWidget* parent = nullptr);
    ~Form() override;

    QString windowName() const { return objectName(); }
    // The screen name by which the window finds its rows; equals the window name unless set.
    QString screenName() const { return screenName_; }
    void setScreenName(const QString& name) { screenName_ = name; }

    // --- control collection (positions are stable; CurrentFieldIndex counts them) ---
    // Registers a control under its name (its objectName) and Tag; returns its position.
    // Text boxes report Change; every registered control reports GotFocus/LostFocus.
    int addControl(QWidget* control, const QString& name, const QString& tag = QString());
    int controlCount() const { return controls_.size(); }
    QWidget* control(int index) const;
    const QVector<QWidget*>& controls() const { return controls_; }
    int controlIndex(const QString& name) const;  // first with that name, -1 when none
    int controlIndex(const QWidget* control) const;
    QWidget* controlByName(const QString& name) const;
    QWidget* controlByTag(const QString& tag) const;
    static QString tagOf(const QWidget* control);
    static void setTag(QWidget* control, const QString& tag);

    // Hidden text controls (FieldChanged, SolveForField, Dim1, Dim2 ...): created on demand,
    // registered in the collection, never shown.
    QLineEdit* addHiddenText(const QString& name);
    QLineEdit* hiddenText(const QString& name) const;  // nullptr when the form has none

    // The FieldChanged and SolveForField state; a form without those controls ignores them.
    bool fieldChanged() const;
    void setFieldChanged(bool changed);
    QString solveForField() const;
    void setSolveForField(const QString& tag);

    // --- lifecycle (called by the window registry) ---
    virtual void formLoad() {}
    virtual void formActivate() {}
    virtual void formUnload(bool& cancel) { (void)cancel; }

    // --- events of registered controls ---
    virtual void controlChanged(QWidget* control) { (void)control; }
    virtual void controlGotFocus(QWidget* control) { (void)control; }
    virtual void controlLostFocus(QWidget* control) { (void)control; }
    // Key preview: every key reaches the form first. keyDown gets the key code (13 Enter,
    // 112 F1, ...) and the control that has the focus; keyPress gets the character code and may
    // set it to 0 to swallow it.
    virtual void formKeyDown(int keyCode, QWidget* focused) { (void)keyCode, (void)focused; }
    virtual void formKeyPress(int& keyAscii) { (void)keyAscii; }

    // --- simulated keystrokes: queued, run after the current handler, in order ---
    void sendTab();
    void sendBackTab();
    void sendEnter();  // presses the focused button, or sends Enter to the focused control
    void queueFocus(QWidget* control);
    void queue(std::function<void()> action);

    // Esc closes the window exactly as its close box does (closeAsCloseBox), for the helps,
    // calculators and views that a user dismisses with Esc; off by default.
    void setClosesOnEscape(bool closes) { closesOnEscape_ = closes; }
    bool closesOnEscape() const { return closesOnEscape_; }
    // The close box hides the window, keeping its state, instead of closing it (a window that
    // lives as long as the program); showing it again through the registry brings it back, and
    // closing it through the registry still closes it. Off by default.
    void setHidesOnCloseBox(bool hides) { hidesOnCloseBox_ = hides; }

    // Focus moves to the control; errors (hidden, disabled, no control) are ignored.
    bool setFocusTo(QWidget* control);

    // A help or calculator: its boxes take the cursor with their text selected (typing replaces
    // it, as after Tab) and a refused entry holds the window (holdRefusedEntry). Off by default.
    void setHelpWindow(bool help) { helpWindow_ = help; }
    bool isHelpWindow() const { return helpWindow_; }
    // An entry of this window was refused and its box shows its accepted value again: the close,
    // command or help under way is called off, and the cursor goes back into the box. Holds
    // until the keys and clicks queued at this moment have run.
    void holdRefusedEntry(QWidget* box);
    bool entryRefused() const { return entryRefused_; }

    // Stores what is being typed in the field that has the focus in this window, with the
    // field's checks, as leaving the field does; every command runs this before it acts. Nothing
    // when the focus is not on a field of this window or its text was not typed.
    void storeFieldBeingTyped();
    // The same for the field last used on this window, wherever the focus is now: the window
    // loses the activation to another one, so that a window switch never drops what was typed.
    // Nothing when nothing was typed there since it was stored.
    void storeFieldLeft();
    // Writes what is typed into an open cell of this window's grids, with the cell's checks, as
    // leaving the cell does; storeFieldBeingTyped runs it too. Nothing when no cell is open.
    void storeCellBeingTyped();
    // What is typed in this help or calculator and not yet left, taken before a command acts or
    // another window comes to the front: as leaving its box takes it (checked and stored, or
    // refused and told, the window then held by entryRefused). A help that hands its value back
    // as it closes hands it to its field now, so that the command finds it stored and closing
    // the help later hands nothing more. Nothing when nothing is typed.
    virtual void takeTypedEntry();
    bool setFocusToIndex(int index);

    // After a unit switch (which takes what is typed first, takeTypedEntry) the window was shown
    // again from the stored values in the new units: no box holds an entry of the user's, so
    // that passing through a box or closing the window stores nothing from a text the program
    // wrote. Windows that show a result of their own show it again.
    virtual void unitsSwitched();
    // The window is in sight, not active, and values it shows or follows may have changed
    // elsewhere: it shows what is stored and its true status, as its activation would, without
    // taking the cursor; what the user typed and the field it serves stay as they were. Called
    // with the window's field rows open and as the engine's current screen. Nothing by default.
    virtual void showStoredValues() {}

    // Window geometry in twips (15 per pixel): centred on the main window's client area while
    // the window opens, else at the top-left it had, moved only as far as it must to stay inside.
    void setSizeTwips(int widthTwips, int heightTwips);
    static int twipsToPixels(int twips) { return twips / 15; }
    // Grows the frame to what its contents need (and to atLeast), placed as setSizeTwips places
    // it; never shrinks it, and nothing at all when it fits. True when it grew.
    bool fitFrameToContents(QSize atLeast = QSize());
    // False while the window opens (loaded, not yet shown, or being shown), true once it is open:
    // from then on its frame keeps its top-left whenever it grows.
    bool placed() const { return placed_; }

    QMdiSubWindow* subWindow() const;
    // Closes the window through its Unload handling; false when it refused.
    bool unloadForm();
    // Closes the window as a click on its close box does: what is being typed is stored first
    // (or left to an unload that hands its box back), then Unload runs; a refusal keeps it open.
    void closeAsCloseBox();
    // Registry bookkeeping.
    bool isLoaded() const { return loaded_; }
    // The window that was active when this one was last shown (nullptr when none or closed):
    // it becomes active again when this one closes.
    Form* opener() const { return opener_; }
    // True for a control of this window that opens other windows (a launch button or option):
    // a window opened while it had the cursor gives the cursor back to it when it closes. Only
    // those marked by addLauncher by default, so that any other window closing leaves the
    // cursor to its opener's Activate.
    virtual bool isLauncher(const QWidget* control) const {
        return control && launchButtons_.contains(control);
    }
    // Marks a button of this window that opens another window (a Cross Section button).
    void addLauncher(const QWidget* control) { launchButtons_.append(control); }

  protected:
    // An open window grows as its layout comes to need more room, so that its captions stay
    // whole whatever its boxes show.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Moves the focus along the tab chain of this form (forward or backward).
    void moveFocus(bool forward);

  private:
    friend class WindowRegistry;
    bool handleKey(QWidget* target, QKeyEvent* event);
    // A help's box taking the cursor other than by a click gets its text selected.
    void selectForTyping(QWidget* w, Qt::FocusReason reason);
    bool isOwnWidget(const QWidget* w) const;
    // The registered control a widget stands for (a combo box's edit line -> the combo).
    QWidget* fieldOf(QWidget* widget) const;
    // Checks and stores the field as leaving it does, when it holds text typed and not stored.
    void storeTypedEntry(QWidget* field);
    // True when another window of the MDI area is in front of this one.
    bool isBehindAnotherWindow() const;
    // Runs Unload for a close request; false (and the event ignored) when it refused.
    bool acceptClose(QEvent* event);
    void runQueue();

    QString screenName_;
    QVector<QWidget*> controls_;
    QVector<std::function<void()>> pending_;
    bool loaded_ = false;
    bool placed_ = false;
    bool queueScheduled_ = false;
    bool closingFromRegistry_ = false;
    QPointer<Form> opener_;
    // The opener's launcher that had the cursor when this window was shown; null when none.
    QPointer<QWidget> launcher_;
    QPointer<QWidget> lastFocused_;  // the registered control that last got the focus
    bool closesOnEscape_ = false;
    // The field whose focus a click on the window's own frame took; the frame gives it back.
    QPointer<QWidget> heldByFrame_;
    bool hidesOnCloseBox_ = false;
    bool helpWindow_ = false;
    bool entryRefused_ = false;
    QVector<const QWidget*> launchButtons_;
};

// True for a key pressed with Alt (not AltGr, which comes with Ctrl) that carries a printable
// character: a chord meant for a button or a menu, never text to type.
bool IsAltChordText(const QKeyEvent* e);

// Finds the Form a widget belongs to (nullptr when none).
Form* formOf(const QWidget* widget);

// True when the control holds text the user typed and that was not stored since: a text box or
// the edit line of a combo box changed by the keyboard, or a list-only combo box whose window
// marks a change. A value the window only shows is no entry.
bool EntryTyped(const QWidget* control);

// A window without a layout is left alone; otherwise its minimum size becomes what its layout
// needs (a larger font) and its frame grows to match, never shrinking, placed as
// Form::setSizeTwips places it.
void FitWindowToContents(Form& form);
// As FitWindowToContents, but the frame takes what its contents need and at least `least`
// (pixels), shrinking too, and stays within the MDI area: `yielding` (a grid that scrolls, or
// nullptr) gives up the width the area lacks. A window that opens is centred; an open one
// keeps its top-left, moved or not, moved only as far as it must to stay inside.
void FitWindowInArea(Form& form, QSize least, QWidget* yielding);

}  // namespace kv::screens
