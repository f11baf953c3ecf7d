/*
 * Builds the three new pavement design input screens (rigid, flexible, and both side by side) from
 * rows of labelled boxes, status frames and command buttons, and registers them. Solve buttons
 * check serviceability before running the shared side solve. Cross-section buttons copy each
 * status frame's warning state into the shared InputChangedWarning flags before opening their
 * window. The help button routes selected fields to special calculators or to the generic field
 * help; the rigid and combined screens first store an elastic modulus default when EC is selected
 * and empty. Registration also attaches result checks, equation bindings, help calculators and an
 * EC proposal.
 */
#include "design/design_screens.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calc/entry_rules.h"
#include "common/values.h"
#include "design/design_equations.h"
#include "design/design_rules.h"
#include "design/design_texts.h"
#include "design/field_help.h"
#include "design/help_calculators.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/engine_state.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/solve_for.h"
#include "screens/window_registry.h"
#include "store/project_store.h"

namespace kv::design {

namespace {

// Converts the UTF-8 text constants for use with Qt.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Name of the control at CurrentFieldIndex on this screen ("" when it is not one of its own).
QString CurrentControlName(const screens::Form& form) {
    QWidget* c = form.control(screens::CurrentFieldIndex);
    return c ? c->objectName() : QString();
}

// Chains the focus through the widgets in the order given.
void ChainTabOrder(const QList<QWidget*>& order) {
    // Each pair links the previous widget to the next, so N widgets make N-1 links; a list of one
    // or none does nothing.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// A screen with one side: the inputs above, the status display and the buttons below.
void LayOutOneSide(QWidget* screen, QGroupBox* inputs, QGroupBox* status, QGridLayout* buttons) {
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(screen);
    layout->addWidget(inputs);
    layout->addLayout(bottom);
    // The stretch keeps spare height below the buttons rather than spreading out the frames.
    layout->addStretch(1);
}

// The EC default: with the cursor in an empty EC, 6750 x MR is stored first (in the unit
// system shown). A modulus of rupture without a number stores nothing.
void StoreElasticModulusDefault(InputScreen& screen, const QString& field) {
    // Only the EC field gets a default; for any other field this returns at once.
    if (field != QLatin1String("EC")) return;
    QLineEdit* ec = screen.box(QStringLiteral("EC"));
    QLineEdit* mr = screen.box(QStringLiteral("MR"));
    // A missing EC box, or one that already holds text (even a zero), keeps its value.
    if (!ec || !ec->text().isEmpty()) return;
    // A missing MR box is treated as an empty modulus of rupture.
    const auto value = calc::DefaultElasticModulus(mr ? mr->text().toStdString() : std::string());
    if (!value) return;
    // The default goes into the project store, not into the EC box itself.
    store::SetProjectValue("EC", vb::Null, vb::Null, vb::Variant(*value));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rigid design

RigidDesignScreen::RigidDesignScreen() : InputScreen(S(kRigidDesignName), S(kRigidDesignCaption)) {
    setFormSizeTwips(7035, 6840);
    setFirstField(QStringLiteral("DEPTH"));
    // Pairs the first field with the last, as on the combined screen: Enter in RIGPT leads back to
    // DEPTH.
    addGroup(QStringLiteral("DEPTH"), QStringLiteral("RIGPT"));

    QGridLayout* rows = nullptr;
    // addInputFrame hands back the frame's grid through rows, and the boxes are added to that
    // grid.
    QGroupBox* inputs = addInputFrame(S(kRigidInputsFrame), rows);
    const screens::BoxRow fields[] = {
        {.variable = "DEPTH", .caption = "PCC Thickness", .units = screens::kUnitsCaption},
        {.variable = "RIGE18", .caption = "Design ESAL"},
        {.variable = "RIGREL", .caption = "Reliabilty", .units = screens::kUnitsCaption},
        {.variable = "RIGDEV", .caption = "Overall Deviation"},
        {.variable = "MR", .caption = "Modulus of Rupture", .units = screens::kUnitsCaption},
        {.variable = "EC", .caption = "Modulus of Elasticity", .units = screens::kUnitsCaption},
        {.variable = "J", .caption = "Load Transfer, J"},
        {.variable = "K", .caption = "Mod. Subgrade Reaction, k", .units = screens::kUnitsCaption},
        {.variable = "C", .caption = "Drainage Coefficient", .units = screens::kUnitsCaption},
        {.variable = "RIGPO", .caption = "Initial Serviceability, Po"},
        {.variable = "RIGPT", .caption = "Terminal Serviceability, Pt"},
    };
    QList<QWidget*> order;
    // The boxes are added in the array's order, which also becomes their focus order.
    for (const screens::BoxRow& f : fields) order << addBoxRow(rows, f);

    // statusShowsWarning reads this SolveFor frame when the cross-section or help buttons run.
    QGroupBox* status = addStatusFrame(QStringLiteral("SolveFor"));
    auto* solve = addCommand(S(kSolveButtonControl), S(kSolveForButton), [this] { solveFor(); });
    auto* cross = addCommand(S(kCrossSectionButtonControl), S(kCrossSectionButton),
                             [this] { crossSection(); });
    addLauncher(cross);
    auto* ok = addCommand(QStringLiteral("CmdClose"), S(kOkButton), [this] { unloadForm(); });
    auto* help = addFieldHelpButton();
    order << solve << cross << ok << help;
    // The boxes come first, then Solve, Cross Section, OK and Help, in that focus order.
    ChainTabOrder(order);

    auto* buttons = new QGridLayout;
    buttons->addWidget(solve, 0, 0);
    buttons->addWidget(cross, 0, 1);
    buttons->addWidget(ok, 1, 0);
    buttons->addWidget(help, 1, 1);
    LayOutOneSide(this, inputs, status, buttons);
}

void RigidDesignScreen::solveFor() {
    // A failed serviceability check skips the solve, but the solve-for field is still reset below.
    if (checkServiceability(QStringLiteral("RIGPO"), QStringLiteral("RIGPT")))
        screens::SolveForSideClick(*this, 1);
    // The values the solve loaded into the boxes changed SolveForField: it names the field
    // solved for again.
    const QString name = CurrentControlName(*this);
    // An empty name, when the current field is not on this screen, leaves SolveForField as the
    // solve set it.
    if (!name.isEmpty()) setSolveForField(name);
}

void RigidDesignScreen::crossSection() {
    // The status frame's warning state is copied into the shared flag before the window opens.
    screens::InputChangedWarning = statusShowsWarning(QStringLiteral("SolveFor"));
    showWindow(S(kRigidCrossSectionName));
}

void RigidDesignScreen::helpClicked() {
    if (!screens::RequireSelectedField(*this)) return;
    carrySolveForWarning();
    const QString field = solveForField();
    // K opens the k-value calculator and tells it which field on which screen to fill, through its
    // hidden boxes and the stored FormName and FieldName. If that window cannot be shown, the
    // generic help runs instead.
    if (field == QLatin1String("K")) {
        if (screens::Form* calc = showWindow(S(kKValueHelpName))) {
            letEventsRun();
            setHiddenTextOf(calc, QStringLiteral("FieldName"), QStringLiteral("K"));
            letEventsRun();
            setHiddenTextOf(calc, QStringLiteral("FormName"), S(kRigidDesignName));
            storeScalar(QStringLiteral("FormName"), S(kRigidDesignName));
            storeScalar(QStringLiteral("FieldName"), QStringLiteral("K"));
            return;
        }
    }
    // EC, and any field without a calculator, reaches the field help; for EC an empty box first
    // gets its default.
    StoreElasticModulusDefault(*this, field);
    openFieldHelp();
}

void RigidDesignScreen::formUnload(bool& cancel) {
    // Overlay options are updated before the base unload; a failure there is skipped, and the
    // unload still goes ahead.
    vb::SkipFailure("rigid design unload: overlay options",
                    [] { screens::UpdateOverlayOptions(); });
    InputScreen::formUnload(cancel);
}

// ---------------------------------------------------------------------------------------------
// Flexible design

FlexibleDesignScreen::FlexibleDesignScreen()
    : InputScreen(S(kFlexibleDesignName), S(kFlexibleDesignCaption)) {
    setFormSizeTwips(6030, 5430);
    setFirstField(QStringLiteral("SN"));
    // Enter in FLEXPT leads back to SN.
    addGroup(QStringLiteral("SN"), QStringLiteral("FLEXPT"));

    QGridLayout* rows = nullptr;
    // This frame has no caption, unlike the rigid one.
    QGroupBox* inputs = addInputFrame(QString(), rows);
    const screens::BoxRow fields[] = {
        {.variable = "SN", .caption = "Structural Number", .units = screens::kUnitsCaption},
        {.variable = "FLEXE18", .caption = "Design ESAL"},
        {.variable = "FLEXREL", .caption = "Reliability", .units = screens::kUnitsCaption},
        {.variable = "FLEXDEV", .caption = "Overall Deviation"},
        {.variable = "RM", .caption = "Soil Resilient Mod.", .units = screens::kUnitsCaption},
        {.variable = "FLEXPO", .caption = "Initial Serviceability, Po"},
        {.variable = "FLEXPT", .caption = "Terminal Serviceability, Pt"},
    };
    QList<QWidget*> boxes;
    for (const screens::BoxRow& f : fields) boxes << addBoxRow(rows, f);

    QGroupBox* status = addStatusFrame(QStringLiteral("SolveFor"));
    auto* layer = addCommand(S(kLayerButtonControl), S(kLayerDetermButton),
                             [this] { showLayerDetermination(); });
    auto* solve = addCommand(S(kSolveButtonControl), S(kSolveForButton), [this] { solveFor(); });
    auto* cross = addCommand(S(kCrossSectionButtonControl), S(kCrossSectionButton),
                             [this] { crossSection(); });
    addLauncher(cross);
    // This close button is named cmdAction, unlike CmdClose and cmdClose on the other two screens,
    // which matters for lookups by name.
    auto* ok = addCommand(QStringLiteral("cmdAction"), S(kOkButton), [this] { unloadForm(); });
    auto* help = addFieldHelpButton();
    // Po and Pt, the buttons, then the boxes from the top: Enter walks the boxes top to bottom.
    ChainTabOrder({boxes[5], boxes[6], layer, solve, cross, ok, help, boxes[0], boxes[1], boxes[2],
                   boxes[3], boxes[4]});

    auto* buttons = new QGridLayout;
    buttons->addWidget(solve, 0, 0);
    buttons->addWidget(cross, 0, 1);
    buttons->addWidget(layer, 1, 0);
    buttons->addWidget(ok, 1, 1);
    buttons->addWidget(help, 2, 1);
    LayOutOneSide(this, inputs, status, buttons);
}

void FlexibleDesignScreen::solveFor() {
    // BusyScope is held until the method returns, covering both the check and the solve.
    sys::BusyScope busy;
    if (checkServiceability(QStringLiteral("FLEXPO"), QStringLiteral("FLEXPT")))
        screens::SolveForSideClick(*this, 1);
    const QString name = CurrentControlName(*this);
    if (!name.isEmpty()) setSolveForField(name);
}

void FlexibleDesignScreen::crossSection() {
    screens::InputChangedWarning = statusShowsWarning(QStringLiteral("SolveFor"));
    showWindow(S(kFlexibleCrossSectionName));
}

void FlexibleDesignScreen::helpClicked() {
    if (!screens::RequireSelectedField(*this)) return;
    carrySolveForWarning();
    const QString field = solveForField();
    if (field == QLatin1String("RM")) {
        // RM and SN fall through to the generic field help when their calculator window cannot be
        // opened.
        if (openResilientModulusHelp()) return;
    } else if (field == QLatin1String("SN")) {
        if (showWindow(S(kStructuralNumberHelpName))) return;
    }
    openFieldHelp();
}

// ---------------------------------------------------------------------------------------------
// Rigid and flexible design

CombinedDesignScreen::CombinedDesignScreen()
    : InputScreen(S(kCombinedDesignName), S(kCombinedDesignCaption)) {
    setFormSizeTwips(10455, 6420);
    setFirstField(QStringLiteral("DEPTH"));
    // Enter in the last field of one side leads to the first field of the other.
    addGroup(QStringLiteral("SN"), QStringLiteral("RIGPT"));
    addGroup(QStringLiteral("DEPTH"), QStringLiteral("FLEXPT"));

    QGridLayout* rigidRows = nullptr;
    QGroupBox* rigid = addInputFrame(S(kRigidInputsFrame), rigidRows);
    const screens::BoxRow rigidFields[] = {
        {.variable = "DEPTH", .caption = "PCC Thickness", .units = screens::kUnitsCaption},
        {.variable = "RIGE18", .caption = "Design ESAL"},
        {.variable = "RIGREL", .caption = "Reliabilty", .units = screens::kUnitsCaption},
        {.variable = "RIGDEV", .caption = "Overall Deviation"},
        {.variable = "MR", .caption = "Modulus of Rupture", .units = screens::kUnitsCaption},
        {.variable = "EC", .caption = "Modulus of Elasticity", .units = screens::kUnitsCaption},
        {.variable = "J", .caption = "Load Transfer, J"},
        {.variable = "C", .caption = "Drainage Coefficient"},
        {.variable = "K", .caption = "Mod. Sub. Reaction, k", .units = screens::kUnitsCaption},
        {.variable = "RIGPO", .caption = "Initial Serviceability, Po"},
        {.variable = "RIGPT", .caption = "Terminal Serviceability, Pt"},
    };
    QList<QWidget*> order;
    for (const screens::BoxRow& f : rigidFields) order << addBoxRow(rigidRows, f);

    QGridLayout* flexRows = nullptr;
    QGroupBox* flexible = addInputFrame(S(kFlexibleInputsFrame), flexRows);
    const screens::BoxRow flexFields[] = {
        {.variable = "SN", .caption = "Structural Number", .units = screens::kUnitsCaption},
        {.variable = "FLEXE18", .caption = "Design ESAL"},
        {.variable = "FLEXREL", .caption = "Reliabilty", .units = screens::kUnitsCaption},
        {.variable = "FLEXDEV", .caption = "Overall Deviation"},
        {.variable = "RM", .caption = "Soil Resilient Modulus", .units = screens::kUnitsCaption},
        {.variable = "FLEXPO", .caption = "Initial Serviceability, Po"},
        {.variable = "FLEXPT", .caption = "Terminal Serviceability, Pt"},
    };
    // Rigid boxes, then flexible boxes, go into one focus chain, followed by the buttons.
    for (const screens::BoxRow& f : flexFields) order << addBoxRow(flexRows, f);
    // An empty stretch row after the shorter flexible list (7 rows against 11) keeps its rows at
    // the top, level with the rigid rows.
    flexRows->setRowStretch(flexRows->rowCount(), 1);

    // SolveFor and SolveFor2 are the rigid and flexible status frames; crossSection and
    // helpClicked read both.
    QGroupBox* rigidStatus = addStatusFrame(QStringLiteral("SolveFor"));
    QGroupBox* flexStatus = addStatusFrame(QStringLiteral("SolveFor2"));
    auto* solveRigidButton =
        addCommand(S(kSolveButtonControl), S(kSolveForButton), [this] { solveRigid(); });
    auto* solveFlexButton =
        addCommand(S(kFlexibleSolveButtonControl), S(kSolveForButton), [this] { solveFlexible(); });
    auto* cross = addCommand(S(kCrossSectionButtonControl), S(kCombinedCrossSectionButton),
                             [this] { crossSection(); });
    addLauncher(cross);
    auto* layer = addCommand(S(kCombinedLayerButtonControl), S(kCombinedLayerDetermButton),
                             [this] { showLayerDetermination(); });
    auto* ok = addCommand(QStringLiteral("cmdClose"), S(kOkButton), [this] { unloadForm(); });
    auto* help = addFieldHelpButton();
    order << solveRigidButton << solveFlexButton << cross << layer << ok << help;
    ChainTabOrder(order);

    // Two equal columns, each with its input frame above its own status frame and solve button.
    auto* grid = new QGridLayout;
    grid->addWidget(rigid, 0, 0);
    grid->addWidget(flexible, 0, 1);
    auto* rigidSolve = new QHBoxLayout;
    rigidSolve->addWidget(rigidStatus, 1);
    rigidSolve->addWidget(solveRigidButton, 0, Qt::AlignVCenter);
    auto* flexSolve = new QHBoxLayout;
    flexSolve->addWidget(flexStatus, 1);
    flexSolve->addWidget(solveFlexButton, 0, Qt::AlignVCenter);
    grid->addLayout(rigidSolve, 1, 0);
    grid->addLayout(flexSolve, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The shared buttons sit on one right-aligned row below both sides.
    for (QPushButton* b : {cross, layer, ok, help}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

void CombinedDesignScreen::solveRigid() {
    // Fidelity: the side's button solves only its own fields; it says so instead of doing
    // nothing unseen.
    if (!IsRigidDesignVariable(solveForField().toStdString())) {
        sys::MsgBox(kMsgSelectRigidField, sys::Buttons::OK, sys::Icon::None, kTitleSolveFor);
        return;
    }
    if (!checkServiceability(QStringLiteral("RIGPO"), QStringLiteral("RIGPT"))) return;
    // Side 1 is the rigid side and side 2 the flexible one; unlike the single screens, the
    // solve-for field is not reset afterwards.
    screens::SolveForSideClick(*this, 1);
}

void CombinedDesignScreen::solveFlexible() {
    if (!IsFlexibleDesignVariable(solveForField().toStdString())) {
        sys::MsgBox(kMsgSelectFlexibleField, sys::Buttons::OK, sys::Icon::None, kTitleSolveFor);
        return;
    }
    if (!checkServiceability(QStringLiteral("FLEXPO"), QStringLiteral("FLEXPT"))) return;
    screens::SolveForSideClick(*this, 2);
}

void CombinedDesignScreen::crossSection() {
    // Both sides' warning states are copied, one flag per status frame.
    screens::InputChangedWarning = statusShowsWarning(QStringLiteral("SolveFor"));
    screens::InputChangedWarning2 = statusShowsWarning(QStringLiteral("SolveFor2"));
    showWindow(S(kCombinedCrossSectionName));
}

void CombinedDesignScreen::helpClicked() {
    if (!screens::RequireSelectedField(*this)) return;
    // Both flags are set directly from the status frames.
    screens::InputChangedWarning = statusShowsWarning(QStringLiteral("SolveFor"));
    screens::InputChangedWarning2 = statusShowsWarning(QStringLiteral("SolveFor2"));
    const QString field = solveForField();
    if (field == QLatin1String("K")) {
        // As on the rigid screen, but the stored FieldName is written before FormName, and the
        // form named is the combined screen.
        if (screens::Form* calc = showWindow(S(kKValueHelpName))) {
            letEventsRun();
            setHiddenTextOf(calc, QStringLiteral("FieldName"), QStringLiteral("K"));
            letEventsRun();
            setHiddenTextOf(calc, QStringLiteral("FormName"), S(kCombinedDesignName));
            storeScalar(QStringLiteral("FieldName"), QStringLiteral("K"));
            storeScalar(QStringLiteral("FormName"), S(kCombinedDesignName));
            return;
        }
    } else if (field == QLatin1String("RM")) {
        if (openResilientModulusHelp()) return;
    }
    // SN has no calculator here; it goes to the field help like any other field.
    StoreElasticModulusDefault(*this, field);
    openFieldHelp();
}

// ---------------------------------------------------------------------------------------------

void RegisterDesignWindows() {
    auto& registry = screens::WindowRegistry::instance();
    registry.registerWindow(S(kRigidDesignName), [] { return new RigidDesignScreen(); });
    registry.registerWindow(S(kFlexibleDesignName), [] { return new FlexibleDesignScreen(); });
    registry.registerWindow(S(kCombinedDesignName), [] { return new CombinedDesignScreen(); });
    // A design report prints the stored values of its equation: never computed, it has none.
    for (const char* name : {kRigidDesignName, kFlexibleDesignName}) {
        // Only the rigid and flexible screens get this check; the combined screen is registered
        // without one.
        screens::SetScreenResultsCheck(
            S(name), [screen = S(name)] { return screens::EquationValuesStored(screen); });
    }
    // Each project's balanced state comes from that project.
    screens::ResetBalancedStateWithEachProject();
    // The calculators and the layer screen their buttons open.
    RegisterHelpCalculators();
    RegisterDesignEquations();
    // For a stored zero the field help proposes the elastic modulus that goes with the stored
    // modulus of rupture.
    screens::RegisterHelpProposal(QStringLiteral("EC"), [] {
        // Commas are stripped from the stored MR text before it is read as a number. The result is
        // kEcPerModulusOfRupture times MR, formatted with thousands separators and no decimals,
        // e.g. 4387500 shows as 4,387,500.
        const double mr = common::ValNoCommas(store::GetProjectValueText("MR", vb::Null, vb::Null));
        return QString::fromStdString(vb::Format(calc::kEcPerModulusOfRupture * mr, "#,###,##0"));
    });
}

}  // namespace kv::design
