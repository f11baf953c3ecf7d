#include "screens/solve_for.h"

#include <QLabel>
#include <QPalette>
#include <exception>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "calc/equations.h"
#include "calc/overlay.h"
#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/form.h"
#include "screens/help_state.h"
#include "screens/output_box.h"
#include "screens/results_rule.h"
#include "screens/solve_bindings.h"
#include "screens/solve_messages.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::screens {

namespace {

using vb::Variant;

std::string TextOrEmpty(const Variant& v) {
    return v.isNull() || v.isEmpty() ? std::string() : v.toString();
}

std::string RTrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Unit names that the solved state leaves out.
std::string ShownUnits(const std::string& units) {
    if (units == "No Units" || units == "ESN" || units == "MSN") return std::string();
    if (units.rfind("18 kip", 0) == 0 || units.rfind("80kN", 0) == 0) return std::string();
    return units;
}

// What the status display needs to know of the field at a window position.
struct FieldInfo {
    std::string name;         // the field row's Name (the control's name without a row)
    std::string description;  // Variable.Desc
    std::string units;
    Variant solveFor = vb::Null;
    Variant seq = vb::Null;
};

// A field whose row cannot be read is taken for one that cannot be solved for, and the user is
// told so; its description, pattern and units left out only change captions.
constexpr const char* kReadField = "solve for: read the field";
constexpr const char* kShowStatus = "solve for: show the status";
constexpr const char* kShowSolved = "solve for: show the solved value";

FieldInfo InfoOfControl(QWidget* control) {
    FieldInfo info;
    if (!control) return info;
    info.name = control->objectName().toStdString();
    vb::SkipFailure(kReadField, [&] {
        if (store::FieldRecordset && store::FieldRecordset->FindFirst("Name", Variant(info.name))) {
            info.name = store::FieldRecordset->Field("Name").toString();
            info.solveFor = store::FieldRecordset->Field("SolveFor");
            info.seq = store::FieldRecordset->Field("Seq");
        }
    });
    vb::SkipFailure(kReadField, [&] {
        store::VariableTable->Seek("=", {Variant(info.name)});
        if (store::VariableTable->NoMatch()) return;
        info.description = TextOrEmpty(store::VariableTable->Field("Desc"));
    });
    vb::SkipFailure(kReadField, [&] { info.units = GetVariableUnits(info.name); });
    return info;
}

// The display pattern of the field's value in the units in force; "" when it cannot be read.
std::string PatternOf(const FieldInfo& info, const Variant& value) {
    std::string pattern;
    vb::SkipFailure(kReadField, [&] { pattern = store::DisplayPattern(info.name, value); });
    return pattern;
}

FieldInfo InfoOfField(Form& form) {
    return InfoOfControl(form.control(FormFieldIndex(form)));
}

QLabel* StatusLabel(Form& form, const Variant& label) {
    const bool second = label.toDoubleOr(0) == 2;
    return qobject_cast<QLabel*>(form.controlByName(second ? "SolveFor2" : "SolveFor"));
}

struct BusyGuard {
    BusyGuard() {
        vb::SkipFailure("solve for: busy pointer", [] { sys::busyPointer().SetBusy(true); });
    }
    ~BusyGuard() {
        vb::SkipFailure("solve for: busy pointer", [] { sys::busyPointer().SetBusy(false); });
    }
};

}  // namespace

int16_t SolveForScreen(const QString& screen, int16_t index) {
    const EquationBinding* binding = EquationBindingForIndex(screen, index);
    if (!binding) return 0;
    const auto own = static_cast<int16_t>(index - (binding->firstIndex - 1));
    return std::visit(
        [own](const auto& names) -> int16_t {
            if constexpr (std::is_same_v<std::decay_t<decltype(names)>, calc::FlexibleNames>) {
                return SolveFlexibleEquation(own, names);
            } else {
                return SolveRigidEquation(own, names);
            }
        },
        binding->names);
}

void ShowSolveForStatus(Form& form, int state, const std::string& description, const Variant& value,
                        const std::string& format, const std::string& units, const Variant& label) {
    QLabel* status = StatusLabel(form, label);
    if (!status || status->isHidden()) return;
    if (state < 0 || state > 2) return;
    QString caption;
    QColor back = WindowGrey(), fore(0, 0, 0);
    bool bold = false;
    if (state == 0) {
        caption = kCaptionWaiting;
    } else if (state == 1) {
        caption = kCaptionWarning;
        back = QColor(255, 0, 0);
        fore = QColor(255, 255, 255);
    } else {
        bold = true;
        caption = QString::fromStdString(description + "\r\n" + vb::Format(value, RTrim(format)) +
                                         " " + ShownUnits(units));
    }
    status->setAutoFillBackground(true);
    QPalette pal = status->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, fore);
    status->setPalette(pal);
    QFont font = status->font();
    font.setPointSize(8);
    font.setBold(bold);
    status->setFont(font);
    status->setText(caption);
}

void ShowFormSolveStatus(Form& form) {
    for (int label : {1, 2}) {
        if (const bool* flag = FormBalancedFlag(form.screenName(), label)) {
            vb::SkipFailure(kShowStatus, [&] {
                ShowSolveForStatus(form, *flag ? 0 : 1, "", Variant(""), "", "", Variant(label));
            });
        }
    }
}

void ShowSolvedStatusAgain(Form& form) {
    ShowSolvedResults(form, false);
}

bool ShowSolvedState(Form& form, const std::string& variable, int label) {
    QWidget* control = form.controlByTag(QString::fromStdString(variable));
    if (!control) return false;
    const FieldInfo info = InfoOfControl(control);
    const auto number = DisplayedNumber(store::GetProjectValueText(info.name, vb::Null, vb::Null));
    if (!number) return false;
    ShowSolveForStatus(form, 2, info.description, Variant(*number),
                       PatternOf(info, Variant(*number)), info.units, Variant(label));
    return true;
}

void SolveForSideClick(Form& form, bool& balanced) {
    BusyGuard busy;
    const FieldInfo info = InfoOfField(form);
    // The values the solve loads into the boxes are no entry of the user's: leaving the box the
    // cursor is in stores nothing and warns of nothing.
    struct NoEntry {
        Form& form;
        ~NoEntry() {
            vb::SkipFailure("solve for: clear the changed mark",
                            [&] { form.setFieldChanged(false); });
        }
    } noEntry{form};
    if (info.solveFor.isNull()) {
        vb::SkipFailure("solve for: refuse the field",
                        [&] { sys::MsgBox(kMsgCannotSolve + info.description); });
        return;
    }
    EquationBinding* binding =
        FindEquationBinding(form.screenName(), info.solveFor.toDoubleOr(0) == 2 ? 2 : 1);
    // A thickness limited by an earlier computation is no outcome of this solve.
    calc::TakeThicknessLimit();
    // A solve that stopped part way or results not brought up to date are told, and the screen
    // waits for another solve: never shown balanced.
    const auto unsolved = [&] {
        calc::EquationSolveCompleted = false;
        vb::SkipFailure(kShowStatus, [&] {
            ShowSolveForStatus(form, 1, "", Variant(""), "", "", info.solveFor);
        });
        balanced = false;
        if (binding) SetBalanced(*binding, false);
    };
    // What the solve tells is shown once the status display shows how it ended, so that the
    // screen behind the message never says that an input changed.
    struct TellAtEnd {
        std::vector<std::string> texts;
        ~TellAtEnd() {
            HoldSolveMessages(nullptr);
            for (const std::string& text : texts)
                vb::SkipFailure("solve for: tell the limit", [&] { sys::MsgBox(text); });
        }
    } atEnd;
    HoldSolveMessages(&atEnd.texts);
    int16_t result = -1;
    const std::string solving =
        "Solving for " + (info.description.empty() ? info.name : info.description);
    if (!RunOrTell(solving,
                   [&] { result = SolveForScreen(form.screenName(), vb::CInt(info.seq)); })) {
        unsolved();
        return;
    }
    vb::SkipFailure(kShowSolved, [&] { RefreshScreenFields(form); });
    Variant value = Variant("");
    // The solved value limited to its range: without the range it cannot be checked.
    if (!RunOrTell(solving, [&] {
            Variant high = vb::Null, low = vb::Null;
            GetVariableRange(info.name, high, low);
            const auto number =
                DisplayedNumber(store::GetProjectValueText(info.name, vb::Null, vb::Null));
            if (!number) return;
            const double needed = *number;
            double v = needed;
            value = Variant(v);
            bool clamped = false;
            if (!high.isNull() && v > high.toDouble()) {
                v = high.toDouble();
                clamped = true;
            } else if (!low.isNull() && v < low.toDouble()) {
                v = low.toDouble();
                clamped = true;
            }
            if (clamped) {
                value = Variant(v);
                store::SetProjectValue(info.name, vb::Null, vb::Null, value);
                // The limited value does not balance the equation, and no refresh shows it solved.
                const bool limits = result == 0;
                if (limits) {
                    result = kSolveLimited;
                    calc::EquationSolveCompleted = false;
                }
                // The field shows the limited value, not the solver's.
                RefreshScreenFields(form);
                if (limits) {
                    atEnd.texts.push_back(RangeLimitMessage(
                        info.description, needed, low.toDoubleOr(0), high.toDoubleOr(0), v,
                        RTrim(PatternOf(info, value)), ShownUnits(info.units)));
                }
            }
        })) {
        unsolved();
        return;
    }
    if (result == 0 || result == kSolveLimited) {
        if (!RecalculateOrTell(ShownName(form), [&] { RecalcOutputFields(form, "", 0); })) {
            unsolved();
            return;
        }
    }
    // A computed overlay thickness limited to its range gets the rule of a solved thickness:
    // lowered to its maximum it waits for another solve; raised to its minimum it counts as
    // solved, and the user is told that the minimum was stored.
    if (const auto limit = calc::TakeThicknessLimit(); limit && result == 0) {
        if (limit->raised) {
            vb::SkipFailure("solve for: tell the thickness minimum",
                            [&] { atEnd.texts.push_back(MinimumStoredMessage(limit->name)); });
        } else {
            result = kSolveLimited;
            vb::SkipFailure("solve for: tell the thickness limit", [&] {
                atEnd.texts.push_back(
                    ThicknessLimitMessage(limit->needed, limit->lo, limit->hi, limit->stored));
            });
        }
    }
    if (result == 0) {
        vb::SkipFailure(kShowSolved, [&] {
            ShowSolveForStatus(form, 2, info.description, value, PatternOf(info, value), info.units,
                               info.solveFor);
        });
        balanced = true;
        // The results now follow from the values stored, whichever window shows them next.
        if (binding) {
            vb::SkipFailure("solve for: keep the values solved with",
                            [&] { RememberSolve(*binding, info.name); });
        }
    } else if (result == kSolveLimited) {
        // A limited value was stored: the screen shows it and waits for another solve, and a
        // refresh shows no solved state for it. The display says the result is capped, since no
        // input changed.
        unsolved();
        vb::SkipFailure(kShowStatus, [&] {
            QLabel* status = StatusLabel(form, info.solveFor);
            if (status && !status->isHidden()) status->setText(kCaptionCapped);
        });
    }
}

void SolveForSideClick(Form& form, int label) {
    static bool unbound = true;
    EquationBinding* binding = FindEquationBinding(form.screenName(), label);
    SolveForSideClick(form, binding ? binding->balanced : unbound);
}

void ConfirmUnsolvedClose(QWidget* statusLabel, bool& cancel, bool& balanced) {
    auto* label = qobject_cast<QLabel*>(statusLabel);
    if (label && label->text().left(8) == "WARNING!") {
        // A window loaded unseen for a value handed back stays not balanced without a question
        // about a form the user does not see.
        const Form* form = formOf(label);
        if (form && form->property(kLoadedUnseenProperty).toBool()) {
            balanced = false;
            return;
        }
        const sys::Answer answer =
            sys::MsgBox(kMsgNotBalanced, sys::Buttons::YesNo, sys::Icon::Question, kTitleNotSolved);
        if (answer == sys::Answer::No) cancel = true;
        balanced = false;
        return;
    }
    balanced = true;
}

void RefreshSolveForField(Form& form) {
    ShowSolvedResults(form, true);
}

}  // namespace kv::screens
