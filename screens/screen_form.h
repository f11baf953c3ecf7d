#pragma once
// Base of the input screens: wires the window and field events to the field protocol, the
// keyboard conventions (Enter moves on and wraps inside a group, F1 presses SSHelp) and, on
// solvable screens, the status displays, the carried warnings and the close question.
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "screens/form.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::screens {

// What the box of a row is, which decides its colour and how it takes the cursor.
enum class BoxKind {
    Input,      // white: typed into, a Tab stop
    Carried,    // grey, read-only: a value entered on another window; a click puts the cursor in
                // it (so that its help can be asked), Tab passes it by
    Output,     // as Carried, for a value this window computes
    Locked,     // grey, read-only and out of the cursor's reach, until Load marks it as an
                // output of the screen's field rows (then as Output)
    GreyInput,  // grey and passed by Tab, yet a value typed after a click counts
};

// The property of a box that only shows a value entered on another window: that window's
// screen name.
inline constexpr const char* kEnteredOnProperty = "kvEnteredOn";
// The caption a units label starts with until the unit switch writes the variable's units.
inline constexpr const char* kUnitsCaption = "units";
// The title of the frame around a status display.
inline constexpr const char* kStatusFrameTitle = "Solve For";
// The caption of the help button that asks for the selected field's help.
inline constexpr const char* kFieldHelpCaption = "&Help";

// One row of a frame: caption, box, units caption and note, written with designated
// initialisers so that a screen's rows read as a table.
struct BoxRow {
    const char* variable = nullptr;  // the box's Tag; nullptr: a caption line across the row
    const char* caption = "";
    // The units caption as laid out, named "u" + variable so that the unit switch rewrites it;
    // nullptr: none.
    const char* units = nullptr;
    BoxKind kind = BoxKind::Input;
    const char* control = nullptr;  // the box's name when it is not the variable
    const char* unitsOf = nullptr;  // the variable the units caption is named after, when another
    bool unitsHidden = false;       // the units caption is hidden as laid out
    bool fixedUnits = false;        // a plain caption, unnamed, that the unit switch leaves alone
    const char* note = nullptr;     // text beside the units
    // Names of the caption and of a fixed units caption that code reaches by name; nullptr: the
    // caption is "lbl" + the box's name and the fixed units caption has none.
    const char* captionControl = nullptr;
    const char* unitsControl = nullptr;
    // Title of the inner frame holding the row; the screen that builds the frames places it.
    const char* innerFrame = nullptr;
    // A Carried box: the screen name of the window where its value is entered, which its help
    // names (kEnteredOnProperty); nullptr: not said.
    const char* enteredOn = nullptr;

    // The box's name: the control name, else the variable.
    const char* name() const { return control ? control : variable; }
};

// A command button of form named name: it takes the focus before its click runs (so the field
// being left is stored first); onClick runs guarded, labelled "button " + name.
QPushButton* AddCommand(Form& form, const QString& name, const QString& caption,
                        std::function<void()> onClick);
// A command button that closes form (its unload rules apply), captioned "&OK" unless caption
// says otherwise.
QPushButton* AddCloseCommand(Form& form, const QString& name,
                             const QString& caption = QStringLiteral("&OK"));

// The widths of one family of screens' rows, kept as each family was laid out.
struct RowLook {
    int boxWidth = 90;              // least width of a box in pixels
    bool boxFitsNumbers = false;    // instead: room for "0,000,000.00"
    int unitsWidth = 0;             // least width of a units caption in pixels
    QStringList unitsRoomFor = {};  // units texts the caption keeps room for, unitsMargin beyond
    int unitsMargin = 0;
    Qt::Alignment unitsAlignment = {};
    // Captions wrap whatever their length, and box and units keep to the top of a caption of
    // several lines.
    bool captionsWrap = false;
};

// Keeps what the user left on a window while the program shows it again: the texts typed and
// not yet stored, the changed state and the field that Solve For and Help serve. Put back when
// the keeper goes.
class KeptEntries {
  public:
    explicit KeptEntries(Form& form);
    ~KeptEntries();
    KeptEntries(const KeptEntries&) = delete;
    KeptEntries& operator=(const KeptEntries&) = delete;

  private:
    Form& form_;
    bool changed_;
    QString served_;
    QVector<QPair<QPointer<QLineEdit>, QString>> typed_;
};

class ScreenForm : public Form {
    Q_OBJECT
  public:
    explicit ScreenForm(const QString& windowName, QWidget* parent = nullptr);

    // --- declarations of the derived screen ---
    // Window size in twips, applied and centred at Load (0 leaves the size alone).
    void setFormSizeTwips(int widthTwips, int heightTwips);
    // Applies the twips size now, centred; the contents get that size less the frame's caption
    // bar, or what their layout needs when more (and at least contentsAtLeast), and the frame
    // grows to hold them. Never shrinks the contents below what they need.
    void sizeToContents(QSize contentsAtLeast = QSize());
    // The input that gets the focus when the screen is first activated.
    void setFirstField(const QString& name) { firstField_ = name; }
    // Enter in `last` brings the focus back to `first`.
    void addGroup(const QString& first, const QString& last);
    // A solvable screen clears the carried warnings at Load, shows them at Activate and asks
    // before closing with a pending warning.
    void setSolvable(bool solvable) { solvable_ = solvable; }
    bool isSolvable() const { return solvable_; }

    // Shows another window by name through the window registry; nullptr when no window of that
    // name is registered.
    static Form* showWindow(const QString& windowName);

    // The visible text box of that name (nullptr when the screen has none; hidden state boxes
    // are reached through hiddenText).
    QLineEdit* box(const QString& name) const;
    // The text of that box ("" when the screen has none).
    QString boxText(const QString& name) const;
    // The push button of that name (nullptr when none).
    QPushButton* button(const QString& name) const;

    // --- controls (each is registered in the control collection in the order added) ---
    // The widths the rows of this screen take (default: a box of 90 pixels).
    void setRowLook(RowLook look) { rowLook_ = std::move(look); }
    // A box of the row's kind, named after row.control or the variable and tagged with the
    // variable.
    QLineEdit* addBox(const BoxRow& row);
    // The row under the last of `rows`: caption, box, units caption and note; returns the box
    // (nullptr for a caption line, which is centred across the row).
    QLineEdit* addBoxRow(QGridLayout* rows, const BoxRow& row);
    // Input box: name and Tag are the variable's name.
    QLineEdit* addInput(const QString& variable, QLineEdit* box = nullptr);
    // Unit caption: Tag "u" + variable. The caption must start non-empty to receive units.
    QLabel* addUnitLabel(const QString& variable, QLabel* label = nullptr);
    // Status display "SolveFor" or "SolveFor2".
    QLabel* addStatusLabel(const QString& name, QLabel* label = nullptr);
    // The "Solve For" frame holding the status display of that name: a sunken panel at least
    // 150 x 52 pixels, filled with the window's colour.
    QGroupBox* addStatusFrame(const QString& labelName);
    // A command button that takes the focus before its click runs (so the field being left is
    // stored first); its handler runs guarded, labelled "button " + name.
    QPushButton* addCommand(const QString& name, const QString& caption,
                            std::function<void()> onClick);
    // The help button SSHelp; its click runs helpClicked().
    QPushButton* addHelpButton(QPushButton* button = nullptr);
    // The help button SSHelp captioned "&Help" (or caption), its tooltip saying it helps with the
    // selected field (F1 does the same).
    QPushButton* addFieldHelpButton(const QString& caption = QString::fromUtf8(kFieldHelpCaption));
    // Hidden FieldChanged and SolveForField (made by the constructor) and Dim2 on demand.
    QLineEdit* addDim2() { return addHiddenText("Dim2"); }

    // --- event handlers (derived screens extend them and call the base) ---
    void formLoad() override;
    void formActivate() override;
    void formUnload(bool& cancel) override;
    void controlChanged(QWidget* control) override;
    void controlGotFocus(QWidget* control) override;
    void controlLostFocus(QWidget* control) override;
    void formKeyDown(int keyCode, QWidget* focused) override;
    void formKeyPress(int& keyAscii) override;
    // The boxes and grids shown again from the store and, on a solvable screen, its results
    // rule: results that no longer hold show the warning, a solved status names the value now
    // stored. A help or calculator shows what it works on and is left alone.
    void showStoredValues() override;

  protected:
    // The SSHelp button was pressed (default: nothing).
    virtual void helpClicked() {}
    // Input boxes and combo boxes take part in the field protocol; other controls do not.
    static bool isFieldControl(const QWidget* control);

  private:
    struct Group {
        QString first, last;
    };
    QString firstField_;
    QVector<Group> groups_;
    bool solvable_ = false;
    int widthTwips_ = 0;
    int heightTwips_ = 0;
    RowLook rowLook_;
};

}  // namespace kv::screens
