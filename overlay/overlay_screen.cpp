#include "overlay/overlay_screen.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "calc/dispatch.h"
#include "calc/distress.h"
#include "calc/entry_rules.h"
#include "overlay/overlay_rules.h"
#include "overlay/overlay_texts.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/field_protocol.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/output_box.h"
#include "screens/results_rule.h"
#include "screens/solve_bindings.h"
#include "screens/solve_for.h"
#include "screens/told_failures.h"
#include "screens/value_lists.h"
#include "screens/window_registry.h"
#include "store/project_store.h"

namespace kv::overlay {

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

QGridLayout* RowGrid(QGroupBox* frame) {
    auto* rows = new QGridLayout(frame);
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(4);
    rows->setColumnStretch(0, 1);
    rows->setColumnMinimumWidth(1, 90);
    rows->setColumnMinimumWidth(2, 50);
    return rows;
}

// The optional number of a bound (Null: no bound).
std::optional<double> Bound(const vb::Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return v.toDoubleOr(0);
}

std::string BoundText(const vb::Variant& v) {
    return v.isNull() || v.isEmpty() ? std::string() : vb::CStr(v);
}

}  // namespace

OverlayScreen::OverlayScreen(OverlayDescriptor descriptor)
    : ScreenForm(S(descriptor.name)), d_(std::move(descriptor)) {
    setWindowTitle(S(d_.caption));
    screens::PaintWindowGrey(this, QPalette::Window);
    setSolvable(true);
    setFormSizeTwips(d_.widthTwips, d_.heightTwips);
    // Room for the longest unit name a box shows, the ESAL units of either system.
    setRowLook({.boxWidth = 90,
                .unitsWidth = 50,
                .unitsRoomFor = {QStringLiteral("18 kip ESAL's"), QStringLiteral("80kN ESAL's")}});
    setFirstField(S(d_.firstField));
    for (const auto& [from, to] : d_.enterTargets) addGroup(S(to), S(from));
    buildControls();
}

void OverlayScreen::buildControls() {
    std::vector<QGroupBox*> frames;
    for (const BoxFrame& f : d_.frames) {
        auto* frame = new QGroupBox(S(f.title), this);
        QGridLayout* rows = RowGrid(frame);
        std::map<std::string, QGridLayout*> inner;
        for (const screens::BoxRow& r : f.rows) {
            QGridLayout* grid = rows;
            if (r.innerFrame) {
                auto it = inner.find(r.innerFrame);
                if (it == inner.end()) {
                    auto* box = new QGroupBox(S(r.innerFrame), frame);
                    rows->addWidget(box, rows->rowCount(), 0, 1, 3);
                    it = inner.emplace(r.innerFrame, RowGrid(box)).first;
                }
                grid = it->second;
            }
            addBoxRow(grid, r);
        }
        frames.push_back(frame);
    }

    QGroupBox* status = addStatusFrame(QStringLiteral("SolveFor"));

    QPushButton* solve = addCommand(S(d_.solveButton), S(d_.solveCaption), [this] { solveFor(); });
    QPushButton* cross =
        addCommand(S(d_.crossButton), S(d_.crossCaption), [this] { crossSection(); });
    addLauncher(cross);
    QPushButton* ok = addCommand(S(d_.closeButton), S(kOkButton), [this] { unloadForm(); });
    QPushButton* help = addFieldHelpButton();

    QWidget* previous = nullptr;
    for (const QString& name : d_.tabOrder) {
        QWidget* w = controlByName(name);
        if (!w) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }

    // The future-traffic frame with the Solve For controls under it on the left; the other
    // frames and the buttons on the right.
    auto* solveRow = new QHBoxLayout;
    solveRow->addWidget(status, 1);
    solveRow->addWidget(solve, 0, Qt::AlignVCenter);
    auto* left = new QVBoxLayout;
    left->addWidget(frames.front());
    left->addLayout(solveRow);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    for (size_t i = 1; i < frames.size(); ++i) right->addWidget(frames[i]);
    if (frames.size() > 1) {
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        for (QPushButton* b : {cross, ok, help}) buttons->addWidget(b);
        right->addStretch(1);
        right->addLayout(buttons);
    } else {
        for (QPushButton* b : {cross, ok, help}) right->addWidget(b);
        right->addStretch(1);
    }
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, frames.size() > 1 ? 1 : 0);
}

QString OverlayScreen::statusCaption() const {
    auto* label = qobject_cast<QLabel*>(controlByName(QStringLiteral("SolveFor")));
    return label ? label->text() : QString();
}

bool OverlayScreen::statusShowsWarning() const {
    return statusCaption().left(8) == QLatin1String("WARNING!");
}

void OverlayScreen::formLoad() {
    handedOver_ = false;
    ScreenForm::formLoad();
    sizeToContents();
}

void OverlayScreen::copyExistingDepth() {
    if (!d_.copiesExistingDepth) return;
    // The fractured slab takes the existing slab thickness as stored, never its rounded
    // display, so that a unit switch changes nothing the results were solved with.
    screens::StoreOrTell("CSPCLT", [&] {
        store::SetProjectRawValue("CSPCLT",
                                  store::GetProjectRawRValueAt("EXISTDEPTH", vb::Null, vb::Null));
    });
}

void OverlayScreen::followChangedValues() {
    bool changed = false;
    // A value changed on another screen or calculator changes the effective values and the
    // overlay like a typed input (the engine's results rule has shown the warning for it).
    if (recalculate([&] { changed = screens::SeeScreenValues(*this); }, false) && changed)
        recalculate([&] { screens::RecalcOutputFields(*this, "", 0); });
    // The stored result of a recalculation that failed, shown or taken as seen before, is no
    // result of the values now: it stays off the screen until a recalculation succeeds.
    if (resultNotRecalculated_) {
        if (QLineEdit* b = box(S(d_.result))) b->clear();
    }
}

void OverlayScreen::formActivate() {
    // A box the recalculation changes recalculates the result as well: one failure, one message.
    screens::OneRecalculationTell once;
    copyExistingDepth();
    vb::SkipFailure("overlay screen: show the values", [&] { screens::LoadScreenFields(*this); });
    const int own = screens::FormFieldIndex(*this);
    if (own >= 0) {
        screens::CurrentFieldIndex = static_cast<int16_t>(own);
        vb::SkipFailure("overlay screen: focus", [&] { setFocusToIndex(own); });
    }
    followChangedValues();
    // The loaded and recalculated boxes are no entry of the user's: nothing waits to be
    // committed, and Solve For still works on the field the cursor is in.
    vb::SkipFailure("overlay screen: take the recalculated boxes as no entry",
                    [&] { setFieldChanged(false); });
    if (QWidget* current = control(screens::FormFieldIndex(*this)))
        setSolveForField(current->objectName());
    if (handedOver_) {
        handedOver_ = false;
        if (screens::InputChangedWarning) {
            showWarning();
            if (d_.consumesCarriedWarning) {
                screens::InputChangedWarning = false;
                screens::InputChangedWarning2 = false;
            }
        }
    }
}

void OverlayScreen::showStoredValues() {
    screens::OneRecalculationTell once;
    const screens::KeptEntries kept(*this);
    // The fractured slab is taken from the existing slab at activation only: a window in sight
    // shows what is stored and stores nothing.
    ScreenForm::showStoredValues();
    followChangedValues();
}

void OverlayScreen::formUnload(bool& cancel) {
    ScreenForm::formUnload(cancel);
    if (!cancel && d_.clearsDistressOnClose) {
        vb::SkipFailure("overlay screen: empty the joint and crack counts",
                        [] { calc::ClearDistressValues(); });
    }
}

void OverlayScreen::controlChanged(QWidget* control) {
    ScreenForm::controlChanged(control);
    if (d_.recalcOnChange.contains(control->objectName()))
        recalculate([&] { recalcResult(false); });
}

void OverlayScreen::controlGotFocus(QWidget* control) {
    if (!isFieldControl(control)) return;
    if (!d_.passive.contains(control->objectName()))
        screens::FindControlIndex(control->objectName(), *this);
    screens::OnFieldGotFocus(*this, control);
}

void OverlayScreen::controlLostFocus(QWidget* control) {
    if (!isFieldControl(control)) return;
    // The field protocol recalculates the outputs, then the screen its result: one failure is
    // told once.
    screens::OneRecalculationTell once;
    // The result follows a box it is recomputed from as the box is left, and the outputs follow
    // any box: results solved before the entry hold with it, unless the box is a value of the
    // equation solved or the entry itself shows the warning. Otherwise the next activation would
    // take the entry for a change and warn, although nothing changed since.
    const bool follows = d_.recalcAfterLeaving.contains(control->objectName());
    screens::EquationBinding* binding = nullptr;
    std::string solved;
    vb::SkipFailure("overlay screen: the variable solved for", [&] {
        binding = screens::FindEquationBinding(screenName(), 1);
        if (!binding) return;
        const std::string name = control->objectName().toUpper().toStdString();
        for (const std::string& v : screens::EquationVariables(*binding)) {
            if (QString::fromStdString(v).toUpper().toStdString() == name) return;
        }
        solved = screens::SolvedVariable(*binding);
    });
    screens::OnFieldLostFocus(*this, control);
    const bool recalculated =
        follows ? recalculate([&] { recalcResult(true); })
                : solved.empty() || recalculate([&] { screens::RecalcOutputFields(*this, "", 0); });
    if (recalculated && !solved.empty() && !statusShowsWarning()) {
        vb::SkipFailure("overlay screen: keep the results solved",
                        [&] { screens::RememberSolve(*binding, solved); });
    }
    // An entry made here is known to the screen; the field protocol warns where it must. Were it
    // not, the next activation would take it for a change made elsewhere and warn as well.
    vb::SkipFailure("overlay screen: remember the inputs",
                    [&] { screens::KnowScreenValues(*this); });
}

void OverlayScreen::recalcResult(bool show) {
    calc::CalcVariable(d_.result, vb::Variant(d_.resultKey));
    if (!show) return;
    if (QLineEdit* b = box(S(d_.result))) {
        b->setText(
            QString::fromStdString(store::GetProjectValueText(d_.result, vb::Null, vb::Null)));
    }
}

bool OverlayScreen::recalculate(const std::function<void()>& step, bool recomputesResult) {
    if (screens::RecalculateOrTell(d_.caption, step)) {
        if (recomputesResult) resultNotRecalculated_ = false;
        return true;
    }
    resultNotRecalculated_ = true;
    // No result from the old values stays on screen as solved.
    if (QLineEdit* b = box(S(d_.result))) b->clear();
    showWarning();
    return false;
}

void OverlayScreen::showWarning() {
    vb::SkipFailure("overlay screen: show the warning", [&] {
        screens::ShowSolveForStatus(*this, 1, "", vb::Variant(""), "", "", vb::Variant(1));
        screens::SetFormBalanced(screenName(), 1, false);
    });
}

void OverlayScreen::solveFor() {
    screens::OneRecalculationTell once;
    bool inOrder = false;
    vb::SkipFailure("overlay screen: check the serviceabilities", [&] {
        QLineEdit* po = box(S(d_.po));
        QLineEdit* pt = box(S(d_.pt));
        inOrder = po && pt &&
                  calc::ServiceabilityInOrder(po->text().toStdString(), pt->text().toStdString());
    });
    bool upToDate = true;
    if (!inOrder) {
        vb::SkipFailure("overlay screen: serviceability message", [] {
            sys::MsgBox(kMsgServiceability, sys::Buttons::OK, sys::Icon::None,
                        kTitleServiceability);
        });
    } else {
        upToDate = recalculate([&] { screens::SolveForSideClick(*this, 1); });
        if (d_.consumesCarriedWarning) screens::InputChangedWarning = false;
    }
    if (upToDate && *d_.resultKey) recalculate([&] { recalcResult(true); });
    vb::SkipFailure("overlay screen: remember the inputs",
                    [&] { screens::KnowScreenValues(*this); });
    // The boxes reloaded by the solve changed SolveForField: it names the current field again.
    if (QWidget* current = control(screens::FormFieldIndex(*this)))
        setSolveForField(current->objectName());
}

void OverlayScreen::carryWarning() {
    handedOver_ = true;
    if (statusShowsWarning()) {
        screens::InputChangedWarning = true;
    } else {
        screens::InputChangedWarning = false;
        screens::InputChangedWarning2 = false;
    }
}

void OverlayScreen::crossSection() {
    handedOver_ = true;
    screens::InputChangedWarning = statusShowsWarning();
    showWindow(S(d_.crossSection));
}

void OverlayScreen::helpClicked() {
    if (!screens::RequireSelectedField(*this)) return;
    const QString field = solveForField();
    carryWarning();
    for (const HelpTarget& target : d_.helpTargets) {
        if (field != QLatin1String(target.variable)) continue;
        if (target.open(*this)) return;
        break;
    }
    // A default that could not be stored is told before the help shows the modulus without it.
    if (d_.defaultsOverlayModulus && field == QLatin1String("OLEC") &&
        !screens::StoreOrTell("OLEC", [&] { storeOverlayModulusDefault(); }))
        return;
    screens::ShowFieldHelp(*this);
}

bool OverlayScreen::storeOverlayModulusDefault() {
    QLineEdit* ec = box(QStringLiteral("OLEC"));
    QLineEdit* mr = box(QStringLiteral("OLMR"));
    if (!ec || !ec->text().isEmpty()) return false;
    const auto value = calc::DefaultElasticModulus(mr ? mr->text().toStdString() : std::string());
    if (!value) return false;
    // The default is checked like a typed modulus.
    vb::Variant high = vb::Null, low = vb::Null;
    screens::GetVariableRange("OLEC", high, low);
    if (!WithinBounds(*value, Bound(low), Bound(high))) {
        sys::MsgBox(kMsgOutOfRange + BoundText(low) + " and " + BoundText(high));
        return false;
    }
    store::SetProjectValue("OLEC", vb::Null, vb::Null, vb::Variant(*value));
    return true;
}

void OverlayScreen::setHiddenTextOf(screens::Form* window, const QString& name,
                                    const QString& text) {
    if (!window) return;
    if (QLineEdit* b = window->hiddenText(name)) b->setText(text);
}

void OverlayScreen::letEventsRun() {
    QApplication::processEvents();
}

void OverlayScreen::storeScalar(const QString& name, const QString& value) {
    store::SetProjectValue(name.toStdString(), vb::Null, vb::Null,
                           vb::Variant(value.toStdString()));
}

}  // namespace kv::overlay
