#pragma once
// The generic help windows: HelpForm explains one single field of a screen and lets the user
// edit its value; HelpGrid does the same for one grid cell. Both are MDI children created on
// first use, one instance each, registered under their window names.
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/vb/variant.h"
#include "screens/form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::screens {

inline constexpr const char* kMsgNoHelp = "No Help Available for ";
inline constexpr const char* kMsgVariableNotFound = "Variable not found: ";
inline constexpr const char* kHelpHeadPrefix = "Help Screen for the ";
inline constexpr const char* kNoHelpInWindow = "No help available for: ";
// The note of a help served for a box that only shows its value.
inline constexpr const char* kShownOnlyNote = "This value is only shown here.";
inline constexpr const char* kEnteredOnNote = "This value is only shown here: it is entered on ";

// Controls shared by the two windows (reached by name as the calculators' windows are).
class HelpWindowBase : public Form {
    Q_OBJECT
  public:
    HelpWindowBase(const QString& windowName, int widthTwips, int heightTwips);

    QLabel* helpHead = nullptr;
    QLabel* helpText = nullptr;
    QLabel* label = nullptr;
    QLineEdit* textBox = nullptr;
    QComboBox* comboBox = nullptr;
    QLabel* units = nullptr;
    QPushButton* command1 = nullptr;

    // Axle-type mode: the list is shown in place of the text box.
    void setAxleMode(bool axle);
    bool axleMode() const { return axleMode_; }
    // The text of whichever of TextBox and ComboBox is shown.
    QString visibleText() const;
    QString hidden(const char* name) const;
    void setHidden(const char* name, const QString& text);

    void formLoad() override;
    // Enter in the value box acts as OK once the value is accepted.
    void formKeyPress(int& keyAscii) override;

  protected:
    bool axleMode_ = false;
    int widthTwips_, heightTwips_;
};

class HelpForm : public HelpWindowBase {
    Q_OBJECT
  public:
    HelpForm();
    // The screen name whose Field rows describe the served field (the caller's screen name).
    QString callerScreen;
    // Below the value: says where a value only shown is entered; hidden otherwise.
    QLabel* note = nullptr;

    // Serves a box that only shows its value (nullptr: an ordinary field): the window shows
    // the box's text, read-only, with the note, and hands nothing back.
    void serveShownBox(QLineEdit* shownBox, const QString& noteText);
    bool servesShownBox() const { return shownOnly_; }
    // What the value showed when the window was last filled: closing with it hands nothing back.
    QString filledText;

    void formActivate() override;
    void formUnload(bool& cancel) override;
    void controlChanged(QWidget* control) override;
    void controlGotFocus(QWidget* control) override;
    void controlLostFocus(QWidget* control) override;
    // A typed value goes into the field before a command acts, as closing would send it then.
    void takeTypedEntry() override;
    // The value is shown again from the store, and closing with it hands nothing back.
    void unitsSwitched() override;
    // Filled for a field: nothing of it was entered yet.
    void newField() { enteredHere_ = false; }

  private:
    // The served value in the box (or the value proposed for a zero), noted as filledText.
    void showValue();
    // The box's value into the served field as typed there.
    void enterIntoCaller();
    bool enteredHere_ = false;  // a value of this window went into the field
    bool shownOnly_ = false;
    QPointer<QLineEdit> shownBox_;
};

class HelpGrid : public HelpWindowBase {
    Q_OBJECT
  public:
    HelpGrid();
    QString callerScreen;
    // Second index of the served cell (Null for a caller with an empty Dim2).
    vb::Variant cellDim2;
    // The served column takes text (the caller grid's exempt column): no numeric check.
    bool textColumn = false;
    // The text the box held when it was filled; the cell is written at unload only when the box
    // differs from it.
    QString shownText;
    // Below the value: says that a computed column's value is only shown; hidden otherwise.
    QLabel* note = nullptr;

    // Serves a cell of a computed column (false: a column that takes entries): the value shows
    // read-only with the note, so that nothing typed is lost at OK.
    void serveComputedColumn(bool computed);
    bool servesComputedColumn() const { return computed_; }

    void formActivate() override;
    void formUnload(bool& cancel) override;
    void controlChanged(QWidget* control) override;
    void controlGotFocus(QWidget* control) override;
    void controlLostFocus(QWidget* control) override;
    // A typed value goes into the cell before a command acts, as closing would send it then.
    void takeTypedEntry() override;
    // The cell's value is shown again from the store, and closing with it hands nothing back.
    void unitsSwitched() override;

  private:
    bool computed_ = false;
};

// Registers HelpForm and HelpGrid with the window registry (done on first use too).
void RegisterHelpWindows();

// What the subsystems tell the help windows about their own windows and variables, the way they
// register their windows; registering again is harmless. Names compare exactly.
//
// A grid screen whose row HelpGrid recalculates, and whose grid it re-reads, when it closes
// after serving one of its cells; any other caller only gets its cell written.
void RegisterGridHelpCaller(const QString& windowName);
// Variables whose name starts with the prefix take an axle type from the list instead of the
// text box: HelpForm keeps the type's code (1, 2, 3), HelpGrid the word.
void RegisterAxleTypeVariables(const QString& prefix);
// A grid column that explains itself with another variable's help text and description.
void RegisterGridHelpSource(const QString& column, const QString& variable);
// The text HelpForm proposes in place of a stored zero of the variable; an empty function
// removes it.
using HelpProposal = std::function<QString()>;
void RegisterHelpProposal(const QString& variable, HelpProposal proposal);

// Fills and opens HelpForm for the field that last had the focus on frm. A field without help
// text, or without a variable (the grid), gets its message alone and opens nothing.
void ShowFieldHelp(Form& frm);
// The same for that field of frm; a read-only box is served as a value only shown there.
void ShowFieldHelpFor(Form& frm, QWidget* field);
// Fills a dedicated help calculator the caller has just shown for the caller's SolveForField;
// a variable without help text shows the window as it is.
void ShowFieldHelpCalculator(Form& caller, Form& helpWindow);
// Fills and opens HelpGrid for the cell (row, column) of frm's grid whose variable frm's
// SolveForField names; a column without help text or without a variable gets its message alone.
void ShowGridScreenHelp(Form& frm, int row, int column);
// Fills a dedicated grid-cell help calculator the caller has just shown.
void ShowFieldHelpGrid(Form& caller, Form& helpWindow, int row, int column);

}  // namespace kv::screens
