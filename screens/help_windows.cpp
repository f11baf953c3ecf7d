#include "screens/help_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "calc/axle_types.h"
#include "common/values.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/grid.h"
#include "screens/grid_binding.h"
#include "screens/help_state.h"
#include "screens/screen_form.h"
#include "screens/solve_bindings.h"
#include "screens/solve_for.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "screens/window_registry.h"
#include "store/converted_pattern.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::screens {

namespace {

using vb::Variant;

constexpr const char* kHelpFieldRowsSql =
    "SELECT Field.*, Variable.Dim1, Variable.Dim2 FROM Field INNER JOIN "
    "Variable ON Field.Name = Variable.Name WHERE Screen = ? OR (Variable.Name = ? AND "
    "Screen = ?) ORDER BY Seq, FieldOrder";
constexpr const char* kHelpOutputRowsSql =
    "SELECT Field.*, Variable.Dim1, Variable.Dim2 FROM Field INNER JOIN "
    "Variable ON Field.Name = Variable.Name WHERE (Screen = ? OR (Variable.Name = ? AND "
    "Screen = ?)) ORDER BY FieldOrder";

// What the subsystems told the help windows about their windows and variables.
struct HelpHooks {
    QSet<QString> gridCallers;
    QStringList axlePrefixes;
    QHash<QString, QString> gridHelpSources;
    QHash<QString, HelpProposal> proposals;
};

HelpHooks& Hooks() {
    static HelpHooks hooks;
    return hooks;
}

bool IsAxleTypeVariable(const QString& name) {
    for (const QString& prefix : Hooks().axlePrefixes) {
        if (name.startsWith(prefix)) return true;
    }
    return false;
}

// The carried warnings a change of the field hands back: on a screen with a second status
// display, those of the equation the field belongs to; on any other screen both.
WarningSide SideOfField(const QString& screen, const QString& field) {
    const EquationBinding* second = FindEquationBinding(screen, 2);
    if (!second) return WarningSide::Both;
    for (const std::string& variable : EquationVariables(*second)) {
        if (field == QString::fromStdString(variable)) return WarningSide::Second;
    }
    return WarningSide::First;
}

struct VariableRow {
    bool found = false;
    Variant helpText = vb::Null, desc = vb::Null, helpHead = vb::Null, units = vb::Null;
};

VariableRow FindVariable(const std::string& name) {
    VariableRow row;
    if (!store::VariableRecordset) return row;
    if (!store::VariableRecordset->FindFirst("Name", Variant(name))) return row;
    row.found = true;
    row.helpText = store::VariableRecordset->Field("HelpText");
    row.desc = store::VariableRecordset->Field("Desc");
    row.helpHead = store::VariableRecordset->Field("HelpHead");
    row.units = store::VariableRecordset->Field("Units");
    return row;
}

QString Q(const Variant& v) {
    const Variant t = common::NullToEmpty(v);
    if (t.isText()) return QString::fromStdString(t.text());
    if (t.isEmpty()) return QString();
    return QString::fromStdString(vb::CStr(t));
}

// The number in the variable's display pattern (DisplayPattern) with every decimal it holds, so
// that a help shows a cell as the cell shows it (a typed 0.445 as 0.445, not 0.45).
std::string FormatNumber(double number, const std::string& name) {
    return vb::Format(Variant(number), store::PatternKeepingDecimals(
                                           store::DisplayPattern(name, Variant(number)), number));
}

// The text of a cell likewise; a text that is no number in the display pattern.
std::string FormatText(const std::string& text, const std::string& name) {
    if (const std::optional<double> number = vb::ParseNumber(text)) {
        return vb::Format(Variant(text), store::PatternKeepingDecimals(
                                             store::DisplayPattern(name, Variant(text)), *number));
    }
    return vb::Format(Variant(text), store::DisplayPattern(name, Variant(text)));
}

void SetTextByName(Form& form, const char* name, const QString& text) {
    QWidget* w = form.controlByName(name);
    if (!w) w = form.findChild<QWidget*>(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    } else if (!w) {
        throw vb::VbError(730, std::string("Control '") + name + "' not found");
    }
}

void SetTagByName(Form& form, const char* name, const QString& tag) {
    QWidget* w = form.controlByName(name);
    if (!w) w = form.findChild<QWidget*>(name);
    if (!w) throw vb::VbError(730, std::string("Control '") + name + "' not found");
    Form::setTag(w, tag);
}

// A dedicated calculator has the controls of its own kind only: one it lacks is left out.
constexpr const char* kFillByName = "calculator help: fill a control by name";
// A variable that cannot be read is taken for one not found, and the user is told so.
constexpr const char* kFindVariable = "help: find the variable";

// The step that fills a help window's texts: a failure leaves a caption out, no value.
constexpr const char* kShowHelpText = "help window: show the help text";

// HelpText, Label and HelpHead of a help window from the variable's row, each step on its own.
void SetHelpTexts(Form& helpWindow, const VariableRow& var) {
    vb::SkipFailure(kShowHelpText, [&] { SetTextByName(helpWindow, "HelpText", Q(var.helpText)); });
    vb::SkipFailure(kShowHelpText, [&] { SetTextByName(helpWindow, "Label", Q(var.desc)); });
    vb::SkipFailure(kShowHelpText, [&] {
        SetTextByName(helpWindow, "HelpHead", kHelpHeadPrefix + Q(var.helpHead));
    });
}

// A variable without help text: the window says so and is shown.
void ShowWithoutHelpText(Form& helpWindow, const QString& variable) {
    vb::SkipFailure(kShowHelpText,
                    [&] { SetTextByName(helpWindow, "HelpText", kNoHelpInWindow + variable); });
    vb::SkipFailure("help window: show", [&] { helpWindow.show(); });
}

QString AxleName(const QString& code) {
    return QString::fromStdString(calc::AxleTypeWordOfText(code.toStdString()));
}

// The code of an axle type's word as text; "" for a text that names no type.
QString AxleCode(const QString& name) {
    const int code = calc::AxleTypeCode(name.toStdString());
    return code ? QString::number(code) : QString();
}

void SetComboText(QComboBox* combo, const QString& text) {
    if (combo->isEditable()) {
        combo->setEditText(text);
    } else {
        combo->setCurrentIndex(combo->findText(text));
    }
}

// Opens the served rows of a help window: its own Field rows and the served field's row on the
// calling screen.
void OpenHelpFieldRows(const QString& screen, const QString& fieldName, const QString& caller) {
    const std::vector<Variant> params = {Variant(screen.toStdString()),
                                         Variant(fieldName.toStdString()),
                                         Variant(caller.toStdString())};
    store::FieldRecordset = store::ProgramDatabase->OpenRecordset(
        kHelpFieldRowsSql, db::RecordsetType::Snapshot, params);
    OutputFieldRecordset = store::ProgramDatabase->OpenRecordset(
        kHelpOutputRowsSql, db::RecordsetType::Snapshot, params);
}

// The axle-type list of the help windows: completing a typed word, refusing one not on the list.
constexpr const char* kCompleteAxleType = "help window: complete the axle type";
constexpr const char* kRefuseAxleType = "help window: refuse an axle type";

// The note of a box that only shows its value: the window where it is entered, by the
// description of its screen, when the box names one.
QString ShownOnlyNote(const QLineEdit& box) {
    const QString screen = box.property(kEnteredOnProperty).toString();
    if (screen.isEmpty()) return kShownOnlyNote;
    const Variant desc = store::ProgramDatabase->Scalar(
        "SELECT Description FROM Screen WHERE Name = ?", {Variant(screen.toStdString())});
    if (desc.isNull() || Q(desc).isEmpty()) return kShownOnlyNote;
    return kEnteredOnNote + Q(desc) + ".";
}

// A help window, created and loaded when it is not open yet; `created` tells which.
template <typename W>
W* OpenHelpWindow(const char* name, bool& created) {
    RegisterHelpWindows();
    auto& reg = WindowRegistry::instance();
    Form* f = reg.find(name);
    created = f == nullptr;
    if (!f) f = reg.load(name);
    return dynamic_cast<W*>(f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

HelpWindowBase::HelpWindowBase(const QString& windowName, int widthTwips, int heightTwips)
    : Form(windowName), widthTwips_(widthTwips), heightTwips_(heightTwips) {
    // The unload takes the box as it stands: closing checks and stores nothing before it.
    setProperty("kvUnloadHandsBoxBack", true);
    setHelpWindow(true);
    setWindowTitle("Help");
    auto* layout = new QVBoxLayout(this);
    helpHead = new QLabel(this);
    helpText = new QLabel(this);
    helpText->setWordWrap(true);
    helpText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label = new QLabel(this);
    textBox = new QLineEdit(this);
    comboBox = new QComboBox(this);
    comboBox->setEditable(true);
    comboBox->setInsertPolicy(QComboBox::NoInsert);
    units = new QLabel(this);
    command1 = new QPushButton("&OK", this);
    command1->setFocusPolicy(Qt::StrongFocus);
    command1->setAutoDefault(true);

    layout->addWidget(helpHead);
    layout->addWidget(helpText, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(label, 1);
    row->addWidget(textBox);
    row->addWidget(comboBox);
    row->addWidget(units);
    layout->addLayout(row);
    layout->addWidget(command1, 0, Qt::AlignHCenter);

    addControl(helpHead, "HelpHead");
    addControl(helpText, "HelpText");
    addControl(label, "Label");
    addControl(textBox, "TextBox");
    addControl(comboBox, "ComboBox");
    addControl(units, "Units");
    addControl(command1, "Command1");
    addHiddenText("FieldName");
    addHiddenText("FormName");
    addHiddenText("SolveForField");
    addHiddenText("FieldChanged");
    comboBox->hide();
    connect(command1, &QPushButton::clicked, this, [this] { unloadForm(); });
    // Esc hands back what the window shows, as OK and the close box do.
    setClosesOnEscape(true);
}

void HelpWindowBase::setAxleMode(bool axle) {
    axleMode_ = axle;
    comboBox->setVisible(axle);
    textBox->setVisible(!axle);
}

QString HelpWindowBase::visibleText() const {
    return axleMode_ ? comboBox->currentText() : textBox->text();
}

QString HelpWindowBase::hidden(const char* name) const {
    QLineEdit* e = hiddenText(name);
    return e ? e->text() : QString();
}

void HelpWindowBase::setHidden(const char* name, const QString& text) {
    if (QLineEdit* e = hiddenText(name)) e->setText(text);
}

void HelpWindowBase::formLoad() {
    vb::SkipFailure("help window: size", [&] { setSizeTwips(widthTwips_, heightTwips_); });
    vb::SkipFailure("help window: list the axle types", [&] { FillAxleTypeCombo(comboBox); });
}

void HelpWindowBase::formKeyPress(int& keyAscii) {
    QWidget* focused = QApplication::focusWidget();
    if (keyAscii != kKeyEnter ||
        (focused != textBox && !comboBox->isAncestorOf(focused) && focused != comboBox)) {
        EnterKeyToTab(*this, keyAscii);
        return;
    }
    keyAscii = 0;
    // Enter closes as OK does: the field's own entry takes the value.
    QPointer<HelpWindowBase> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->unloadForm();
    });
}

// ---------------------------------------------------------------------------------------------
// HelpForm

HelpForm::HelpForm() : HelpWindowBase("HelpForm", 6075, 6165) {
    // The served row's second index: the caller's Dim2 (empty for a scalar field).
    addHiddenText("Dim2");
    note = new QLabel(this);
    note->setWordWrap(true);
    note->hide();
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertWidget(column->indexOf(command1), note);
    addControl(note, "Note");
}

void HelpForm::serveShownBox(QLineEdit* shownBox, const QString& noteText) {
    shownOnly_ = shownBox != nullptr;
    shownBox_ = shownBox;
    textBox->setReadOnly(shownOnly_);
    QPalette look = QApplication::palette(textBox);
    if (shownOnly_) look.setColor(QPalette::Base, look.color(QPalette::Window));
    textBox->setPalette(look);
    note->setText(noteText);
    note->setVisible(shownOnly_);
    if (shownOnly_) textBox->setText(shownBox->text());
}

void HelpForm::formActivate() {
    CurrentForm = this;
    const QString fieldName = hidden("FieldName");
    vb::SkipFailure("field help: read its field rows",
                    [&] { OpenHelpFieldRows(screenName(), fieldName, callerScreen); });
    vb::SkipFailure("field help: show the axle type", [&] {
        const QString code = QString::fromStdString(
            store::GetProjectValueText(fieldName.toStdString(), vb::Null, vb::Null));
        const QString axle = AxleName(code);
        if (comboBox->currentText() != axle) SetComboText(comboBox, axle);
    });
    vb::SkipFailure("field help: show the value", [&] { RefreshScreenFields(*this); });
    vb::SkipFailure("field help: clear the changed mark", [&] { setFieldChanged(false); });
    showValue();
    HelpSavedValue1 = Variant(visibleText().toStdString());
}

void HelpForm::showValue() {
    const QString fieldName = hidden("FieldName");
    // A value proposed for a zero is the help's own, handed back as typed unless it is changed
    // back to the field's value.
    QString proposedFor;
    vb::SkipFailure("field help: show the value", [&] {
        const QString text = textBox->text();
        const auto n = vb::ParseNumber(text.toStdString());
        const auto proposal = Hooks().proposals.constFind(fieldName);
        if (proposal != Hooks().proposals.constEnd() && n && *n == 0) {
            proposedFor = text;
            textBox->setText((*proposal)());
        } else {
            setTag(textBox, fieldName);
            const Variant dim2 = FormDim2Key(*this);
            textBox->setText(QString::fromStdString(store::GetProjectValueText(
                fieldName.toStdString(), dim2.isNull() ? vb::Null : Variant(1), dim2)));
        }
    });
    // A box that only shows its value is shown as the box shows it (a period as its word).
    if (shownOnly_ && shownBox_) textBox->setText(shownBox_->text());
    filledText = proposedFor.isEmpty() ? visibleText() : proposedFor;
}

void HelpForm::takeTypedEntry() {
    if (shownOnly_ || visibleText() == filledText) return;
    if (!axleMode_ && !CheckHelpEntry(*this, textBox, hidden("FieldName").toStdString())) return;
    enterIntoCaller();
    filledText = visibleText();
}

void HelpForm::unitsSwitched() {
    vb::SkipFailure("field help: show the axle type", [&] {
        const QString axle = AxleName(QString::fromStdString(
            store::GetProjectValueText(hidden("FieldName").toStdString(), vb::Null, vb::Null)));
        if (comboBox->currentText() != axle) SetComboText(comboBox, axle);
    });
    showValue();
    HelpWindowBase::unitsSwitched();
}

void HelpForm::enterIntoCaller() {
    const QString formName = hidden("FormName");
    const QString field = hidden("FieldName");
    QString text = textBox->text();
    if (Form* caller = WindowRegistry::instance().find(formName); caller && axleMode_) {
        QWidget* target = caller->controlByTag(field);
        if (qobject_cast<QComboBox*>(target)) text = comboBox->currentText();
    }
    EnterIntoField(formName, field, text);
    enteredHere_ = true;
}

void HelpForm::formUnload(bool& cancel) {
    const QString formName = hidden("FormName");
    const QString field = hidden("FieldName");
    // A refused entry keeps the window open, its box back at the accepted value.
    if (!shownOnly_ && !axleMode_ && textBox->text() != filledText &&
        !CheckHelpEntry(*this, textBox, field.toStdString())) {
        cancel = true;
        return;
    }
    // Untouched (the box shows what it showed when it was filled) or only shown here: nothing
    // goes back, and a solved caller stays solved. Anything else goes into the field as typed
    // there, whose own entry checks, tells, stores and recalculates.
    // An entry taken by a command went into the field then, as it would go now.
    if (!shownOnly_ && visibleText() != filledText) enterIntoCaller();
    const bool touched = !shownOnly_ && enteredHere_;
    // The caller's carried warnings: a pending one stays; the entry set its own.
    bool changed = true;
    vb::SkipFailure("field help: report the change", [&] {
        changed = HandBackChange(false, SideOfField(callerScreen, hidden("SolveForField")));
    });
    // The screen that opened the window, active again once it has closed, gets back the served
    // field. Nothing changed: the screen shows its solved value again, as before the window
    // opened.
    QPointer<Form> caller = WindowRegistry::instance().find(formName);
    const bool solvedAgain = !changed && !touched;
    if (caller) {
        QTimer::singleShot(0, caller, [caller, field, solvedAgain] {
            if (!caller) return;
            vb::SkipFailure("field help: return to the field", [&] {
                if (QWidget* control = caller->controlByName(field)) caller->setFocusTo(control);
            });
            if (solvedAgain) {
                vb::SkipFailure("field help: show the solved value again",
                                [&] { ShowSolvedStatusAgain(*caller); });
            }
        });
    }
}

void HelpForm::controlChanged(QWidget* control) {
    if (control == textBox) {
        OnFieldChange(*this, textBox);
    } else if (control == comboBox && axleMode_) {
        vb::SkipFailure(kCompleteAxleType, [&] { CompleteAxleType(comboBox); });
        const QString code = AxleCode(comboBox->currentText());
        if (!code.isEmpty() && textBox->text() != code) textBox->setText(code);
    }
}

void HelpForm::controlGotFocus(QWidget* control) {
    if (control != textBox || shownOnly_) return;
    const auto n = vb::ParseNumber(textBox->text().toStdString());
    if (textBox->text().isEmpty() || (n && *n != 0)) return;
    // Emptied for typing: left so, it is still the value shown, no entry of the user's.
    const bool untouched = textBox->text() == filledText;
    textBox->setText(QString());
    if (untouched) filledText = QString();
}

void HelpForm::controlLostFocus(QWidget* control) {
    // The box stores nothing itself: its text goes to the field's own entry when the window
    // closes. A text that entry would refuse is refused as it is left.
    if (control == textBox) {
        if (!shownOnly_ && !axleMode_ && textBox->text() != filledText)
            CheckHelpEntry(*this, textBox, hidden("FieldName").toStdString());
        return;
    }
    if (control == comboBox && axleMode_) {
        bool rejected = false;
        vb::SkipFailure(kRefuseAxleType, [&] { ValidateAxleType(comboBox, rejected); });
        if (rejected) return;
        const QString code = AxleCode(comboBox->currentText());
        const QString value = code.isEmpty() ? QString("0") : code;
        if (textBox->text() != value) textBox->setText(value);
    }
}

// ---------------------------------------------------------------------------------------------
// HelpGrid

HelpGrid::HelpGrid() : HelpWindowBase("HelpGrid", 6390, 6495) {
    addHiddenText("Dim1");
    addHiddenText("Column");
    note = new QLabel(kShownOnlyNote, this);
    note->setWordWrap(true);
    note->hide();
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertWidget(column->indexOf(command1), note);
    addControl(note, "Note");
}

void HelpGrid::serveComputedColumn(bool computed) {
    computed_ = computed;
    textBox->setReadOnly(computed);
    QPalette look = QApplication::palette(textBox);
    if (computed) look.setColor(QPalette::Base, look.color(QPalette::Window));
    textBox->setPalette(look);
    note->setVisible(computed);
}

void HelpGrid::formActivate() {
    CurrentForm = this;
    const QString fieldName = hidden("FieldName");
    vb::SkipFailure("grid help: read its field rows",
                    [&] { OpenHelpFieldRows(screenName(), fieldName, callerScreen); });
    vb::SkipFailure("grid help: show the axle type", [&] {
        if (!axleMode_) return;
        const QString value = QString::fromStdString(store::GetProjectValueText(
            fieldName.toStdString(),
            common::NullToZero(common::EmptyToNull(hidden("Dim1").toStdString())), cellDim2));
        if (comboBox->currentText() != value) SetComboText(comboBox, value);
    });
    vb::SkipFailure("grid help: show the units", [&] { SetScreenUnitsCaption(units); });
    vb::SkipFailure("grid help: clear the changed mark", [&] { setFieldChanged(false); });
    HelpSavedValue1 = Variant(visibleText().toStdString());
}

void HelpGrid::formUnload(bool& cancel) {
    // A refused entry keeps the window open, its box back at the accepted value.
    if (!textColumn && !axleMode_ && textBox->text() != shownText &&
        !CheckHelpEntry(*this, textBox, hidden("FieldName").toStdString())) {
        cancel = true;
        return;
    }
    const QString formName = hidden("FormName");
    const long row = static_cast<long>(common::ValNoCommas(hidden("Dim1").toStdString()));
    const int column = static_cast<int>(common::ValNoCommas(hidden("Column").toStdString()));
    // Untouched, the cell is left as it is; anything else goes into the cell as typed there,
    // whose own entry checks, tells, stores and recalculates the row and the screen's totals.
    if (!computed_ && textBox->text() != shownText && column >= 0)
        EnterIntoCell(formName, row, column, textBox->text());
    vb::SkipFailure("grid help: report the change",
                    [&] { HandBackChange(false, WarningSide::Both); });
    // The calling grid, active again once the window has closed, gets back its cell at the
    // served column.
    QPointer<Form> caller = WindowRegistry::instance().find(formName);
    if (caller && column >= 0) {
        QTimer::singleShot(0, caller, [caller, column, row] {
            if (!caller) return;
            vb::SkipFailure("grid help: return to the cell", [&] {
                if (Grid* grid = GridOfForm(*caller)) {
                    caller->setFocusTo(grid);
                    grid->setCurrentCell(row > 0 ? row : 1, column);
                }
            });
        });
    }
}

void HelpGrid::takeTypedEntry() {
    if (computed_ || textBox->text() == shownText) return;
    if (!textColumn && !axleMode_ &&
        !CheckHelpEntry(*this, textBox, hidden("FieldName").toStdString()))
        return;
    const long row = static_cast<long>(common::ValNoCommas(hidden("Dim1").toStdString()));
    const int column = static_cast<int>(common::ValNoCommas(hidden("Column").toStdString()));
    if (column >= 0) EnterIntoCell(hidden("FormName"), row, column, textBox->text());
    shownText = textBox->text();
}

void HelpGrid::unitsSwitched() {
    vb::SkipFailure("grid help: show the value", [&] {
        const std::string name = hidden("FieldName").toStdString();
        const long row = static_cast<long>(common::ValNoCommas(hidden("Dim1").toStdString()));
        QString shown = QString::fromStdString(
            FormatText(store::GetProjectValueText(name, Variant(row), cellDim2), name));
        const auto n = vb::ParseNumber(shown.toStdString());
        if (shown.isEmpty() || (n && *n == 0)) shown.clear();
        if (axleMode_) {
            if (comboBox->currentText() != shown) SetComboText(comboBox, shown);
        }
        textBox->setText(shown);
        shownText = shown;
    });
    HelpWindowBase::unitsSwitched();
}

void HelpGrid::controlChanged(QWidget* control) {
    if (control == textBox) {
        OnFieldChange(*this, textBox);
    } else if (control == comboBox && axleMode_) {
        vb::SkipFailure(kCompleteAxleType, [&] { CompleteAxleType(comboBox); });
        textBox->setText(comboBox->currentText());
    }
}

void HelpGrid::controlGotFocus(QWidget* control) {
    if (control == textBox) OnFieldGotFocus(*this, textBox);
}

void HelpGrid::controlLostFocus(QWidget* control) {
    // The value box stores nothing itself: its text goes to the cell's own entry when the window
    // closes. A text that entry would refuse is refused as it is left.
    if (control == textBox && !textColumn && !axleMode_ && textBox->text() != shownText) {
        CheckHelpEntry(*this, textBox, hidden("FieldName").toStdString());
        return;
    }
    if (control != comboBox || !axleMode_) return;
    bool rejected = false;
    vb::SkipFailure(kRefuseAxleType, [&] { ValidateAxleType(comboBox, rejected); });
    if (!rejected) textBox->setText(comboBox->currentText());
}

// ---------------------------------------------------------------------------------------------

void RegisterGridHelpCaller(const QString& windowName) {
    Hooks().gridCallers.insert(windowName);
}

void RegisterAxleTypeVariables(const QString& prefix) {
    if (!Hooks().axlePrefixes.contains(prefix)) Hooks().axlePrefixes.append(prefix);
}

void RegisterGridHelpSource(const QString& column, const QString& variable) {
    Hooks().gridHelpSources.insert(column, variable);
}

void RegisterHelpProposal(const QString& variable, HelpProposal proposal) {
    if (proposal) {
        Hooks().proposals.insert(variable, std::move(proposal));
    } else {
        Hooks().proposals.remove(variable);
    }
}

void RegisterHelpWindows() {
    auto& reg = WindowRegistry::instance();
    if (!reg.isRegistered("HelpForm")) reg.registerWindow("HelpForm", [] { return new HelpForm; });
    if (!reg.isRegistered("HelpGrid")) reg.registerWindow("HelpGrid", [] { return new HelpGrid; });
}

void ShowFieldHelp(Form& frm) {
    int index = FormFieldIndex(frm);
    if (index < 0) index = CurrentFieldIndex;
    ShowFieldHelpFor(frm, frm.control(index));
}

void ShowFieldHelpFor(Form& frm, QWidget* field) {
    const std::string name = field ? field->objectName().toStdString() : std::string();
    const QString qname = QString::fromStdString(name);
    VariableRow var;
    vb::SkipFailure(kFindVariable, [&] { var = FindVariable(name); });
    if (var.found && var.helpText.isNull()) {
        sys::MsgBox(kMsgNoHelp + Q(var.desc).toStdString() + ".", sys::Buttons::OK, sys::Icon::None,
                    kTitleHelp);
        return;
    }
    // A field without a variable (the grid itself, asked from an output column) has no value to
    // edit: the message alone, and a help window already open stays with its own field.
    if (!var.found) {
        sys::MsgBox(kMsgVariableNotFound + name);
        return;
    }
    bool created = false;
    HelpForm* help = OpenHelpWindow<HelpForm>("HelpForm", created);
    if (!help) return;
    auto finish = [&] {
        // A value shown from the store is no change of the user's.
        help->setFieldChanged(false);
        help->newField();
        help->filledText = help->visibleText();
        // New or aimed at another field, the window comes to the front: one left behind the
        // screen would take the request out of sight.
        WindowRegistry::instance().show("HelpForm");
    };
    help->setHidden("SolveForField", qname);
    help->setHidden("FieldName", qname);
    help->setHidden("FormName", frm.windowName());
    help->setHidden("Dim2", GetFormDim2(frm));
    help->callerScreen = frm.screenName();
    help->setAxleMode(IsAxleTypeVariable(qname));
    help->serveShownBox(nullptr, QString());
    vb::SkipFailure("field help: note the served field", [&] {
        store::SetProjectValue("FieldName", vb::Null, vb::Null, Variant(name));
    });
    vb::SkipFailure("field help: note the served field", [&] {
        store::SetProjectValue("FormName", vb::Null, vb::Null,
                               Variant(frm.windowName().toStdString()));
    });
    help->helpText->setText(Q(var.helpText));
    help->label->setText(Q(var.desc));
    help->helpHead->setText(kHelpHeadPrefix + Q(var.helpHead));
    vb::SkipFailure("field help: show the value", [&] {
        const Variant dim2 = FormDim2Key(frm);
        const std::string shown =
            store::GetProjectValueText(name, dim2.isNull() ? vb::Null : Variant(1), dim2);
        help->textBox->setText(QString::fromStdString(FormatText(shown, name)));
    });
    Form::setTag(help->textBox, qname);
    Form::setTag(help->units, "u" + qname);
    SetScreenUnitsCaption(help->units);
    // A box that only shows its value offers no edit: the help says where it is entered.
    auto* shown = qobject_cast<QLineEdit*>(field);
    if (shown && shown->isReadOnly()) {
        vb::SkipFailure("field help: say where the value is entered",
                        [&] { help->serveShownBox(shown, ShownOnlyNote(*shown)); });
    }
    finish();
}

void ShowFieldHelpCalculator(Form& caller, Form& helpWindow) {
    const std::string name = caller.solveForField().toStdString();
    const QString qname = QString::fromStdString(name);
    VariableRow var;
    vb::SkipFailure(kFindVariable, [&] { var = FindVariable(name); });
    vb::SkipFailure(kFillByName, [&] { SetTextByName(helpWindow, "SolveForField", qname); });
    vb::SkipFailure(kFillByName, [&] { SetTextByName(helpWindow, "FieldName", qname); });
    vb::SkipFailure(kFillByName, [&] { SetTagByName(helpWindow, "Units", "u" + qname); });
    vb::SkipFailure(kFillByName,
                    [&] { SetTextByName(helpWindow, "FormName", caller.windowName()); });
    vb::SkipFailure(kFillByName, [&] { SetTagByName(helpWindow, "TextBox", qname); });
    if (!var.found) {
        sys::MsgBox(kMsgVariableNotFound + name);
        return;
    }
    if (!var.helpText.isNull()) {
        SetHelpTexts(helpWindow, var);
        // An empty value shows empty, so that closing the window leaves it empty.
        vb::SkipFailure(kFillByName, [&] {
            const Variant stored = store::GetProjectRawRValueAt(name, vb::Null, vb::Null);
            SetTextByName(helpWindow, "TextBox",
                          stored.isNull() ? QString()
                                          : QString::fromStdString(store::GetProjectValueText(
                                                name, vb::Null, vb::Null)));
        });
        vb::SkipFailure(kFillByName, [&] {
            SetScreenUnitsCaption(qobject_cast<QLabel*>(helpWindow.controlByName("Units")));
        });
        return;
    }
    ShowWithoutHelpText(helpWindow, qname);
}

void ShowGridScreenHelp(Form& frm, int row, int column) {
    const std::string name = frm.solveForField().toStdString();
    const QString qname = QString::fromStdString(name);
    const VariableRow var = FindVariable(name);
    if (var.found && var.helpText.isNull()) {
        sys::MsgBox(kMsgNoHelp + Q(var.desc).toStdString() + ".", sys::Buttons::OK, sys::Icon::None,
                    kTitleHelp);
        return;
    }
    // A column without a variable has no cell value to edit: the message alone.
    if (!var.found) {
        sys::MsgBox(kMsgVariableNotFound + name);
        return;
    }
    bool created = false;
    HelpGrid* help = OpenHelpWindow<HelpGrid>("HelpGrid", created);
    if (!help) return;
    // Shown once filled: a new window, or one already open, which may stand behind its screen,
    // comes to the front with the cell it now serves.
    struct ShowAtEnd {
        ~ShowAtEnd() { WindowRegistry::instance().show("HelpGrid"); }
    } showAtEnd;
    (void)created;
    help->setAxleMode(IsAxleTypeVariable(qname));
    const auto source = Hooks().gridHelpSources.constFind(qname);
    const VariableRow helpVar =
        source != Hooks().gridHelpSources.constEnd() ? FindVariable(source->toStdString()) : var;
    store::SetProjectValue("FieldName", vb::Null, vb::Null, Variant(name));
    store::SetProjectValue("FormName", vb::Null, vb::Null, Variant(frm.windowName().toStdString()));
    store::SetProjectValue("Dim1", vb::Null, vb::Null, Variant(row));
    // Dim1 has no Variable row to read its number by: keep the number as well as the text.
    store::SetProjectRValue("Dim1", row);
    help->setHidden("FieldName", qname);
    help->setHidden("SolveForField", qname);
    help->setHidden("FormName", frm.windowName());
    help->setHidden("Dim1", QString::number(row));
    help->setHidden("Column", QString::number(column));
    help->callerScreen = frm.screenName();
    help->cellDim2 = FormDim2Key(frm);
    help->textColumn = false;
    bool computed = false;
    if (Grid* grid = GridOfForm(frm)) {
        const QVariant exempt = grid->property(kExemptColumnProperty);
        help->textColumn = exempt.isValid() && exempt.toInt() == column;
        computed = column >= 0 && column < grid->columnCount() && grid->column(column).locked;
    }
    help->serveComputedColumn(computed);
    help->helpText->setText(Q(helpVar.helpText));
    help->label->setText(Q(helpVar.desc));
    help->helpHead->setText(kHelpHeadPrefix + Q(var.helpHead));
    Form::setTag(help->textBox, qname);
    Form::setTag(help->units, "u" + qname);
    SetScreenUnitsCaption(help->units);
    QString shown = QString::fromStdString(
        FormatText(store::GetProjectValueText(name, Variant(row), help->cellDim2), name));
    const auto n = vb::ParseNumber(shown.toStdString());
    if (shown.isEmpty() || (n && *n == 0)) shown.clear();
    help->textBox->setText(shown);
    help->shownText = shown;
    help->setFieldChanged(false);
}

void ShowFieldHelpGrid(Form& caller, Form& helpWindow, int row, int column) {
    const std::string name = caller.solveForField().toStdString();
    const QString qname = QString::fromStdString(name);
    VariableRow var;
    vb::SkipFailure(kFindVariable, [&] { var = FindVariable(name); });
    vb::SkipFailure(kFillByName, [&] { SetTextByName(helpWindow, "SolveForField", qname); });
    vb::SkipFailure(kFillByName,
                    [&] { SetTextByName(helpWindow, "FormName", caller.windowName()); });
    vb::SkipFailure(kFillByName, [&] { SetTextByName(helpWindow, "Dim1", QString::number(row)); });
    vb::SkipFailure(kFillByName,
                    [&] { SetTextByName(helpWindow, "Column", QString::number(column)); });
    if (!var.found) {
        sys::MsgBox(kMsgVariableNotFound + name);
        return;
    }
    if (!var.helpText.isNull()) {
        SetHelpTexts(helpWindow, var);
        vb::SkipFailure(kFillByName, [&] {
            SetTextByName(helpWindow, "TextBox",
                          QString::fromStdString(FormatNumber(
                              store::GetProjectRValueAt(name, Variant(row), vb::Null), name)));
        });
        return;
    }
    ShowWithoutHelpText(helpWindow, qname);
}

}  // namespace kv::screens
