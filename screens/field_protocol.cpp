#include "screens/field_protocol.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "calc/codes.h"
#include "calc/dispatch.h"
#include "calc/divisors.h"
#include "common/values.h"
#include "common/window_rows.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/entry_range.h"
#include "screens/form.h"
#include "screens/output_box.h"
#include "screens/results_rule.h"
#include "screens/screen_grid.h"
#include "screens/solve_for.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::screens {

namespace {

using vb::Variant;

constexpr const char* kFieldRowsSql =
    "SELECT Field.*, Variable.Dim1, Variable.Dim2 FROM Field INNER JOIN "
    "Variable ON Field.Name = Variable.Name WHERE Screen = ? ORDER BY Seq, FieldOrder";
constexpr const char* kOutputRowsSql =
    "SELECT Field.*, Variable.Dim1, Variable.Dim2 FROM Field INNER JOIN "
    "Variable ON Field.Name = Variable.Name WHERE Screen = ? AND Field.Type = 'O' "
    "ORDER BY FieldOrder";
constexpr const char* kRecalcRowsSql =
    "SELECT * FROM Field WHERE Screen = ? AND Type = 'O' ORDER BY FieldOrder";

bool IsTextBox(const QWidget* control) {
    auto* edit = qobject_cast<const QLineEdit*>(control);
    return edit && !edit->property("kvHiddenState").toBool();
}

QString ControlText(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    return QString();
}

void SetControlText(QWidget* control, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
        } else {
            combo->setCurrentIndex(combo->findText(text));
        }
    }
}

std::string Tag(const QWidget* control) {
    return Form::tagOf(control).toStdString();
}

// Positions FieldRecordset on the control's field row; false when the screen has none.
bool PositionField(const QWidget* control) {
    if (!store::FieldRecordset) return false;
    return store::FieldRecordset->FindFirst("Name", Variant(Tag(control)));
}

std::string FieldRowName() {
    return store::FieldRecordset->Field("Name").toString();
}

// A text of a hidden index box as a row key: Null when empty, a number when it reads as one.
Variant IndexKey(const QString& text) {
    if (text.isEmpty()) return vb::Null;
    if (auto n = vb::ParseNumber(text.toStdString())) {
        if (*n == std::floor(*n) && std::fabs(*n) < 1e15)
            return Variant(static_cast<long long>(*n));
        return Variant(*n);
    }
    return Variant(text.toStdString());
}

// Fields the subsystems registered: text fields, thicknesses without the thickness note and
// fields of codes with the values they take.
struct FieldHooks {
    std::set<std::string> freeText;
    std::set<std::string> noThicknessNote;
    std::map<std::string, std::vector<double>> onlyValues;
};

FieldHooks& Hooks() {
    static FieldHooks hooks;
    return hooks;
}

bool IsFreeText(const std::string& tag) {
    return Hooks().freeText.contains(tag);
}

std::string BoundText(const Variant& bound) {
    if (bound.isNull() || bound.isEmpty()) return std::string();
    return vb::CStr(bound);
}

// Empties a refused entry in the store: the array row of the screen's Dim2 on screens that
// have one, else the scalar row.
void ClearStoredEntry(Form& form, const std::string& name) {
    const Variant dim2 = FormDim2Key(form);
    if (dim2.isNull()) {
        store::SetProjectRawValue(name, vb::Null);
    } else {
        store::SetProjectValue(name, Variant(1), dim2, vb::Null);
    }
}

void GiveFocusBack(Form& form, QWidget* control) {
    form.queueFocus(control);
}

// Shows in a field without its row what the project holds under the field's name, as the rows
// would show it, so that an entry that was not stored is not shown as entered.
void ShowStoredValue(Form& form, QWidget* control, const std::string& name) {
    vb::SkipFailure("show a stored value", [&] {
        const QString dim2 = GetFormDim2(form);
        const std::string text = dim2.isEmpty()
                                     ? store::GetProjectValueText(name, vb::Null, vb::Null)
                                     : store::GetProjectValueText(name, Variant(1), IndexKey(dim2));
        SetControlText(control, QString::fromStdString(text));
    });
}

// Opens the field rows and the output rows of the form's screen.
void OpenScreenFieldRows(const Form& form) {
    const Variant screen(form.screenName().toStdString());
    store::FieldRecordset =
        store::ProgramDatabase->OpenRecordset(kFieldRowsSql, db::RecordsetType::Snapshot, {screen});
    OutputFieldRecordset = store::ProgramDatabase->OpenRecordset(
        kOutputRowsSql, db::RecordsetType::Snapshot, {screen});
}

}  // namespace

void RegisterFreeTextField(const std::string& name) {
    Hooks().freeText.insert(name);
}

bool IsFreeTextField(const std::string& name) {
    return IsFreeText(name);
}

void ExemptFromThicknessNote(const std::string& name) {
    Hooks().noThicknessNote.insert(name);
}

void AcceptOnlyValues(const std::string& name, std::vector<double> values) {
    Hooks().onlyValues[name] = std::move(values);
}

std::string RefusalOfCode(const std::string& name, double value) {
    const auto it = Hooks().onlyValues.find(name);
    const std::vector<double>* codes =
        it != Hooks().onlyValues.end() ? &it->second : calc::CodesOf(name);
    if (!codes || std::find(codes->begin(), codes->end(), value) != codes->end())
        return std::string();
    return kMsgOnlyValues + calc::CodeListText(*codes);
}

std::string RangeRefusal(const std::string& name, double value, const Variant& low,
                         const Variant& high) {
    const bool hasLow = !low.isNull() && !low.isEmpty();
    const bool hasHigh = !high.isNull() && !high.isEmpty();
    // Variable names compare without case, as the program database compares them.
    const auto sameName = [&](std::string_view d) {
        return d.size() == name.size() &&
               std::equal(d.begin(), d.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    const bool divisor =
        std::any_of(calc::kDivisorInputs.begin(), calc::kDivisorInputs.end(), sameName);
    const bool below = hasLow && (divisor ? value <= low.toDoubleOr(0) : value < low.toDoubleOr(0));
    const bool above = hasHigh && value > high.toDoubleOr(0);
    if (!below && !above) return std::string();
    if (divisor && hasLow) {
        const std::string above = kMsgOutOfRangeAbove + BoundText(low);
        return hasHigh ? above + " and at most " + BoundText(high) : above;
    }
    return kMsgOutOfRange + BoundText(low) + " and " + BoundText(high);
}

std::optional<double> DisplayedNumber(const std::string& text) {
    if (vb::Trim(text).empty()) return 0.0;
    return vb::ParseNumber(text);
}

QString GetFormDim1(const Form& form) {
    QLineEdit* e = form.hiddenText("Dim1");
    return e ? e->text() : QString();
}

QString GetFormDim2(const Form& form) {
    QLineEdit* e = form.hiddenText("Dim2");
    return e ? e->text() : QString();
}

Variant FormDim2Key(const Form& form) {
    return IndexKey(GetFormDim2(form));
}

void GetFieldValueByTag(QWidget* control) {
    GetFieldValueByTag2(control, vb::Null, vb::Null);
}

void GetFieldValueByTag2(QWidget* control, const Variant& dim1, const Variant& dim2) {
    if (!PositionField(control)) return;
    const std::string text = store::GetProjectValueText(FieldRowName(), dim1, dim2);
    SetControlText(control, QString::fromStdString(text));
}

void GetHelpFieldValue(QWidget* control, const Variant& dim1, const Variant& dim2) {
    const QString tag = Form::tagOf(control);
    if (tag == "FormName" || tag == "FieldName" || tag == "Dim1") {
        GetFieldValueByTag2(control, vb::Null, vb::Null);
    } else {
        GetFieldValueByTag2(control, dim1, dim2);
    }
}

void StoreFieldValueByTag(QWidget* control) {
    StoreFieldValueByTag2(control, vb::Null, vb::Null);
}

void StoreFieldValueByTag2(QWidget* control, const Variant& dim1, const Variant& dim2) {
    if (!PositionField(control)) return;
    store::BeginEntry();
    const std::string name = FieldRowName();
    const QString text = ControlText(control);
    store::SetProjectValue(name, dim1, dim2, Variant(text.toStdString()));
    const QVariant english = control->property(kHandedBackEnglishProperty);
    if (english.isValid() && !text.isEmpty() &&
        control->property(kHandedBackTextProperty).toString() == text)
        store::SetProjectStoredValue(name, dim1, dim2,
                                     {Variant(english.toDouble()), Variant(text.toStdString())});
}

void InitScreenForm(Form& form) {
    const std::string screen = form.screenName().toStdString();
    auto rs = store::ProgramDatabase->OpenRecordset("SELECT Name FROM Screen WHERE Name = ?",
                                                    db::RecordsetType::Snapshot, {Variant(screen)});
    const bool found = !rs->Eof();
    rs->Close();
    if (!found) {
        sys::MsgBox("Screen " + screen + " not found");
        return;
    }
    store::SetProjectRValue("FieldChanged", 0);
    ShowSolveForStatus(form, 0, "", Variant(""), "", "", Variant(1));
    ShowSolveForStatus(form, 0, "", Variant(""), "", "", Variant(2));
}

void MarkOutputFields(Form& form) {
    // A screen without output rows has nothing to mark (and no first row to move to).
    if (!OutputFieldRecordset || (OutputFieldRecordset->Bof() && OutputFieldRecordset->Eof())) {
        return;
    }
    for (OutputFieldRecordset->MoveFirst(); !OutputFieldRecordset->Eof();
         OutputFieldRecordset->MoveNext()) {
        const Variant cls = OutputFieldRecordset->Field("Class");
        if (!cls.isNull() && (cls.toString() == "C" || cls.toString() == "G")) continue;
        auto* edit = qobject_cast<QLineEdit*>(form.controlByTag(
            QString::fromStdString(OutputFieldRecordset->Field("Name").toString())));
        if (!edit || edit->property("kvOutputField").toBool()) continue;
        edit->setProperty("kvOutputField", true);
        // An output that the user may also type over (e.g. a computed rate) stays editable.
        if (!edit->property("kvTypeableOutput").toBool()) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::ClickFocus);
        }
        PaintWindowGrey(edit, QPalette::Base);
    }
}

void LoadScreenFields(Form& form) {
    CurrentForm = &form;
    InstallScreenContext();
    OpenScreenFieldRows(form);
    vb::SkipFailure("mark output fields", [&] { MarkOutputFields(form); });
    RefreshScreenFields(form);
    if (store::GetProjectRValue("FieldChanged") == -1) {
        ShowSolveForStatus(form, 1, "", Variant(""), "", "", Variant(1));
    }
    ShowFormSolveStatus(form);
    ApplyResultsRule(form);
}

void WithScreenFieldRows(Form& form, const std::function<void()>& step) {
    auto fields = std::move(store::FieldRecordset);
    auto outputs = std::move(OutputFieldRecordset);
    struct Restore {
        std::unique_ptr<db::Recordset>& fields;
        std::unique_ptr<db::Recordset>& outputs;
        ~Restore() {
            store::FieldRecordset = std::move(fields);
            OutputFieldRecordset = std::move(outputs);
        }
    } restore{fields, outputs};
    OpenScreenFieldRows(form);
    step();
}

void RefreshScreenFields(Form& form) {
    bool hasSolveFor = false;
    const QString dim2 = GetFormDim2(form);
    const QString dim1 = GetFormDim1(form);
    for (int i = 0; i < form.controlCount(); ++i) {
        QWidget* control = form.control(i);
        if (!control) continue;
        const QString tag = Form::tagOf(control);
        vb::SkipFailure("show a field", [&] {
            if (IsTextBox(control)) {
                if (tag.isEmpty()) return;
                if (dim2.isEmpty()) {
                    if (dim1.isEmpty()) {
                        GetFieldValueByTag(control);
                    } else {
                        GetHelpFieldValue(control, IndexKey(dim1), vb::Null);
                    }
                } else {
                    GetFieldValueByTag2(control, Variant(1), IndexKey(dim2));
                }
            } else if (auto* label = qobject_cast<QLabel*>(control)) {
                if (tag == "SolveFor") {
                    hasSolveFor = true;
                } else if (tag.startsWith('u')) {
                    // A caption laid out empty gets no units; one laid out with a text follows
                    // the units also where one system shows none (a structural number's).
                    if (!label->text().isEmpty() || label->property(kUnitsCaptionProperty).toBool())
                        SetScreenUnitsCaption(label);
                }
            } else if (ScreenGrid* grid = asScreenGrid(control)) {
                grid->Refresh();
            }
        });
    }
    if (hasSolveFor) vb::SkipFailure("show the solve field", [&] { RefreshSolveForField(form); });
}

void RecalcOutputFields(Form& form, const std::string& skipName, int16_t row) {
    const std::string screen = form.screenName().toStdString();
    OutputFieldRecordset = store::ProgramDatabase->OpenRecordset(
        kRecalcRowsSql, db::RecordsetType::Snapshot, {Variant(screen)});
    if (OutputFieldRecordset->Eof()) return;
    struct Output {
        std::string name;
        std::string cls;
        Variant equation;
    };
    std::vector<Output> outputs;
    for (; !OutputFieldRecordset->Eof(); OutputFieldRecordset->MoveNext()) {
        const Variant cls = OutputFieldRecordset->Field("Class");
        outputs.push_back({OutputFieldRecordset->Field("Name").toString(),
                           cls.isNull() ? std::string() : cls.toString(),
                           OutputFieldRecordset->Field("Equation")});
    }
    OutputFieldRecordset->MoveFirst();
    for (const Output& out : outputs) {
        if (out.cls == "C") {
            QLineEdit* dim2Box = form.hiddenText("Dim2");
            if (!dim2Box) throw vb::VbError(438, "Object doesn't support this property or method");
            const QString dim2 = dim2Box->text();
            std::vector<Variant> params = {Variant(out.name), Variant(static_cast<int>(row))};
            std::string sql = "SELECT Dim1 FROM Project WHERE Name = ? AND Dim1 = ?";
            if (!dim2.isEmpty()) {
                sql += " AND Dim2 = ?";
                const Variant dim2Text(dim2.toStdString());
                const int32_t dim2Number = vb::CLng(dim2Text);
                params.emplace_back(static_cast<int>(dim2Number));
            }
            sql += " ORDER BY Dim1";
            std::vector<Variant> dims;
            {
                auto rs =
                    store::ProjectDatabase->OpenRecordset(sql, db::RecordsetType::Snapshot, params);
                for (; !rs->Eof(); rs->MoveNext()) dims.push_back(rs->Field("Dim1"));
            }
            const std::string key = out.equation.isNull() ? std::string() : out.equation.toString();
            calc::CalcRowVariables(out.name, dims, common::EmptyToNull(dim2.toStdString()), key);
        } else if (out.cls == "G") {
            continue;
        } else if (out.name != skipName) {
            calc::CalcVariable(out.name, out.equation);
        }
    }
    RefreshScreenFields(form);
}

void OnFieldChange(Form& form, QWidget* control) {
    vb::SkipFailure("mark the field changed", [&] {
        form.setFieldChanged(true);
        form.setSolveForField(Form::tagOf(control));
    });
}

void OnFieldGotFocus(Form& form, QWidget* control) {
    vb::SkipFailure("make the field current", [&] {
        form.setFieldChanged(false);
        form.setSolveForField(Form::tagOf(control));
    });
}

namespace {

// Hands an entry that was not taken back to the user: the box as given, focus back in it. In a
// help or calculator the box shows its accepted (stored) value again and the window is held
// there, so that closing it, its commands and its helps change nothing.
void RefuseEntry(Form& form, QWidget* control, const QString& shown) {
    vb::SkipFailure("hand a refused entry back", [&] {
        if (form.isHelpWindow()) {
            ShowStoredValue(form, control, Tag(control));
            form.setFieldChanged(false);
            form.holdRefusedEntry(control);
            return;
        }
        SetControlText(control, shown);
        form.setFieldChanged(false);
        GiveFocusBack(form, control);
    });
}

// Shows what is stored after an entry that could not be stored (the user was told why); in a
// help the entry counts as refused, so that the window is held with the cursor in the box.
void KeepStoredValue(Form& form, QWidget* control) {
    RefreshScreenFields(form);
    if (form.isHelpWindow()) form.holdRefusedEntry(control);
}

// True when the box shows the stored text of a text variable cut to the box's length, as it was
// shown: nothing was typed over it, so that storing the box would cut the text.
bool ShowsStoredTextCut(Form& form, QWidget* control, const std::string& name) {
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box || box->text().size() < box->maxLength()) return false;
    const Variant dim2 = FormDim2Key(form);
    const QString stored = QString::fromStdString(
        store::GetProjectValueText(name, dim2.isNull() ? vb::Null : Variant(1), dim2));
    return stored.size() > box->maxLength() && stored.left(box->maxLength()) == box->text();
}

// True when both stored numbers were read and are the same, bit for bit (both empty included).
bool SameStoredNumber(const std::optional<Variant>& before, const std::optional<Variant>& after) {
    if (!before || !after) return false;
    if (before->isNull() || after->isNull()) return before->isNull() && after->isNull();
    if (!before->isNumber() || !after->isNumber()) return false;
    const double a = before->toDouble();
    const double b = after->toDouble();
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The screen follows a changed input: outputs left as they were would be stale, and a solved
// equation the field belongs to (its row's SolveFor 1 or 2) waits for a solve again. The message
// names the window by its caption, as the user knows it.
void FollowChangedInput(Form& form, const std::string& tag, const Variant& solveFor,
                        bool warn = true) {
    RecalculateOrTell(ShownName(form), [&] { RecalcOutputFields(form, tag, 0); });
    const double label = solveFor.toDoubleOr(0);
    if (label < 1 || !warn) return;
    const int which = label == 2 ? 2 : 1;
    vb::SkipFailure("show the solve status",
                    [&] { ShowSolveForStatus(form, 1, "", Variant(""), "", "", Variant(which)); });
    // The change waits for a solve whatever windows are switched meanwhile.
    vb::SkipFailure("keep the change waiting for its solve",
                    [&] { SetFormBalanced(form.screenName(), which, false); });
}

}  // namespace

void OnFieldLostFocus(Form& form, QWidget* control) {
    if (!control) return;
    const std::string tag = Tag(control);
    const QString text = ControlText(control);
    const bool isCombo = qobject_cast<QComboBox*>(control) != nullptr;

    // Numeric check (also for an unchanged text).
    if (!text.isEmpty() && !isCombo && !IsFreeText(tag) &&
        !vb::ParseNumber(text.toStdString()).has_value()) {
        vb::SkipFailure("refuse a non-number", [&] {
            sys::MsgBox(kMsgNotNumeric, sys::Buttons::OK, sys::Icon::None, kTitleNotNumeric);
        });
        RefuseEntry(form, control, QString());
        // A help keeps what was stored: its box shows it again.
        if (form.isHelpWindow()) return;
        // What was stored is emptied too, so that the box and the project agree; a value that
        // goes is a changed input like any other.
        bool emptied = false;
        Variant solveFor = vb::Null;
        StoreOrTell(tag, [&] {
            if (!PositionField(control)) return;
            solveFor = store::FieldRecordset->Field("SolveFor");
            const std::string name = FieldRowName();
            const Variant dim2 = FormDim2Key(form);
            const Variant dim1 = dim2.isNull() ? vb::Null : Variant(1);
            emptied = !store::GetProjectValueText(name, dim1, dim2).empty();
            ClearStoredEntry(form, name);
        });
        if (emptied) FollowChangedInput(form, tag, solveFor);
        return;
    }
    // Commit a changed field; an unchanged one only becomes the solve field.
    if (form.fieldChanged()) {
        // Clear the changed mark.
        vb::SkipFailure("clear the changed mark", [&] { form.setFieldChanged(false); });
        store::ProjectChanged = true;
        // Find the field's row: without it the entry is no field of the screen's rows, unless
        // the program's catalog has it, when the program database has lost the row and the
        // entry cannot be stored.
        bool hasRow = false;
        Variant solveFor = vb::Null;
        std::string name;
        if (!StoreOrTell(tag, [&] {
                hasRow = PositionField(control);
                if (hasRow) {
                    solveFor = store::FieldRecordset->Field("SolveFor");
                    name = FieldRowName();
                } else if (common::IsWindowField(form.screenName().toStdString(), tag)) {
                    throw vb::VbError(vb::err::ItemNotFound, kMsgNoFieldRow);
                }
            })) {
            KeepStoredValue(form, control);
            if (!hasRow) ShowStoredValue(form, control, tag);
            return;
        }
        // A text variable's entry is stored as typed: nothing reads a number from it, so that
        // "1E400" is a name like any other; a long text shown cut and left as shown stays whole.
        const bool typedText = hasRow && store::IsTextVariable(name);
        if (hasRow && !(typedText && ShowsStoredTextCut(form, control, name))) {
            // Range check: without the range the entry cannot be checked, so it is not stored
            // and the user is told; the box shows what is stored.
            Variant high = vb::Null, low = vb::Null;
            std::optional<double> value;
            // A hand-back's stored number before anything of the entry is stored or emptied, so
            // that the very number handed back again changes nothing.
            std::optional<Variant> before;
            if (control->property(kHandBackEntryProperty).toBool()) {
                StoreOrTell(name, [&] {
                    const Variant dim2 = FormDim2Key(form);
                    before = store::GetProjectRawRValueAt(
                        name, dim2.isNull() ? vb::Null : Variant(1), dim2);
                });
            }
            if (!text.isEmpty() && !typedText) {
                if (!StoreOrTell(name, [&] {
                        GetVariableRange(name, high, low);
                        value = common::ValNoCommas(text.toStdString());
                    })) {
                    KeepStoredValue(form, control);
                    return;
                }
                // The codes come before the range, so that a value beyond them is told the
                // values it may take rather than a range that holds values no code.
                if (const std::string refusal = value ? RefusalOfCode(tag, *value) : std::string();
                    !refusal.empty()) {
                    vb::SkipFailure("refuse a value that is no code",
                                    [&] { sys::MsgBox(refusal); });
                    RefuseEntry(form, control, QString());
                    return;
                }
                if (const std::string refusal =
                        value ? RangeRefusal(name, *value, low, high) : std::string();
                    !refusal.empty()) {
                    vb::SkipFailure("refuse an entry out of range", [&] { sys::MsgBox(refusal); });
                    RefuseEntry(form, control, QString());
                    return;
                }
            } else if (text.isEmpty() &&
                       !StoreOrTell(name, [&] { ClearStoredEntry(form, name); })) {
                KeepStoredValue(form, control);
                return;
            }
            // Thickness note.
            if (value && !low.isNull() && !high.isNull() && low.toDoubleOr(-1) == 0 &&
                high.toDoubleOr(-1) == 20 && *value < 4 &&
                !Hooks().noThicknessNote.contains(control->objectName().toStdString())) {
                vb::SkipFailure("note a thin slab", [&] {
                    sys::MsgBox(kMsgThicknessNote, sys::Buttons::OK, sys::Icon::None,
                                kTitleThicknessNote);
                });
            }
            // Store the entry: the Dim2 row on grid screens, else the scalar row. An entry the
            // store could not keep (it told why) leaves the box showing what is stored.
            const uint64_t failedBefore = store::FailedWriteCount();
            std::optional<Variant> after;
            const bool stored = StoreOrTell(name, [&] {
                const Variant dim2 = FormDim2Key(form);
                const Variant dim1 = dim2.isNull() ? vb::Null : Variant(1);
                if (dim2.isNull()) {
                    StoreFieldValueByTag(control);
                } else {
                    StoreFieldValueByTag2(control, Variant(1), dim2);
                }
                if (before) after = store::GetProjectRawRValueAt(name, dim1, dim2);
            });
            if (!stored || store::FailedWriteCount() != failedBefore) {
                KeepStoredValue(form, control);
                return;
            }
            FollowChangedInput(form, tag, solveFor, !SameStoredNumber(before, after));
        }
    }
    // The field becomes the one Solve For works on.
    vb::SkipFailure("make the field the solve field",
                    [&] { form.setSolveForField(QString::fromStdString(tag)); });
}

void SetUnitsCaption(QLabel* label) {
    if (!label) return;
    vb::SkipFailure("show a unit caption", [&] {
        const QString tag = Form::tagOf(label);
        label->setText(QString::fromStdString(GetVariableUnits(tag.mid(1).toStdString())));
    });
}

bool IsBlankUnitName(const QString& units) {
    static const QStringList kBlank = {"No Units", "18 kip ESAL's", "80kN ESAL's", "ESN", "MSN"};
    return kBlank.contains(units);
}

void SetScreenUnitsCaption(QLabel* label) {
    if (!label) return;
    label->setProperty(kUnitsCaptionProperty, true);
    SetUnitsCaption(label);
    // Blank from the first showing on, so that a solve or a refresh never changes it.
    if (IsBlankUnitName(label->text())) label->clear();
    if (auto* name = qobject_cast<QWidget*>(label->property(kUnitsNameProperty).value<QObject*>()))
        name->setVisible(!label->text().isEmpty());
}

void FindControlIndex(const QString& controlName, Form& form) {
    const int index = form.controlIndex(controlName);
    if (index < 0) return;
    CurrentFieldIndex = static_cast<int16_t>(index);
    SetFormFieldIndex(form, index);
}

void FindControlIndex2(const QString& controlName, Form& form) {
    const int index = form.controlIndex(controlName);
    if (index < 0) return;
    CurrentHelpFieldIndex = static_cast<int16_t>(index);
    SetFormHelpFieldIndex(form, index);
}

void HandleHelpKey(int keyCode, Form& form) {
    if (keyCode != kKeyF1) return;
    QWidget* help = form.controlByName("SSHelp");
    if (!help) throw vb::VbError(730, "Control 'SSHelp' not found");
    help->setFocus(Qt::OtherFocusReason);
    form.sendEnter();
}

void EnterKeyToTab(Form& form, int& keyAscii) {
    if (keyAscii != kKeyEnter) return;
    keyAscii = 0;
    form.sendTab();
}

void HandleEnterKey(int keyCode, QWidget* control) {
    if (keyCode != kKeyEnter) return;
    Form* form = formOf(control);
    if (!form) return;
    control->setFocus(Qt::OtherFocusReason);
    form->sendEnter();
    form->sendBackTab();
}

void UnloadForm(Form& form) {
    form.unloadForm();
}

}  // namespace kv::screens
