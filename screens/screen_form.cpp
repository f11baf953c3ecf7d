/*
 * Builds the input screens and routes their window, field and key events to the field protocol
 * functions. Rows of caption, box and units are laid out through RowLook, and each control is
 * registered by name with the Form collection. Load sizes the window and runs the screen's set-up.
 * Activate loads the stored values, returns the focus to this window's own last field and, on a
 * solvable screen, shows any carried warning and clears the balanced flag. showStoredValues
 * refreshes the boxes, with KeptEntries putting back the user's typing, and Unload asks about
 * unsolved results for each status label.
 */
#include "screens/screen_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/help_state.h"
#include "screens/output_box.h"
#include "screens/results_rule.h"
#include "screens/solve_for.h"
#include "screens/window_registry.h"
#include "store/project_store.h"

namespace kv::screens {

// Every screen gets these hidden state boxes before Load. box() hides them from callers through
// the kvHiddenState property.
ScreenForm::ScreenForm(const QString& windowName, QWidget* parent) : Form(windowName, parent) {
    addHiddenText("FieldChanged");
    addHiddenText("SolveForField");
}

// Only stores the size: formLoad and sizeToContents apply it, and a zero in either dimension
// leaves the window's size alone.
void ScreenForm::setFormSizeTwips(int widthTwips, int heightTwips) {
    widthTwips_ = widthTwips;
    heightTwips_ = heightTwips;
}

Form* ScreenForm::showWindow(const QString& windowName) {
    return WindowRegistry::instance().show(windowName);
}

// The layout is invalidated and activated first, so that totalMinimumSize counts controls added
// since. expandedTo keeps the larger value in each dimension: a twips size of 450 x 280 pixels
// gives 450 x 250, and a layout needing 400 x 300 then makes the minimum 450 x 300.
void ScreenForm::sizeToContents(QSize contentsAtLeast) {
    if (QLayout* l = layout()) {
        l->invalidate();
        l->activate();
        // The twips size counts the window's frame and caption; the contents get the rest.
        constexpr int kFrameHeight = 30;
        const QSize twips(twipsToPixels(widthTwips_), twipsToPixels(heightTwips_) - kFrameHeight);
        setMinimumSize(l->totalMinimumSize().expandedTo(twips).expandedTo(contentsAtLeast));
    }
    if (widthTwips_ > 0 && heightTwips_ > 0) setSizeTwips(widthTwips_, heightTwips_);
    fitFrameToContents();
}

// A hidden state box counts as no box here, so callers reach it only through hiddenText.
QLineEdit* ScreenForm::box(const QString& name) const {
    auto* edit = qobject_cast<QLineEdit*>(controlByName(name));
    return edit && !edit->property("kvHiddenState").toBool() ? edit : nullptr;
}

QString ScreenForm::boxText(const QString& name) const {
    const QLineEdit* edit = box(name);
    return edit ? edit->text() : QString();
}

QPushButton* ScreenForm::button(const QString& name) const {
    return qobject_cast<QPushButton*>(controlByName(name));
}

void ScreenForm::addGroup(const QString& first, const QString& last) {
    groups_.append({first, last});
}

QLineEdit* ScreenForm::addInput(const QString& variable, QLineEdit* box) {
    if (!box) box = new QLineEdit(this);
    addControl(box, variable, variable);
    return box;
}

QLabel* ScreenForm::addUnitLabel(const QString& variable, QLabel* label) {
    if (!label) label = new QLabel(QStringLiteral("units"), this);
    addControl(label, "u" + variable, "u" + variable);
    return label;
}

// The box is named after row.control or the variable and tagged with the variable. Its kind then
// sets its read-only state, colour and focus policy.
QLineEdit* ScreenForm::addBox(const BoxRow& row) {
    auto* box = new QLineEdit(this);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With boxFitsNumbers the width is that of the sample number in the box's font plus 12 pixels;
    // otherwise it is the family's fixed boxWidth.
    box->setMinimumWidth(
        rowLook_.boxFitsNumbers
            ? box->fontMetrics().horizontalAdvance(QStringLiteral("0,000,000.00")) + 12
            : rowLook_.boxWidth);
    switch (row.kind) {
        case BoxKind::Input:
            break;
        case BoxKind::Carried:
        // ClickFocus keeps Tab from stopping on these boxes, while a click still puts the cursor
        // there so that the field's help can be asked.
        case BoxKind::Output:
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::ClickFocus);
            PaintWindowGrey(box, QPalette::Base);
            break;
        case BoxKind::Locked:
            MakeGreyOutput(box);
            break;
        case BoxKind::GreyInput:
            box->setFocusPolicy(Qt::ClickFocus);
            PaintWindowGrey(box, QPalette::Base);
            break;
    }
    // The property is set only when the row names a window, so its absence means the window is not
    // said.
    if (row.enteredOn) box->setProperty(kEnteredOnProperty, QString::fromUtf8(row.enteredOn));
    addControl(box, QString::fromUtf8(row.name()), QString::fromUtf8(row.variable));
    // A text (a description) reads from its start: a box the cursor never enters shows the
    // beginning of a text longer than the box, not its end.
    if (row.variable && store::IsTextVariable(row.variable)) {
        box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Showing a text again, even the same one, puts the cursor at its end; a selection the
        // user drags with the mouse is left alone.
        if (box->isReadOnly()) {
            // Connected only for read-only text boxes. The cursor moves back to 0 when it moved
            // without focus and no mouse button is down, which covers text set by the program; a
            // drag selection is left alone.
            connect(box, &QLineEdit::cursorPositionChanged, box, [box](int, int at) {
                if (at != 0 && !box->hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton)
                    box->setCursorPosition(0);
            });
        }
    }
    return box;
}

QLineEdit* ScreenForm::addBoxRow(QGridLayout* rows, const BoxRow& row) {
    // Using rowCount as the index appends the row below the rows already in the grid.
    const int at = rows->rowCount();
    const QString text = QString::fromUtf8(row.caption);
    auto* caption = new QLabel(text, this);
    // A row without a variable is a caption line across columns 0 to 2. It is not registered, and
    // nullptr is returned.
    if (!row.variable) {
        rows->addWidget(caption, at, 0, 1, 3, Qt::AlignCenter);
        return nullptr;
    }
    // Short captions stay on one line and widen the window; long ones wrap.
    caption->setWordWrap(rowLook_.captionsWrap || text.size() > 60);
    const Qt::Alignment top = rowLook_.captionsWrap ? Qt::AlignTop : Qt::Alignment();
    if (rowLook_.captionsWrap) caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (row.captionControl) addControl(caption, QString::fromUtf8(row.captionControl));
    QLineEdit* box = addBox(row);
    caption->setBuddy(box);
    // A caption with captionControl was registered under that name above; any other caption is
    // named "lbl" plus the box's name.
    if (!row.captionControl) caption->setObjectName("lbl" + box->objectName());
    rows->addWidget(caption, at, 0);
    rows->addWidget(box, at, 1, top);
    if (row.units) {
        auto* units = new QLabel(QString::fromUtf8(row.units), this);
        // Non-fixed units are registered under unitsOf or the variable, so the unit switch
        // rewrites them. Fixed units are registered only when unitsControl names them.
        if (!row.fixedUnits) {
            addUnitLabel(QString::fromUtf8(row.unitsOf ? row.unitsOf : row.variable), units);
        } else if (row.unitsControl) {
            addControl(units, QString::fromUtf8(row.unitsControl));
        }
        // The width is the largest of unitsWidth and each room text's width plus unitsMargin. For
        // example, unitsWidth 0, a room text of 40 pixels and a margin of 6 give 46.
        int width = rowLook_.unitsWidth;
        for (const QString& room : rowLook_.unitsRoomFor)
            width = std::max(width,
                             units->fontMetrics().horizontalAdvance(room) + rowLook_.unitsMargin);
        if (width > 0) units->setMinimumWidth(width);
        if (rowLook_.unitsAlignment) units->setAlignment(rowLook_.unitsAlignment);
        if (row.unitsHidden) units->hide();
        rows->addWidget(units, at, 2, top);
    }
    // The note goes in column 3, beside the units.
    if (row.note) rows->addWidget(new QLabel(QString::fromUtf8(row.note), this), at, 3);
    return box;
}

QLabel* ScreenForm::addStatusLabel(const QString& name, QLabel* label) {
    if (!label) label = new QLabel(this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    addControl(label, name, name);
    return label;
}

QGroupBox* ScreenForm::addStatusFrame(const QString& labelName) {
    // The label goes through addStatusLabel, so its name doubles as its tag.
    auto* frame = new QGroupBox(QString::fromUtf8(kStatusFrameTitle), this);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(6, 4, 6, 6);
    QLabel* status = addStatusLabel(labelName);
    status->setAutoFillBackground(true);
    status->setMinimumHeight(52);
    status->setMinimumWidth(150);
    status->setFrameShape(QFrame::Panel);
    status->setFrameShadow(QFrame::Sunken);
    layout->addWidget(status);
    return frame;
}

// The lambda holds form by reference. Form is also the connection's context object, so the
// connection ends when the form is destroyed.
QPushButton* AddCommand(Form& form, const QString& name, const QString& caption,
                        std::function<void()> onClick) {
    auto* b = new QPushButton(caption, &form);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAutoDefault(true);
    form.addControl(b, name);
    // An entry refused as the button took the cursor holds its window: no command runs.
    QObject::connect(b, &QPushButton::clicked, &form,
                     [&form, where = "button " + name.toStdString(), onClick = std::move(onClick)] {
                         // When an entry is refused as the button takes the focus, the click does
                         // nothing; otherwise onClick runs under SkipFailure, labelled "button "
                         // plus the name.
                         if (!form.entryRefused()) vb::SkipFailure(where, onClick);
                     });
    return b;
}

QPushButton* AddCloseCommand(Form& form, const QString& name, const QString& caption) {
    return AddCommand(form, name, caption, [&form] { form.unloadForm(); });
}

QPushButton* ScreenForm::addCommand(const QString& name, const QString& caption,
                                    std::function<void()> onClick) {
    return AddCommand(*this, name, caption, std::move(onClick));
}

// The button is always registered as SSHelp whatever its caption, and a refused entry skips
// helpClicked the same way as other commands.
QPushButton* ScreenForm::addHelpButton(QPushButton* button) {
    if (!button) button = new QPushButton(QStringLiteral("Help"), this);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(true);
    addControl(button, "SSHelp");
    connect(button, &QPushButton::clicked, this, [this] {
        if (!entryRefused()) vb::SkipFailure("screen: help button", [this] { helpClicked(); });
    });
    return button;
}

QPushButton* ScreenForm::addFieldHelpButton(const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setToolTip(QStringLiteral("Help for the selected field (F1)"));
    return addHelpButton(button);
}

// A combo box always counts as a field; a line edit counts unless it is a hidden state box.
bool ScreenForm::isFieldControl(const QWidget* control) {
    if (qobject_cast<const QComboBox*>(control)) return true;
    auto* edit = qobject_cast<const QLineEdit*>(control);
    return edit && !edit->property("kvHiddenState").toBool();
}

void ScreenForm::formLoad() {
    // The window is sized before InitScreenForm runs. That set-up is guarded, so a failure in it
    // does not stop Load.
    if (widthTwips_ > 0 && heightTwips_ > 0) setSizeTwips(widthTwips_, heightTwips_);
    vb::SkipFailure("screen: set up", [&] { InitScreenForm(*this); });
    if (!firstField_.isEmpty()) FindControlIndex(firstField_, *this);
    // A solvable screen starts each Load with both carried warnings cleared.
    if (solvable_) {
        InputChangedWarning = false;
        InputChangedWarning2 = false;
    }
}

// The balanced flag is cleared whatever the display shows.
constexpr const char* kShowWarning = "screen: show the carried warning";

// The stored values are loaded first, so the focus, changed state and warnings below act on the
// boxes as loaded.
void ScreenForm::formActivate() {
    vb::SkipFailure("screen: show the stored values", [&] { LoadScreenFields(*this); });
    // The focus goes back to the field last used on this window, never to a position recorded
    // on another one.
    const int own = FormFieldIndex(*this);
    // A negative index means no field of this window was recorded, and the focus is left where it
    // is.
    if (own >= 0) {
        CurrentFieldIndex = static_cast<int16_t>(own);
        vb::SkipFailure("screen: return to the last field", [&] { setFocusToIndex(own); });
    }
    // The values just loaded are no entry of the user's, also in a box the cursor stayed in
    // (which gets no focus event): leaving it stores and warns of nothing, and it is the field
    // Solve For and Help serve.
    vb::SkipFailure("screen: take the loaded values as no entry", [&] {
        setFieldChanged(false);
        // The SolveFor field is set only when the control at that index is a field control.
        if (QWidget* current = control(own); current && isFieldControl(current))
            setSolveForField(tagOf(current));
    });
    if (solvable_) {
        // A warning carried back from a help window is an unsolved change like a typed one: the
        // equation stays unbalanced until it is solved, whatever windows are opened meanwhile.
        if (InputChangedWarning) {
            vb::SkipFailure(kShowWarning, [&] {
                // The last argument picks the status label: 1 for SolveFor, 2 for SolveFor2,
                // matching the label number given to SetFormBalanced.
                ShowSolveForStatus(*this, 1, "", vb::Variant(""), "", "", vb::Variant(1));
                SetFormBalanced(screenName(), 1, false);
            });
        }
        // The second warning is shown only on screens that have a SolveFor2 label.
        if (InputChangedWarning2 && controlByName("SolveFor2")) {
            vb::SkipFailure(kShowWarning, [&] {
                ShowSolveForStatus(*this, 1, "", vb::Variant(""), "", "", vb::Variant(2));
                SetFormBalanced(screenName(), 2, false);
            });
        }
    }
}

// Only line edits still marked modified are kept, meaning text typed but not yet stored.
KeptEntries::KeptEntries(Form& form)
    : form_(form), changed_(form.fieldChanged()), served_(form.solveForField()) {
    for (QWidget* control : form.controls()) {
        auto* edit = qobject_cast<QLineEdit*>(control);
        if (edit && edit->isModified()) typed_.append({edit, edit->text()});
    }
}

// Each box is marked modified again so that leaving it still stores the text. QPointer skips a box
// deleted in the meantime.
KeptEntries::~KeptEntries() {
    for (const auto& [edit, text] : typed_) {
        if (!edit) continue;
        edit->setText(text);
        edit->setModified(true);
    }
    form_.setFieldChanged(changed_);
    form_.setSolveForField(served_);
}

void ScreenForm::showStoredValues() {
    if (isHelpWindow()) return;
    // kept lives until the function returns, so the typed text is put back after both the refresh
    // and the results rule.
    const KeptEntries kept(*this);
    RefreshScreenFields(*this);
    if (solvable_) ApplyResultsRuleInSight(*this);
}

void ScreenForm::formUnload(bool& cancel) {
    if (!solvable_) return;
    // Each answer goes to the flag and, for a warning, to the project's record of the results.
    const auto confirm = [&](const char* label, int number) {
        // A label without a flag counts as balanced.
        const bool* flag = FormBalancedFlag(screenName(), number);
        bool balanced = flag ? *flag : true;
        // ConfirmUnsolvedClose may change balanced and cancel. The answer is then written back to
        // the flag and to the project's record.
        ConfirmUnsolvedClose(controlByName(label), cancel, balanced);
        vb::SkipFailure("screen: keep the balance of the closed screen",
                        [&] { SetFormBalanced(screenName(), number, balanced); });
        return balanced;
    };
    // The second label is asked about only when the first answer leaves the screen balanced and
    // the screen has SolveFor2; && skips it otherwise.
    if (confirm("SolveFor", 1) && controlByName("SolveFor2")) confirm("SolveFor2", 2);
}

void ScreenForm::controlChanged(QWidget* control) {
    if (isFieldControl(control)) OnFieldChange(*this, control);
}

void ScreenForm::controlGotFocus(QWidget* control) {
    if (!isFieldControl(control)) return;
    // The field's index is recorded before OnFieldGotFocus runs, so that function sees this
    // control as the current field.
    FindControlIndex(control->objectName(), *this);
    OnFieldGotFocus(*this, control);
}

void ScreenForm::controlLostFocus(QWidget* control) {
    if (isFieldControl(control)) OnFieldLostFocus(*this, control);
}

void ScreenForm::formKeyDown(int keyCode, QWidget* focused) {
    // Every key passes through the help-key handler first. Group wrapping below applies only to
    // Enter on a focused control.
    vb::SkipFailure("screen: help key", [&] { HandleHelpKey(keyCode, *this); });
    if (keyCode != kKeyEnter || !focused) return;
    for (const Group& g : groups_) {
        // The first group whose last control has the focus wins: the focus goes to its first
        // control, and a back tab is sent.
        if (focused->objectName() != g.last) continue;
        setFocusTo(controlByName(g.first));
        sendBackTab();
        return;
    }
}

void ScreenForm::formKeyPress(int& keyAscii) {
    // keyAscii goes by reference, so EnterKeyOfWindow can change or clear the key before the
    // window handles it.
    EnterKeyOfWindow(*this, keyAscii);
}

}  // namespace kv::screens
