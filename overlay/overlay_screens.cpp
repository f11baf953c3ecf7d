/*
 * Builds the seven descriptors that OverlayScreen is constructed from, and the help openers their
 * helpTargets name. Each descriptor function starts from a default OverlayDescriptor and overrides
 * its window names, its frames of rows, tab order, Enter pairs, focus and recalculation lists,
 * help targets and departure flags. When help is asked for on a field that a target names,
 * OverlayScreen runs the opener. A true return ends the help. A false one, given when no window
 * could be shown, falls through to the screen's general field help.
 */
#include "overlay/overlay_screens.h"

#include <QLabel>
#include <QLineEdit>

#include "overlay/overlay_rules.h"
#include "overlay/overlay_texts.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/window_registry.h"

namespace kv::overlay {

namespace {

using K = screens::BoxKind;
using screens::BoxRow;
// Every row given this units caption shows a units label; rows without it show none.
constexpr const char* kUnits = screens::kUnitsCaption;

// Converts a UTF-8 literal for the Qt calls.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// --- help targets ------------------------------------------------------------------------------

// The k-value calculator for EXISTK; the whitetopping screen also names itself in the store.
bool OpenKValueHelp(OverlayScreen& screen, bool storesHandover) {
    // A null window means nothing opened; false sends the click on to the general field help.
    screens::Form* calc = OverlayScreen::showWindow(S(kKValueHelpName));
    if (!calc) return false;
    // Lets pending events of the freshly shown calculator run before its hidden boxes are written.
    // The same ordering is repeated in the other openers.
    OverlayScreen::letEventsRun();
    // setHiddenTextOf does nothing when the window lacks the named hidden box, so a calculator
    // without FieldName or FormName is left unchanged.
    OverlayScreen::setHiddenTextOf(calc, QStringLiteral("FieldName"), QStringLiteral("EXISTK"));
    OverlayScreen::letEventsRun();
    OverlayScreen::setHiddenTextOf(calc, QStringLiteral("FormName"), screen.screenName());
    // Only the whitetopping descriptor passes true. The other rigid screens write both names only
    // into the calculator's hidden boxes, not into the project store.
    if (storesHandover) {
        OverlayScreen::storeScalar(QStringLiteral("FieldName"), QStringLiteral("EXISTK"));
        OverlayScreen::storeScalar(QStringLiteral("FormName"), screen.screenName());
    }
    return true;
}

// The joint and crack factor calculator for the screen's factor variable. The unbonded overlay
// leaves the punchouts out: their row is hidden while the calculator stays open.
bool OpenJointCrackHelp(OverlayScreen& screen, const char* variable, bool unbonded) {
    screens::Form* calc = OverlayScreen::showWindow(S(kJointCrackHelpName));
    if (!calc) return false;
    OverlayScreen::letEventsRun();
    // The bonded, AC/PCC and AC-on-PCC screens pass false; only the unbonded screen passes true
    // and gets the Fjcu text.
    const std::string message = unbonded ? UnbondedJointCrackMessage() : JointCrackMessage();
    // Without a label named msg1, the calculator opens with no message set.
    if (auto* msg = qobject_cast<QLabel*>(calc->controlByName(QStringLiteral("msg1"))))
        msg->setText(QString::fromStdString(message));
    if (unbonded) {
        // A punchout label is matched either by its trimmed caption or by its name, so extra
        // spaces in the caption do not keep it in sight.
        for (QLabel* label : calc->findChildren<QLabel*>()) {
            if (label->text().trimmed() == QLatin1String(kPunchoutCaption) ||
                label->objectName() == QLatin1String("lblAPDETPNCH"))
                label->hide();
        }
        // The punchout box and its units label are hidden together with the row's caption.
        for (const char* name : {"APDETPNCH", "uAPDETPNCH"}) {
            if (QWidget* w = calc->controlByName(S(name))) w->hide();
        }
    }
    OverlayScreen::letEventsRun();
    // FormName and FieldName are written only after the message and hiding are done. Only
    // FieldName also goes to the store; FormName is not stored here.
    OverlayScreen::setHiddenTextOf(calc, QStringLiteral("FormName"), screen.screenName());
    OverlayScreen::setHiddenTextOf(calc, QStringLiteral("FieldName"), S(variable));
    OverlayScreen::storeScalar(QStringLiteral("FieldName"), S(variable));
    OverlayScreen::letEventsRun();
    return true;
}

// Unlike the k-value and joint and crack openers, FieldName is stored before the window is shown,
// and it stays stored even when no window opens. FormName is filled with windowName() rather than
// screenName().
bool OpenDeflectionSNHelp(OverlayScreen& screen) {
    OverlayScreen::storeScalar(QStringLiteral("FieldName"), QStringLiteral("NDTEFFSN"));
    screens::Form* calc = OverlayScreen::showWindow(S(kDeflectionSNHelpName));
    if (!calc) return false;
    OverlayScreen::setHiddenTextOf(calc, QStringLiteral("FormName"), screen.windowName());
    OverlayScreen::setHiddenTextOf(calc, QStringLiteral("FieldName"), QStringLiteral("NDTEFFSN"));
    OverlayScreen::letEventsRun();
    return true;
}

// Same order as the deflection opener: FieldName goes to the store first, whether or not the
// calculator then opens.
bool OpenConditionSNHelp(OverlayScreen& screen) {
    OverlayScreen::storeScalar(QStringLiteral("FieldName"), QStringLiteral("CONDEFFSN"));
    screens::Form* calc = OverlayScreen::showWindow(S(kConditionSNHelpName));
    if (!calc) return false;
    OverlayScreen::setHiddenTextOf(calc, QStringLiteral("FormName"), screen.windowName());
    // An open calculator is aimed at the estimate again.
    OverlayScreen::setHiddenTextOf(calc, QStringLiteral("FieldName"), QStringLiteral("CONDEFFSN"));
    OverlayScreen::letEventsRun();
    return true;
}

// The chart gets no hidden boxes from here; ShowFieldHelpCalculator receives both the screen and
// the chart.
bool OpenLayerCoefChart(OverlayScreen& screen) {
    screens::Form* chart = OverlayScreen::showWindow(S(kLayerCoefChartName));
    if (!chart) return false;
    screens::ShowFieldHelpCalculator(screen, *chart);
    return true;
}

// The soil resilient modulus calculator, started from the modulus on the screen.
bool OpenSoilModulusHelp(OverlayScreen& screen) {
    // The registration check comes first so that an unregistered calculator leaves FieldName and V
    // unstored and the general help takes over.
    if (!screens::WindowRegistry::instance().isRegistered(S(kSoilModulusHelpName))) return false;
    OverlayScreen::storeScalar(QStringLiteral("FieldName"), QStringLiteral("EXISTRM2"));
    QLineEdit* modulus = screen.box(QStringLiteral("EXISTRM2"));
    // V carries the modulus box's text as typed; it is empty when the screen has no EXISTRM2 box.
    OverlayScreen::storeScalar(QStringLiteral("V"), modulus ? modulus->text() : QString());
    screens::Form* calc = OverlayScreen::showWindow(S(kSoilModulusHelpName));
    if (!calc) return false;
    OverlayScreen::setHiddenTextOf(calc, QStringLiteral("FieldName"), QStringLiteral("EXISTRM2"));
    // HelpTargetVariable is set only once the calculator has opened. If showWindow fails,
    // FieldName and V are still stored.
    screens::HelpTargetVariable = vb::Variant("EXISTRM2");
    return true;
}

// The future-traffic rows of the rigid screens whose existing slab is carried over.
std::vector<BoxRow> CarriedSlabRows(const char* kLabel) {
    // Four carried rows in a fixed order: rupture, elasticity, load transfer, then k. Only the k
    // row's caption varies, taken from kLabel, because each of the three rigid screens words it
    // differently.
    return {
        {.variable = "EXISTMR",
         .caption = "Modulus of Rupture",
         .units = kUnits,
         .kind = K::Carried},
        {.variable = "EXISTEC",
         .caption = "Modulus of Elasticity",
         .units = kUnits,
         .kind = K::Carried},
        {.variable = "EXISTJ", .caption = "Load Transfer, J", .kind = K::Carried},
        {.variable = "EXISTK", .caption = kLabel, .units = kUnits, .kind = K::Carried},
    };
}

// a is taken by value and extended, so the rows come out as a, then b, then c, in the order the
// frame lays them out. c defaults to no rows.
std::vector<BoxRow> Join(std::vector<BoxRow> a, const std::vector<BoxRow>& b,
                         const std::vector<BoxRow>& c = {}) {
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

}  // namespace

// The one frame 0 of future-traffic inputs sits beside Solve For on the left; the effective SN and
// thickness frames stand on the right.
OverlayDescriptor AcOnAcDescriptor() {
    OverlayDescriptor d;
    d.name = "OvAA";
    d.caption = "AC Overlay of AC Pavement";
    d.widthTwips = 9120;
    d.heightTwips = 5205;
    d.firstField = "ACACFUTSN";
    d.po = "ACACPO";
    d.pt = "ACACPT";
    d.result = "ACACTHICK";
    d.resultKey = "ACACTHICK";
    d.crossSection = "OvAACS";
    d.closeButton = "Command3";
    // The row with only the caption "or" has no variable and so no box. ACACEFFSN is placed in an
    // inner box, which buildControls creates at the first row naming it.
    d.frames = {
        {.title = "Structural Number for Future Traffic",
         .rows = {{.variable = "ACACFUTSN", .caption = "Future Structural Number", .units = kUnits},
                  {.variable = "FLEXE18", .caption = "Future ESALs"},
                  {.variable = "ACACREL", .caption = "Reliability", .units = kUnits},
                  {.variable = "ACACDEV", .caption = "Overall Deviation"},
                  {.variable = "EXISTRM",
                   .caption = "Soil Resilient Modulus",
                   .units = kUnits,
                   .kind = K::Carried},
                  {.variable = "ACACPO", .caption = "Initial Serviceability, Po"},
                  {.variable = "ACACPT", .caption = "Terminal Serviceability, Pt"}}},
        {.title = "Effective Structural Number",
         .rows = {{.variable = "NDTEFFSN", .caption = "Effective SN (NDT)", .units = kUnits},
                  {.caption = "or"},
                  {.variable = "CONDEFFSN",
                   .caption = "Effective SN (Cond. Survey)",
                   .units = kUnits},
                  {.variable = "ACACOLLC", .caption = "AC Overlay Layer Coefficient"},
                  {.variable = "ACACEFFSN",
                   .caption = "",
                   .units = kUnits,
                   .kind = K::Output,
                   .innerFrame = "Effective SN for Analysis"}}},
        {.title = "AC Overlay Thickness",
         .rows = {{.variable = "ACACTHICK",
                   .caption = "AC Overlay Thickness",
                   .units = kUnits,
                   .kind = K::Output}}},
    };
    d.tabOrder = {"ACACFUTSN", "FLEXE18",  "ACACREL",   "ACACDEV",  "EXISTRM",   "ACACPO",
                  "ACACPT",    "NDTEFFSN", "CONDEFFSN", "ACACOLLC", "ACACEFFSN", "ACACTHICK",
                  "Command1",  "Command2", "Command3",  "SSHelp"};
    // Enter in the last serviceability box jumps to the effective SN frame; Enter in the thickness
    // wraps back to the first box.
    d.enterTargets = {{"ACACPT", "NDTEFFSN"}, {"ACACTHICK", "ACACFUTSN"}};
    // Focus on the output or the carried modulus leaves the current field as it was, so Solve For
    // still acts on the box last entered.
    d.passive = {"ACACEFFSN", "EXISTRM"};
    // The thickness follows every stored entry of its inputs, never the values before it.
    d.recalcAfterLeaving = {"ACACFUTSN", "NDTEFFSN", "CONDEFFSN", "ACACOLLC"};
    // A change to the effective SN only recomputes the thickness in the store; it is shown on the
    // next recalculation that shows it.
    d.recalcOnChange = {"ACACEFFSN"};
    // Help on any other field, including the carried EXISTRM, goes straight to the general field
    // help.
    d.helpTargets = {{"NDTEFFSN", OpenDeflectionSNHelp},
                     {"CONDEFFSN", OpenConditionSNHelp},
                     {"ACACOLLC", OpenLayerCoefChart}};
    return d;
}

OverlayDescriptor AcOnFracturedPccDescriptor() {
    OverlayDescriptor d;
    d.name = "OvAFP";
    d.caption = "AC Overlay of Fractured PCC Pavement";
    d.widthTwips = 9675;
    d.heightTwips = 5985;
    d.firstField = "ACCSFUTSN";
    d.po = "ACCSPO";
    d.pt = "ACCSPT";
    d.result = "ACCSTHICK";
    d.resultKey = "ACCSTHICK";
    d.crossSection = "OvAFPCS";
    // CSPCLT is carried from the existing slab. It and SUBLT swap unit captions through unitsOf,
    // as the fidelity note says.
    d.frames = {
        {.title = "Structural Number for Future Traffic",
         .rows = {{.variable = "ACCSFUTSN", .caption = "Future Structural Number", .units = kUnits},
                  {.variable = "FLEXE18", .caption = "Future ESAL"},
                  {.variable = "ACCSREL", .caption = "Overlay Reliability", .units = kUnits},
                  {.variable = "ACCSDEV", .caption = "Overall Deviation"},
                  {.variable = "EXISTRM2", .caption = "Soil Resilient Modulus", .units = kUnits},
                  {.variable = "ACCSPO", .caption = "Initial Serviceability, Po"},
                  {.variable = "ACCSPT", .caption = "Terminal Serviceability, Pt"}}},
        {"Effective Structural Number",
         {// Fidelity: the unit captions of the two thicknesses bear each other's names.
          {.variable = "CSPCLT",
           .caption = "Thickness",
           .units = kUnits,
           .kind = K::Carried,
           .unitsOf = "SUBLT"},
          {.variable = "CSPCLC", .caption = "Layer Coefficient"},
          {.variable = "CSPCDC", .caption = "Drainage Coefficient"},
          {.variable = "SUBLT",
           .caption = "Thickness",
           .units = kUnits,
           .unitsOf = "CSPCLT",
           .innerFrame = "Subbase"},
          {.variable = "SUBLC", .caption = "Layer Coefficient", .innerFrame = "Subbase"},
          {.variable = "SUBDC", .caption = "Drainage Coefficient", .innerFrame = "Subbase"},
          {.variable = "ACCSOLLC", .caption = "AC Overlay Coefficient"},
          {.variable = "ACCSEFFSN",
           .caption = "Effective Structural Number",
           .units = kUnits,
           .kind = K::Output}}},
        {.title = "AC Overlay Thickness",
         .rows = {{.variable = "ACCSTHICK",
                   .caption = "AC Overlay Thickness",
                   .units = kUnits,
                   .kind = K::Output}}},
    };
    // The cursor reaches Solve For right after the serviceabilities and passes the effective SN
    // output only after the close button.
    d.tabOrder = {"ACCSFUTSN", "FLEXE18",   "ACCSREL",  "ACCSDEV",  "EXISTRM2",  "ACCSPO", "ACCSPT",
                  "Command1",  "CSPCLT",    "CSPCLC",   "CSPCDC",   "SUBLT",     "SUBLC",  "SUBDC",
                  "ACCSOLLC",  "ACCSTHICK", "Command2", "cmdClose", "ACCSEFFSN", "SSHelp"};
    d.enterTargets = {{"ACCSPT", "CSPCLT"}, {"ACCSTHICK", "ACCSFUTSN"}};
    d.passive = {"ACCSEFFSN"};
    // Only the future SN recomputes and shows the thickness as it is left; no box recomputes it on
    // change.
    d.recalcAfterLeaving = {"ACCSFUTSN"};
    d.helpTargets = {{"EXISTRM2", OpenSoilModulusHelp}};
    // Each activation copies the stored EXISTDEPTH into CSPCLT before the boxes are loaded.
    d.copiesExistingDepth = true;
    return d;
}

// With resultKey left empty, the result is the solved variable itself, so solveFor never runs
// recalcResult. WTDEPTH is both the first field and an ordinary input row.
OverlayDescriptor WhitetoppingDescriptor() {
    OverlayDescriptor d;
    d.name = "OvWT";
    d.caption = "Whitetopping Design";
    d.widthTwips = 6150;
    d.heightTwips = 6090;
    d.firstField = "WTDEPTH";
    d.po = "OLFUTPO";
    d.pt = "OLFUTPT";
    d.result = "WTDEPTH";
    d.crossSection = "OvWTCS";
    d.crossButton = "Command3";
    d.crossCaption = kPlainCrossSectionButton;
    // A single frame keeps the cross-section, OK and help buttons stacked beside it instead of in
    // a row at the bottom right.
    d.frames = {
        {.title = "Whitetopping Design",
         .rows = {{.variable = "WTDEPTH", .caption = "Whitetopping Thickness", .units = kUnits},
                  {.variable = "RIGE18", .caption = "Future ESALs", .units = kUnits},
                  {.variable = "OLRIGREL", .caption = "Reliability", .units = kUnits},
                  {.variable = "OLRIGDEV", .caption = "Overall Deviation"},
                  {.variable = "OLMR", .caption = "Modulus of Rupture", .units = kUnits},
                  {.variable = "OLEC", .caption = "Modulus of Elasticity", .units = kUnits},
                  {.variable = "OLJ", .caption = "Load Transfer, J"},
                  {.variable = "EXISTK", .caption = "Mod. Subgrade Reaction", .units = kUnits},
                  {.variable = "EXISTC", .caption = "Drainage Coefficient"},
                  {.variable = "OLFUTPO", .caption = "Initial Serviceability"},
                  {.variable = "OLFUTPT", .caption = "Terminal Serviceability"}}},
    };
    d.tabOrder = {"WTDEPTH", "RIGE18",   "OLRIGREL", "OLRIGDEV", "OLMR",
                  "OLEC",    "OLJ",      "EXISTK",   "EXISTC",   "OLFUTPO",
                  "OLFUTPT", "Command1", "Command3", "cmdClose", "SSHelp"};
    // The only Enter pair wraps from the last box back to the thickness.
    d.enterTargets = {{"OLFUTPT", "WTDEPTH"}};
    // Only this opener stores FieldName and FormName in the project as well; the rigid screens
    // pass false.
    d.helpTargets = {{"EXISTK", [](OverlayScreen& s) { return OpenKValueHelp(s, true); }}};
    // Help on an empty OLEC first stores the default derived from OLMR; whitetopping and unbonded
    // are the only two screens that set this.
    d.defaultsOverlayModulus = true;
    return d;
}

OverlayDescriptor AcOnAcPccDescriptor() {
    OverlayDescriptor d;
    d.name = "OvAAP";
    d.caption = "AC Overlay of AC/PCC Pavement";
    d.widthTwips = 9405;
    d.heightTwips = 6165;
    d.firstField = "ACACPCFUTD";
    d.po = "ACACPCPO";
    d.pt = "ACACPCPT";
    d.result = "ACACPCOLT";
    d.resultKey = "ACACPCOLT";
    d.crossSection = "OvAAPCS";
    // Join gives eleven rows: four of this screen's own, the four carried slab rows, then drainage
    // and the two serviceabilities.
    d.frames = {
        {.title = "Thickness for Future Traffic",
         .rows = Join({{.variable = "ACACPCFUTD", .caption = "Future Thickness", .units = kUnits},
                       {.variable = "RIGE18",
                        .caption = "Future ESAL",
                        .units = kUnits,
                        .unitsHidden = true},
                       {.variable = "ACACPCREL", .caption = "Reliability", .units = kUnits},
                       {.variable = "ACACPCDEV", .caption = "Overall Deviation"}},
                      CarriedSlabRows("Mod. Sub. Reaction, k"),
                      {{.variable = "EXISTC", .caption = "Drainage Coefficient"},
                       {.variable = "ACACPCPO", .caption = "Initial Serviceability"},
                       {.variable = "ACACPCPT", .caption = "Terminal Serviceability"}})},
        {.title = "Effective Thickness",
         .rows = {{.variable = "EXISTDEPTH",
                   .caption = "Existing PCC Thickness",
                   .units = kUnits,
                   .kind = K::Carried},
                  {.variable = "ACACPCFJC", .caption = "Joint/Crack Adj. Factor"},
                  {.variable = "ACACPCFDUR", .caption = "Durability Adj. Factor"},
                  {.variable = "ACACPCACT", .caption = "Existing AC Thickness", .kind = K::Carried},
                  {.variable = "ACACPCFAC", .caption = "AC Quality Adj. Factor"},
                  {.variable = "ACACPCEFFD",
                   .caption = "",
                   .units = kUnits,
                   .kind = K::Output,
                   .innerFrame = "Effective AC/PCC Thickness"}}},
        {.title = "AC Overlay Thickness",
         .rows = {{.variable = "ACACPCOLT",
                   .caption = "AC Overlay Thickness",
                   .units = kUnits,
                   .kind = K::Output}}},
    };
    d.tabOrder = {"ACACPCFUTD", "RIGE18",    "ACACPCREL",  "ACACPCDEV", "EXISTMR",   "EXISTEC",
                  "EXISTJ",     "EXISTK",    "EXISTC",     "ACACPCPO",  "ACACPCPT",  "Command1",
                  "EXISTDEPTH", "ACACPCFJC", "ACACPCFDUR", "ACACPCACT", "ACACPCFAC", "ACACPCEFFD",
                  "ACACPCOLT",  "Command2",  "cmdClose",   "SSHelp"};
    d.enterTargets = {{"ACACPCPT", "ACACPCFJC"}, {"ACACPCOLT", "ACACPCFUTD"}};
    // Every carried box and the effective thickness are passive, so passing through them keeps
    // Solve For on the last entered field.
    d.passive = {"EXISTDEPTH", "EXISTMR", "EXISTEC", "EXISTJ", "EXISTK", "ACACPCACT", "ACACPCEFFD"};
    d.recalcAfterLeaving = {"ACACPCFUTD"};
    d.helpTargets = {
        {"EXISTK", [](OverlayScreen& s) { return OpenKValueHelp(s, false); }},
        {"ACACPCFJC", [](OverlayScreen& s) { return OpenJointCrackHelp(s, "ACACPCFJC", false); }}};
    // Closing the screen, unless the unload is cancelled, empties the joint and crack counts.
    d.clearsDistressOnClose = true;
    return d;
}

OverlayDescriptor AcOnPccDescriptor() {
    OverlayDescriptor d;
    d.name = "OvAP";
    d.caption = "AC Overlay of PCC Pavement";
    d.widthTwips = 9525;
    d.heightTwips = 6150;
    d.firstField = "ACPCFUTD";
    d.po = "ACPCPO";
    d.pt = "ACPCPT";
    d.result = "ACPCOLT";
    d.resultKey = "ACPCOLT";
    d.crossSection = "OvAPCS";
    // Same layout as the AC/PCC screen, with a fatigue factor in place of the AC thickness and
    // quality factor.
    d.frames = {
        // Fidelity: the frame's caption is spelt as laid out.
        {.title = "Thicknes for Future Traffic",
         .rows = Join({{.variable = "ACPCFUTD", .caption = "Future Thickness", .units = kUnits},
                       {.variable = "RIGE18",
                        .caption = "Future ESAL's",
                        .units = kUnits,
                        .unitsHidden = true},
                       {.variable = "ACPCREL", .caption = "Reliability", .units = kUnits},
                       {.variable = "ACPCDEV", .caption = "Overall Deviation"}},
                      CarriedSlabRows("Mod. Sub. Reaction"),
                      {{.variable = "EXISTC", .caption = "Drainage Coefficient"},
                       {.variable = "ACPCPO", .caption = "Initial Serviceability, Po"},
                       {.variable = "ACPCPT", .caption = "Terminal Serviceability, Pt"}})},
        {.title = "Effective Thickness",
         .rows = {{.variable = "EXISTDEPTH",
                   .caption = "Existing PCC Thickness",
                   .units = kUnits,
                   .kind = K::Carried},
                  {.variable = "ACPCFJC", .caption = "Joint/Cracks Adj. Factor"},
                  {.variable = "ACPCFDUR", .caption = "Durability Adj. Factor"},
                  {.variable = "ACPCFFAT", .caption = "Fatigue Adj. Factor"},
                  {.variable = "ACPCEFFD",
                   .caption = "Effective Thickness",
                   .units = kUnits,
                   .kind = K::Output,
                   .innerFrame = "Effective PCC Thickness"}}},
        {.title = "AC Overlay Thickness",
         .rows = {{.variable = "ACPCOLT",
                   .caption = "AC Overlay Thickness",
                   .units = kUnits,
                   .kind = K::Output}}},
    };
    d.tabOrder = {"ACPCFUTD",   "RIGE18",   "ACPCREL",  "ACPCDEV",  "EXISTMR",  "EXISTEC",
                  "EXISTJ",     "EXISTK",   "EXISTC",   "ACPCPO",   "ACPCPT",   "Command1",
                  "EXISTDEPTH", "ACPCFJC",  "ACPCFDUR", "ACPCFFAT", "ACPCEFFD", "ACPCOLT",
                  "Command2",   "cmdClose", "SSHelp"};
    d.enterTargets = {{"ACPCPT", "ACPCFJC"}, {"ACPCOLT", "ACPCFUTD"}};
    // EXISTK is passive here like the other carried boxes, but no help target names it, so its
    // help is the general one.
    d.passive = {"EXISTDEPTH", "EXISTMR", "EXISTEC", "EXISTJ", "EXISTK", "ACPCEFFD"};
    d.recalcAfterLeaving = {"ACPCFUTD"};
    d.helpTargets = {
        {"ACPCFJC", [](OverlayScreen& s) { return OpenJointCrackHelp(s, "ACPCFJC", false); }}};
    d.clearsDistressOnClose = true;
    return d;
}

OverlayDescriptor BondedPccDescriptor() {
    OverlayDescriptor d;
    d.name = "OvBP";
    d.caption = "Bonded Overlay Design";
    d.widthTwips = 10080;
    d.heightTwips = 6375;
    d.firstField = "BOLFUTDEPTH";
    d.po = "OLFUTPO";
    d.pt = "OLFUTPT";
    d.result = "BOLDEPTH";
    d.resultKey = "BOLDEPTH";
    d.crossSection = "OvBPCS";
    d.crossButton = "Command3";
    d.crossCaption = kPlainCrossSectionButton;
    // Close is Command5 and cross section is Command3; tabOrder names them the same way.
    d.closeButton = "Command5";
    d.frames = {
        {.title = "Thickness for Future Traffic",
         .rows = Join({{.variable = "BOLFUTDEPTH", .caption = "Future Thickness", .units = kUnits},
                       {.variable = "RIGE18", .caption = "Future ESALs", .units = kUnits},
                       // Fidelity: the caption is spelt as laid out.
                       {.variable = "OLRIGREL", .caption = "Reliabilty", .units = kUnits},
                       {.variable = "OLRIGDEV", .caption = "Overall Deviation"}},
                      CarriedSlabRows("Mod. Subgrade Reaction, k"),
                      {{.variable = "EXISTC", .caption = "Drainage Coefficient"},
                       {.variable = "OLFUTPO", .caption = "Initial Serviceability"},
                       {.variable = "OLFUTPT", .caption = "Terminal Serviceability"}})},
        {.title = "Effective Thickness",
         .rows = {{.variable = "EXISTDEPTH",
                   .caption = "Existing PCC Thickness",
                   .units = kUnits,
                   .kind = K::Carried},
                  {.variable = "BOLFJC", .caption = "Joints/Cracks Adj. Factor"},
                  {.variable = "BOLFDUR", .caption = "Durabilty Adj. Factor"},
                  {.variable = "BOLFFAT", .caption = "Fatigue Adj. Factor"},
                  {.variable = "BOLEFFDEPTH",
                   .caption = "",
                   .units = kUnits,
                   .kind = K::Output,
                   .innerFrame = "Effective PCC Thickness"}}},
        {.title = "Bonded Overlay Thickness",
         .rows = {{.variable = "BOLDEPTH",
                   .caption = "Bonded Overlay Thickness",
                   .units = kUnits,
                   .kind = K::Output}}},
    };
    d.tabOrder = {"BOLFUTDEPTH", "RIGE18",   "OLRIGREL", "OLRIGDEV", "EXISTMR",     "EXISTEC",
                  "EXISTJ",      "EXISTK",   "EXISTC",   "OLFUTPO",  "OLFUTPT",     "Command1",
                  "EXISTDEPTH",  "BOLFJC",   "BOLFDUR",  "BOLFFAT",  "BOLEFFDEPTH", "BOLDEPTH",
                  "Command3",    "Command5", "SSHelp"};
    d.enterTargets = {{"OLFUTPT", "BOLFJC"}, {"BOLDEPTH", "BOLFUTDEPTH"}};
    d.passive = {"EXISTMR", "EXISTEC", "EXISTJ", "EXISTK", "EXISTDEPTH", "BOLEFFDEPTH"};
    d.recalcAfterLeaving = {"BOLFUTDEPTH"};
    // A change to the effective thickness recomputes the bonded thickness in the store.
    d.recalcOnChange = {"BOLEFFDEPTH"};
    d.helpTargets = {
        {"EXISTK", [](OverlayScreen& s) { return OpenKValueHelp(s, false); }},
        {"BOLFJC", [](OverlayScreen& s) { return OpenJointCrackHelp(s, "BOLFJC", false); }}};
    // The only screen here that consumes the carried warning. After a help or cross-section
    // handover, activation shows the warning and then clears both warning flags, and Solve For
    // clears InputChangedWarning.
    d.consumesCarriedWarning = true;
    d.clearsDistressOnClose = true;
    return d;
}

OverlayDescriptor UnbondedPccDescriptor() {
    OverlayDescriptor d;
    d.name = "OvUP";
    d.caption = "Unbonded PCC Overlay";
    d.widthTwips = 10005;
    d.heightTwips = 6360;
    d.firstField = "UBOLFUTDEPTH";
    d.po = "OLFUTPO";
    d.pt = "OLFUTPT";
    d.result = "UBOLDEPTH";
    d.resultKey = "UBOLDEPTH";
    d.crossSection = "OvUPCS";
    // Unlike the other six, the solve button is named CmdSolveFor, which is the name tabOrder
    // uses.
    d.solveButton = "CmdSolveFor";
    d.solveCaption = kPlainSolveForButton;
    d.crossButton = "Command3";
    d.crossCaption = kPlainCrossSectionButton;
    // The overlay's rupture, elasticity and load transfer are typed here; only k and the existing
    // depth are carried.
    d.frames = {
        {.title = "Thickness For Future Traffic",
         .rows = {{.variable = "UBOLFUTDEPTH", .caption = "Future Thickness", .units = kUnits},
                  {.variable = "RIGE18", .caption = "Future ESALs", .units = kUnits},
                  {.variable = "OLRIGREL", .caption = "Reliability", .units = kUnits},
                  {.variable = "OLRIGDEV", .caption = "Overall Deviation"},
                  {.variable = "OLMR", .caption = "Modulus of Rupture", .units = kUnits},
                  {.variable = "OLEC", .caption = "Modulus of Elasticity", .units = kUnits},
                  {.variable = "OLJ", .caption = "Load Transfer, J"},
                  {.variable = "EXISTK",
                   .caption = "Mod. Subgrade Reaction, k",
                   .units = kUnits,
                   .kind = K::Carried},
                  {.variable = "EXISTC", .caption = "Drainage Coefficient"},
                  {.variable = "OLFUTPO", .caption = "Initial Serviceability"},
                  {.variable = "OLFUTPT", .caption = "Terminal Serviceability"}}},
        {.title = "Effective Thickness",
         .rows = {{.variable = "EXISTDEPTH",
                   .caption = "Existing PCC Thickness",
                   .units = kUnits,
                   .kind = K::Carried},
                  {.variable = "UBOLFJCU", .caption = "Joint/Cracks Adj. Factor "},
                  {.variable = "UBOLEFFDEPTH",
                   .caption = "",
                   .units = kUnits,
                   .kind = K::Output,
                   .innerFrame = "Effective PCC Thickness"}}},
        {.title = "Unbonded Overlay Thickness",
         .rows = {{.variable = "UBOLDEPTH",
                   .caption = "Unbonded Overlay Thickness",
                   .units = kUnits,
                   .kind = K::Output}}},
    };
    d.tabOrder = {"UBOLFUTDEPTH", "RIGE18",      "OLRIGREL",   "OLRIGDEV", "OLMR",
                  "OLEC",         "OLJ",         "EXISTK",     "EXISTC",   "OLFUTPO",
                  "OLFUTPT",      "CmdSolveFor", "EXISTDEPTH", "UBOLFJCU", "UBOLEFFDEPTH",
                  "UBOLDEPTH",    "Command3",    "cmdClose",   "SSHelp"};
    d.enterTargets = {{"OLFUTPT", "UBOLFJCU"}, {"UBOLDEPTH", "UBOLFUTDEPTH"}};
    d.passive = {"EXISTK", "EXISTDEPTH", "UBOLEFFDEPTH"};
    d.recalcAfterLeaving = {"UBOLFUTDEPTH"};
    d.recalcOnChange = {"UBOLEFFDEPTH"};
    // The joint and crack calculator opens with the unbonded text and hides the punchout row.
    d.helpTargets = {
        {"EXISTK", [](OverlayScreen& s) { return OpenKValueHelp(s, false); }},
        {"UBOLFJCU", [](OverlayScreen& s) { return OpenJointCrackHelp(s, "UBOLFJCU", true); }}};
    // Help on an empty OLEC stores the OLMR-based default first, as on whitetopping. Closing the
    // screen empties the joint and crack counts.
    d.defaultsOverlayModulus = true;
    d.clearsDistressOnClose = true;
    return d;
}

}  // namespace kv::overlay
