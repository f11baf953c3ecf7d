// The rigid, flexible and combined design screens driven through their real windows: values
// typed field by field, Solve For pressed with the mouse, results checked against the design
// equations.
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <cmath>
#include <cstdlib>

#include "calc/equations.h"
#include "calc/reliability.h"
#include "design/design_equations.h"
#include "design/design_texts.h"
#include "design/help_calculators.h"
#include "design_window_fixture.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/output_box.h"
#include "screens/solve_for.h"
#include "store/project_store.h"
#include "support/disk_faults.h"

namespace {

using kv::design::InputScreen;
using kv::design::kCrossSectionButtonControl;
using kv::design::kFlexibleSolveButtonControl;
using kv::design::kLayerButtonControl;
using kv::design::kSolveButtonControl;
using kvtest::DesignWindowTest;

double ZR(double r) {
    return *kv::calc::ReliabilityZR(r);
}

// W18 of the rigid equation from the stored values.
double RigidW18Stored() {
    auto w = kv::calc::RigidW18(
        kv::store::GetProjectRValue("DEPTH"), ZR(kv::store::GetProjectRValue("RIGREL")),
        kv::store::GetProjectRValue("RIGDEV"), kv::store::GetProjectRValue("MR"),
        kv::store::GetProjectRValue("EC"), kv::store::GetProjectRValue("J"),
        kv::store::GetProjectRValue("K"), kv::store::GetProjectRValue("C"),
        kv::store::GetProjectRValue("RIGPO"), kv::store::GetProjectRValue("RIGPT"));
    return w.value_or(-1);
}

double FlexibleW18Stored() {
    auto w = kv::calc::FlexibleW18(
        kv::store::GetProjectRValue("SN"), ZR(kv::store::GetProjectRValue("FLEXREL")),
        kv::store::GetProjectRValue("FLEXDEV"), kv::store::GetProjectRValue("RM"),
        kv::store::GetProjectRValue("FLEXPO"), kv::store::GetProjectRValue("FLEXPT"));
    return w.value_or(-1);
}

struct DesignValue {
    const char* variable;
    double value;
    double tolerance;  // of the solved value
};

// A rigid design: 10 in slab, 95 %, S0 0.35, S'c 650 psi, Ec 4,000,000 psi, J 3.2, k 150 pci,
// Cd 1.0, Po 4.5, Pt 2.5; its W18 from the equation.
const std::vector<DesignValue> kRigid = {
    {"DEPTH", 10.0, 0.02},   {"RIGE18", 0.0, 0.0}, {"RIGREL", 95.0, 0.05},
    {"RIGDEV", 0.35, 0.002}, {"MR", 650.0, 1.0},   {"EC", 4000000.0, 20000.0},
    {"J", 3.2, 0.01},        {"K", 150.0, 2.0},    {"C", 1.0, 0.005},
    {"RIGPO", 4.5, 0.01},    {"RIGPT", 2.5, 0.01},
};
const double kRigidW18 = kv::calc::RoundW18(
    *kv::calc::RigidW18(10, -1.645, 0.35, 650, 4000000, 3.2, 150, 1.0, 4.5, 2.5));

// A flexible design with a published result: SN 5 carries 2,838,600 ESAL.
const std::vector<DesignValue> kFlexible = {
    {"SN", 5.0, 0.01},        {"FLEXE18", 2838600.0, 0.0}, {"FLEXREL", 95.0, 0.05},
    {"FLEXDEV", 0.45, 0.002}, {"RM", 5000.0, 10.0},        {"FLEXPO", 4.2, 0.01},
    {"FLEXPT", 2.5, 0.01},
};

// Units as the solved state shows them (none for unit-less values and ESAL).
QString Units(const char* variable) {
    const std::string v = variable;
    if (v == "DEPTH") return "in";
    if (v == "RIGREL") return "percent";
    if (v == "MR" || v == "EC") return "psi";
    if (v == "K") return "pci";
    return "";
}

QString Text(double v) {
    return QString::number(v, 'f', 2);
}

std::vector<std::pair<const char*, QString>> DesignEntries(const std::vector<DesignValue>& design,
                                                           const char* e18, double w18) {
    std::vector<std::pair<const char*, QString>> out;
    for (const auto& d : design)
        out.emplace_back(d.variable, std::string(d.variable) == e18 ? QString::number(w18, 'f', 0)
                                                                    : Text(d.value));
    return out;
}

// --- full designs --------------------------------------------------------------------------

TEST_F(DesignWindowTest, RigidDesignSolvesForEachSolvableVariable) {
    InputScreen* s = open("DeR");
    ASSERT_NE(s, nullptr);
    enterAll(s, DesignEntries(kRigid, "RIGE18", kRigidW18));
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
    EXPECT_DOUBLE_EQ(stored("RIGE18"), kRigidW18);
    EXPECT_DOUBLE_EQ(stored("EC"), 4000000.0);
    EXPECT_TRUE(s->statusShowsWarning("SolveFor"));

    for (const auto& d : kRigid) {
        SCOPED_TRACE(d.variable);
        clickInto(s, d.variable);
        press(s, kSolveButtonControl);
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
        dialogs_.calls.clear();
        EXPECT_TRUE(kv::design::FormBalancedDeR);
        // The stored values balance the equation again.
        const double target = stored("RIGE18");
        EXPECT_NEAR(RigidW18Stored(), target, target * 0.002);
        if (std::string(d.variable) == "RIGE18") {
            EXPECT_NEAR(target, kRigidW18, kRigidW18 * 0.002);
        } else {
            EXPECT_NEAR(stored(d.variable), d.value, d.tolerance);
        }
        // The result is on the status display and in the box; the help button serves the field.
        EXPECT_EQ(s->statusCaption("SolveFor").count("\r\n"), 1);
        EXPECT_TRUE(s->statusCaption("SolveFor")
                        .endsWith(s->box(d.variable)->text() + " " + Units(d.variable)))
            << s->statusCaption("SolveFor").toStdString();
        EXPECT_EQ(s->box(d.variable)->text().toStdString(), shown(d.variable));
        EXPECT_EQ(s->solveForField(), d.variable);
    }
    if (const char* dir = std::getenv("KV_SCREENSHOT_DIR"))
        s->grab().save(QDir(dir).filePath("DeR_solved.png"));
}

TEST_F(DesignWindowTest, ThicknessBeyond20InchesIsStoredAsTheLimitButNotSolved) {
    InputScreen* s = open("DeR");
    ASSERT_NE(s, nullptr);
    const double w18 = kv::calc::RoundW18(
        *kv::calc::RigidW18(20.8, -1.645, 0.35, 650, 4000000, 3.2, 150, 1.0, 4.5, 2.5));
    enterAll(s, DesignEntries(kRigid, "RIGE18", w18));
    clickInto(s, "DEPTH");
    press(s, kSolveButtonControl);
    ASSERT_EQ(dialogs_.Messages(),
              std::vector<std::string>{
                  "The thickness needed, 20.8 in, is outside 4 to 20 in; 20.0 in was stored."});
    EXPECT_DOUBLE_EQ(stored("DEPTH"), 20.0);
    EXPECT_EQ(s->box("DEPTH")->text(), "20.00");
    EXPECT_TRUE(s->statusShowsWarning("SolveFor"));
    EXPECT_FALSE(kv::design::FormBalancedDeR);
}

TEST_F(DesignWindowTest, FlexibleDesignSolvesForEachVariable) {
    InputScreen* s = open("DeF");
    ASSERT_NE(s, nullptr);
    enterAll(s, DesignEntries(kFlexible, "FLEXE18", 2838600));
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;

    for (const auto& d : kFlexible) {
        SCOPED_TRACE(d.variable);
        clickInto(s, d.variable);
        press(s, kSolveButtonControl);
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
        dialogs_.calls.clear();
        EXPECT_TRUE(kv::design::FormBalancedDeF);
        const double target = stored("FLEXE18");
        EXPECT_NEAR(FlexibleW18Stored(), target, target * 0.002);
        if (std::string(d.variable) == "FLEXE18")
            EXPECT_NEAR(target, 2838600.0, 2838600.0 * 0.002);
        else
            EXPECT_NEAR(stored(d.variable), d.value, d.tolerance);
        EXPECT_EQ(s->solveForField(), d.variable);
    }
}

TEST_F(DesignWindowTest, MetricFlexibleDesignStoresEnglishValues) {
    kv::store::MetricFlag = -1;
    InputScreen* s = open("DeF");
    // 5,000 psi = 34.4738 MPa; SN 5 = 127 in the metric structural number.
    enterAll(s, {{"FLEXE18", "2838600"},
                 {"FLEXREL", "95"},
                 {"FLEXDEV", "0.45"},
                 {"RM", "34.4738"},
                 {"FLEXPO", "4.2"},
                 {"FLEXPT", "2.5"}});
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
    EXPECT_NEAR(stored("RM"), 5000.0, 0.01);
    clickInto(s, "SN");
    press(s, kSolveButtonControl);
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
    EXPECT_NEAR(stored("SN"), 5.0, 0.01);
    EXPECT_NEAR(s->box("SN")->text().toDouble(), 127.0, 0.25);
    // The metric structural number shows in millimetres on the status display.
    EXPECT_EQ(s->statusCaption("SolveFor"), "Structural Number\r\n" + s->box("SN")->text() + " mm");
}

// --- the serviceability check --------------------------------------------------------------

struct ServiceabilityCase {
    const char* screen;
    const char* button;
    const char* po;
    const char* pt;
    QString poText, ptText;
    bool solves;
};

TEST_F(DesignWindowTest, SolveForChecksTheServiceabilitiesFirst) {
    const std::vector<ServiceabilityCase> cases = {
        {"DeF", kSolveButtonControl, "FLEXPO", "FLEXPT", "2.5", "2.5", false},  // Pt = Po
        {"DeF", kSolveButtonControl, "FLEXPO", "FLEXPT", "2.0", "2.5", false},  // Pt above Po
        {"DeF", kSolveButtonControl, "FLEXPO", "FLEXPT", "", "2.5", false},     // Po empty
        {"DeF", kSolveButtonControl, "FLEXPO", "FLEXPT", "4.2", "", false},     // Pt empty
        {"DeF", kSolveButtonControl, "FLEXPO", "FLEXPT", "abc", "2.5", false},  // text
        {"DeF", kSolveButtonControl, "FLEXPO", "FLEXPT", "4.2", "2.5", true},
        {"DeR", kSolveButtonControl, "RIGPO", "RIGPT", "4.5", "4.5", false},
        {"DeR", kSolveButtonControl, "RIGPO", "RIGPT", "4.5", "", false},
        {"DeR", kSolveButtonControl, "RIGPO", "RIGPT", "4.5", "2.5", true},
        {"DeS", kSolveButtonControl, "RIGPO", "RIGPT", "3", "3", false},
        {"DeS", kFlexibleSolveButtonControl, "FLEXPO", "FLEXPT", "", "", false},
        {"DeS", kFlexibleSolveButtonControl, "FLEXPO", "FLEXPT", "4.2", "2.5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " Po '" + c.poText.toStdString() + "' Pt '" +
                     c.ptText.toStdString() + "'");
        ASSERT_TRUE(kv::store::NewProject());
        kv::screens::ResetEngineState();
        InputScreen* s = open(c.screen);
        const bool rigid = std::string(c.po) == "RIGPO";
        // Everything but the unknown (the thickness or structural number) is entered.
        if (rigid)
            enterAll(s, {{"RIGE18", "5000000"},
                         {"RIGREL", "95"},
                         {"RIGDEV", "0.35"},
                         {"MR", "650"},
                         {"EC", "4000000"},
                         {"J", "3.2"},
                         {"K", "150"},
                         {"C", "1"}});
        else
            enterAll(
                s,
                {{"FLEXE18", "2838600"}, {"FLEXREL", "95"}, {"FLEXDEV", "0.45"}, {"RM", "5000"}});
        // The serviceabilities typed and left; a text that is no number is put in the box
        // without leaving it (leaving would refuse it).
        const bool numbers = !c.poText.contains("abc");
        if (numbers) enterAll(s, {{c.po, c.poText}, {c.pt, c.ptText}});
        const char* unknown = rigid ? "DEPTH" : "SN";
        clickInto(s, unknown);
        if (!numbers) {
            s->box(c.po)->setText(c.poText);
            s->box(c.pt)->setText(c.ptText);
        }
        dialogs_.calls.clear();
        press(s, c.button);
        if (c.solves) {
            EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
            EXPECT_GT(stored(unknown), 0.0);
        } else {
            ASSERT_EQ(dialogs_.calls.size(), 1u);
            EXPECT_EQ(dialogs_.calls[0].text, "          Error:   Pt  >=  Po          ");
            EXPECT_EQ(dialogs_.calls[0].title, "Values");
            EXPECT_EQ(dialogs_.calls[0].buttons, kv::sys::Buttons::OK);
            EXPECT_EQ(dialogs_.calls[0].icon, kv::sys::Icon::None);
            EXPECT_EQ(shown(unknown), "");
        }
        for (int i = 0; i < 4; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        dialogs_.answers.clear();
    }
}

// --- the combined screen -------------------------------------------------------------------

TEST_F(DesignWindowTest, CombinedScreenButtonsServeTheirOwnSide) {
    InputScreen* s = open("DeS");
    enterAll(s, DesignEntries(kRigid, "RIGE18", kRigidW18));
    enterAll(s, DesignEntries(kFlexible, "FLEXE18", 2838600));
    EXPECT_TRUE(s->statusShowsWarning("SolveFor"));
    EXPECT_TRUE(s->statusShowsWarning("SolveFor2"));
    dialogs_.calls.clear();

    // Cursor in SN: the rigid button solves nothing and says which side's field to select.
    kv::store::SetProjectValue("SN", kv::vb::Null, kv::vb::Null, kv::vb::Null);
    clickInto(s, "SN");
    press(s, kSolveButtonControl);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kv::design::kMsgSelectRigidField});
    dialogs_.calls.clear();
    EXPECT_EQ(shown("SN"), "");
    EXPECT_TRUE(s->statusShowsWarning("SolveFor"));
    // The flexible button solves for SN and shows it on the second display.
    clickInto(s, "SN");
    press(s, kFlexibleSolveButtonControl);
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
    EXPECT_NEAR(stored("SN"), 5.0, 0.01);
    EXPECT_TRUE(s->statusCaption("SolveFor2").startsWith("Structural Number\r\n"));
    EXPECT_TRUE(s->statusShowsWarning("SolveFor"));
    EXPECT_TRUE(kv::design::FormBalancedDeS2);

    // Cursor in DEPTH: the reverse.
    kv::store::SetProjectValue("DEPTH", kv::vb::Null, kv::vb::Null, kv::vb::Null);
    clickInto(s, "DEPTH");
    press(s, kFlexibleSolveButtonControl);
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kv::design::kMsgSelectFlexibleField});
    dialogs_.calls.clear();
    EXPECT_EQ(shown("DEPTH"), "");
    clickInto(s, "DEPTH");
    press(s, kSolveButtonControl);
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
    EXPECT_NEAR(stored("DEPTH"), 10.0, 0.02);
    EXPECT_TRUE(s->statusCaption("SolveFor").startsWith("PCC Slab Thickness\r\n"));
    EXPECT_TRUE(kv::design::FormBalancedDeS);

    // Each side's index reaches its own equation: reliability of the flexible side.
    clickInto(s, "FLEXREL");
    press(s, kFlexibleSolveButtonControl);
    EXPECT_NEAR(stored("FLEXREL"), 95.0, 0.05);
    EXPECT_TRUE(s->statusCaption("SolveFor2").startsWith("Flexible Reliability\r\n"));
}

TEST_F(DesignWindowTest, CombinedScreenChangedFieldWarnsItsOwnSide) {
    InputScreen* s = open("DeS");
    enter(s, "SN", "4");
    EXPECT_FALSE(s->statusShowsWarning("SolveFor"));
    EXPECT_TRUE(s->statusShowsWarning("SolveFor2"));
}

struct CloseCase {
    bool rigidWarning, flexibleWarning;
    kv::sys::Answer answer;
    bool closes;
    bool balancedDeS;   // after the close
    bool keepsDeS2;     // the flexible flag keeps the value it had before the close
    bool balancedDeS2;  // else its value after the close
};

TEST_F(DesignWindowTest, CombinedScreenAsksOnceOnClose) {
    const std::vector<CloseCase> cases = {
        // Both sides warned: one question; the flexible flag keeps its value.
        {true, true, kv::sys::Answer::Yes, true, false, true, false},
        {true, true, kv::sys::Answer::No, false, false, true, false},
        // Only the rigid side warned: the flexible flag is left as it was.
        {true, false, kv::sys::Answer::Yes, true, false, true, false},
        // Only the flexible side warned: its question.
        {false, true, kv::sys::Answer::Yes, true, true, false, false},
        {false, true, kv::sys::Answer::No, false, true, false, false},
        // Nothing pending: no question, both balanced.
        {false, false, kv::sys::Answer::Yes, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rigidWarning) + std::to_string(c.flexibleWarning) +
                     (c.answer == kv::sys::Answer::Yes ? " Yes" : " No"));
        // Each case in a project of its own: a warning is kept with the project's values.
        ASSERT_TRUE(kv::store::NewProject());
        kv::screens::ResetEngineState();
        InputScreen* s = open("DeS");
        if (c.rigidWarning) {
            enter(s, "DEPTH", "9");
        }
        if (c.flexibleWarning) {
            enter(s, "FLEXPT", "2.5");
        }
        // A flexible flag that differs from what the flexible side would get on its own.
        kv::design::FormBalancedDeS2 = c.rigidWarning || c.flexibleWarning;
        const bool before = kv::design::FormBalancedDeS2;
        dialogs_.calls.clear();
        dialogs_.answers = {c.answer};
        const bool closed = kv::screens::WindowRegistry::instance().close("DeS");
        QApplication::processEvents();
        EXPECT_EQ(closed, c.closes);
        const size_t questions = (c.rigidWarning || c.flexibleWarning) ? 1u : 0u;
        ASSERT_EQ(dialogs_.calls.size(), questions);
        if (questions) {
            EXPECT_EQ(dialogs_.calls[0].title, "Not Solved");
            EXPECT_EQ(dialogs_.calls[0].buttons, kv::sys::Buttons::YesNo);
        }
        EXPECT_EQ(kv::design::FormBalancedDeS, c.balancedDeS);
        EXPECT_EQ(kv::design::FormBalancedDeS2, c.keepsDeS2 ? before : c.balancedDeS2);
        dialogs_.answers = {kv::sys::Answer::Yes, kv::sys::Answer::Yes};
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}

TEST_F(DesignWindowTest, EnterWalksTheCombinedScreenAcrossBothSides) {
    InputScreen* s = open("DeS");
    clickInto(s, "DEPTH");
    QStringList visited;
    for (int i = 0; i < 19; ++i) {
        visited << QApplication::focusWidget()->objectName();
        key(Qt::Key_Return);
    }
    EXPECT_EQ(visited.join(" "),
              "DEPTH RIGE18 RIGREL RIGDEV MR EC J C K RIGPO RIGPT SN FLEXE18 FLEXREL FLEXDEV RM "
              "FLEXPO FLEXPT DEPTH");
}

TEST_F(DesignWindowTest, EnterWalksTheFlexibleBoxesTopToBottomAndWraps) {
    InputScreen* s = open("DeF");
    clickInto(s, "SN");
    QStringList visited;
    for (int i = 0; i < 8; ++i) {
        visited << QApplication::focusWidget()->objectName();
        key(Qt::Key_Return);
    }
    EXPECT_EQ(visited.join(" "), "SN FLEXE18 FLEXREL FLEXDEV RM FLEXPO FLEXPT SN");
}

// --- the EC default ------------------------------------------------------------------------

struct EcCase {
    const char* screen;
    QString mr;  // typed modulus of rupture ("" leaves it empty)
    QString ec;  // typed modulus of elasticity
    bool metric;
    const char* ec_after;  // EC as shown afterwards
};

TEST_F(DesignWindowTest, HelpInAnEmptyElasticModulusStoresTheDefault) {
    const std::vector<EcCase> cases = {
        {"DeR", "650", "", false, "4,387,500"},
        {"DeS", "650", "", false, "4,387,500"},
        {"DeR", "", "", false, ""},  // nothing to default from: EC stays empty
        {"DeS", "", "", false, ""},
        {"DeR", "650", "3000000", false, "3,000,000"},  // a value is kept
        {"DeR", "4.5", "", true, "30,375"},             // MPa: 6750 x 4.5 MPa
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " MR '" + c.mr.toStdString() + "' EC '" +
                     c.ec.toStdString() + "'");
        ASSERT_TRUE(kv::store::NewProject());
        kv::store::MetricFlag = c.metric ? -1 : 0;
        InputScreen* s = open(c.screen);
        if (!c.mr.isEmpty()) enterAll(s, {{"MR", c.mr}});
        if (!c.ec.isEmpty()) enterAll(s, {{"EC", c.ec}});
        clickInto(s, "EC");
        dialogs_.calls.clear();
        press(s, "SSHelp");
        EXPECT_EQ(shown("EC"), c.ec_after);
        // The field help opened for EC shows the value stored.
        auto* help = dynamic_cast<kv::screens::HelpForm*>(
            kv::screens::WindowRegistry::instance().find("HelpForm"));
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->textBox->text().toStdString(), c.ec_after);
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
        kv::screens::WindowRegistry::instance().closeAll();
        dialogs_.answers.clear();
        QApplication::processEvents();
        kv::store::MetricFlag = 0;
    }
}

// --- help routing ------------------------------------------------------------------------

struct HelpCase {
    const char* screen;
    const char* field;
    const char* window;  // the window the help button opens
};

TEST_F(DesignWindowTest, HelpButtonRoutesEachFieldToItsWindow) {
    kv::screens::RegisterHelpWindows();
    kv::design::RegisterHelpCalculators();
    const std::vector<HelpCase> cases = {
        {"DeR", "DEPTH", "HelpForm"},  {"DeR", "K", "H_K"},    {"DeR", "EC", "HelpForm"},
        {"DeF", "RM", "H_SRM"},        {"DeF", "SN", "H_SN"},  {"DeF", "FLEXREL", "HelpForm"},
        {"DeS", "K", "H_K"},           {"DeS", "RM", "H_SRM"}, {"DeS", "SN", "HelpForm"},
        {"DeS", "FLEXPT", "HelpForm"},
    };
    auto& registry = kv::screens::WindowRegistry::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + "." + c.field);
        InputScreen* s = open(c.screen);
        clickInto(s, c.field);
        press(s, "SSHelp");
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
        kv::screens::Form* opened = registry.find(c.window);
        ASSERT_NE(opened, nullptr);
        for (const char* other : {"H_K", "H_SRM", "H_SN", "HelpForm"}) {
            if (std::string(other) == c.window) continue;
            EXPECT_EQ(registry.find(other), nullptr) << other;
        }
        if (std::string(c.window) == "H_SRM") {
            EXPECT_EQ(kv::screens::HelpTargetVariable.toString(), "RM");
        }
        if (std::string(c.window) == "H_K") {
            EXPECT_EQ(storedText("FormName"), c.screen);
            EXPECT_EQ(storedText("FieldName"), "K");
        }
        dialogs_.answers = {kv::sys::Answer::Yes, kv::sys::Answer::Yes, kv::sys::Answer::Yes};
        registry.closeAll();
        QApplication::processEvents();
        dialogs_.calls.clear();
        dialogs_.answers.clear();
    }
}

TEST_F(DesignWindowTest, F1StoresTheChangedFieldThenOpensItsHelp) {
    kv::screens::RegisterHelpWindows();
    InputScreen* s = open("DeF");
    typeInto(s, "FLEXREL", "90");
    key(Qt::Key_F1);
    EXPECT_DOUBLE_EQ(stored("FLEXREL"), 90.0);
    EXPECT_TRUE(s->statusShowsWarning("SolveFor"));
    EXPECT_NE(kv::screens::WindowRegistry::instance().find("HelpForm"), nullptr);
    EXPECT_TRUE(kv::screens::InputChangedWarning);
}

// --- windows opened by name ----------------------------------------------------------------

class StubWindow : public kv::screens::Form {
  public:
    explicit StubWindow(const QString& name) : Form(name) {
        addHiddenText("FieldName");
        addHiddenText("FormName");
    }
};

TEST_F(DesignWindowTest, ButtonsOpenTheirWindowsByNameOnceRegistered) {
    auto& registry = kv::screens::WindowRegistry::instance();
    InputScreen* s = open("DeF");
    // Not registered yet: the buttons do nothing.
    press(s, kCrossSectionButtonControl);
    press(s, kLayerButtonControl);
    EXPECT_EQ(registry.find("DeFCS"), nullptr);
    EXPECT_EQ(shown("SNCarry"), "SN");
    for (const char* name : {"DeRCS", "DeFCS", "DeSCS", "LayDet", "H_K", "H_SRM", "H_SN"})
        registry.registerWindow(name, [name] { return new StubWindow(name); });

    press(s, kCrossSectionButtonControl);
    EXPECT_NE(registry.find("DeFCS"), nullptr);
    press(s, kLayerButtonControl);
    EXPECT_NE(registry.find("LayDet"), nullptr);

    // The resilient modulus goes to its calculator with the target RM.
    s = open("DeF");
    clickInto(s, "RM");
    press(s, "SSHelp");
    ASSERT_NE(registry.find("H_SRM"), nullptr);
    EXPECT_EQ(registry.find("H_SRM")->hiddenText("FieldName")->text(), "RM");
    EXPECT_EQ(kv::screens::HelpTargetVariable.toString(), "RM");

    // k on the rigid screen goes to the k-value calculator, caller named.
    InputScreen* r = open("DeR");
    clickInto(r, "K");
    press(r, "SSHelp");
    ASSERT_NE(registry.find("H_K"), nullptr);
    EXPECT_EQ(registry.find("H_K")->hiddenText("FormName")->text(), "DeR");
    EXPECT_EQ(storedText("FormName"), "DeR");
    EXPECT_EQ(storedText("FieldName"), "K");
}

TEST_F(DesignWindowTest, CrossSectionCarriesTheWarningOfEachSide) {
    auto& registry = kv::screens::WindowRegistry::instance();
    registry.registerWindow("DeSCS", [] { return new StubWindow("DeSCS"); });
    InputScreen* s = open("DeS");
    typeInto(s, "FLEXREL", "90");
    press(s, kCrossSectionButtonControl);
    EXPECT_FALSE(kv::screens::InputChangedWarning);
    EXPECT_TRUE(kv::screens::InputChangedWarning2);
    ASSERT_TRUE(registry.close("DeSCS"));
    registry.activate(s);
    QApplication::processEvents();
    EXPECT_TRUE(s->statusShowsWarning("SolveFor2"));
    EXPECT_FALSE(s->statusShowsWarning("SolveFor"));
}

// The project window as the rigid screen sees it: a window that refreshes its overlay options.
class OverlayOptionsWindow : public kv::screens::Form {
    Q_OBJECT
  public:
    OverlayOptionsWindow() : Form("TabForm") {
        kv::screens::ProjectWindow().updateOverlayOptions = [this] { ++refreshed; };
    }
    ~OverlayOptionsWindow() override { kv::screens::ProjectWindow() = {}; }
    int refreshed = 0;
};

TEST_F(DesignWindowTest, RigidScreenRefreshesTheOverlayOptionsBeforeItsCloseQuestion) {
    auto& registry = kv::screens::WindowRegistry::instance();
    registry.registerWindow("TabForm", [] { return new OverlayOptionsWindow(); });
    auto* tab = static_cast<OverlayOptionsWindow*>(registry.show("TabForm"));
    ASSERT_NE(tab, nullptr);
    InputScreen* s = open("DeR");
    enter(s, "J", "3.2");
    ASSERT_TRUE(s->statusShowsWarning("SolveFor"));
    // No keeps the screen open; the options were refreshed all the same.
    dialogs_.answers = {kv::sys::Answer::No};
    EXPECT_FALSE(registry.close("DeR"));
    EXPECT_EQ(tab->refreshed, 1);
    EXPECT_FALSE(kv::design::FormBalancedDeR);
    dialogs_.answers = {kv::sys::Answer::Yes};
    EXPECT_TRUE(registry.close("DeR"));
    EXPECT_EQ(tab->refreshed, 2);
    // The other design screens leave them alone.
    open("DeS");
    open("DeF");
    EXPECT_TRUE(registry.close("DeS"));
    EXPECT_TRUE(registry.close("DeF"));
    EXPECT_EQ(tab->refreshed, 2);
    registry.close("TabForm");
}

// --- the windows themselves ----------------------------------------------------------------

TEST_F(DesignWindowTest, EveryControlIsVisibleInsideItsWindow) {
    const char* dir = std::getenv("KV_SCREENSHOT_DIR");
    for (const char* name : {"DeR", "DeF", "DeS"}) {
        InputScreen* s = open(name);
        ASSERT_NE(s, nullptr);
        // The window's frame shows the whole of its contents.
        ASSERT_NE(s->subWindow(), nullptr);
        EXPECT_TRUE(s->subWindow()->rect().contains(
            QRect(s->mapTo(s->subWindow(), QPoint(0, 0)), s->size())));
        EXPECT_GE(s->width(), s->minimumWidth());
        EXPECT_GE(s->height(), s->minimumHeight());
        const QRect inside = s->rect();
        QList<QRect> boxes;
        for (QWidget* c : s->controls()) {
            if (c->property("kvHiddenState").toBool()) continue;
            SCOPED_TRACE(std::string(name) + "." + c->objectName().toStdString());
            EXPECT_TRUE(c->isVisible());
            const QRect r(c->mapTo(s, QPoint(0, 0)), c->size());
            EXPECT_TRUE(inside.contains(r))
                << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            for (const QRect& other : boxes) EXPECT_FALSE(other.intersects(r));
            boxes << r;
        }
        if (dir) s->grab().save(QDir(dir).filePath(QString(name) + ".png"));
    }
}

// Numbers no box can show whole (from a file written elsewhere) never widen the window past the
// screen, so that every box beside them still shows its own figure inside the window.
TEST_F(DesignWindowTest, AFigureWiderThanTheScreenNeverWidensTheWindowPastIt) {
    kv::store::SetProjectRValue("RIGE18", 1.7976931348623157e308);
    kv::store::SetProjectRValue("J", -1e300);
    kv::store::SetProjectRValue("RIGREL", 90);
    InputScreen* s = open("DeR");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->subWindow(), nullptr);
    // The window grows, when it must, once its layout has taken a widened box in.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const int screenWidth = s->screen()->availableGeometry().width();
    EXPECT_LE(s->subWindow()->width(), screenWidth);
    for (const char* name : {"RIGREL", "DEPTH", "J"}) {
        SCOPED_TRACE(name);
        QLineEdit* b = s->box(name);
        ASSERT_NE(b, nullptr);
        const QRect r(b->mapTo(s, QPoint(0, 0)), b->size());
        EXPECT_TRUE(s->rect().contains(r)) << r.x() << " " << r.width() << " in " << s->width();
    }
    EXPECT_EQ(s->box("RIGREL")->text(), "90.00");
    EXPECT_GE(s->box("RIGREL")->width(),
              kv::screens::BoxWidthForText(*s->box("RIGREL"), s->box("RIGREL")->text()));
}

// The input rows the screens build in code come in the order of their Field rows' FieldOrder,
// one box per row and none more.
TEST_F(DesignWindowTest, InputRowsFollowTheFieldOrderOfTheProgramDatabase) {
    for (const char* screen : {"DeR", "DeF", "DeS"}) {
        InputScreen* s = open(screen);
        ASSERT_NE(s, nullptr) << screen;
        QStringList built;
        for (int i = 0; i < s->controlCount(); ++i) {
            QWidget* c = s->control(i);
            if (c && s->box(c->objectName()) == c) built << c->objectName();
        }
        QStringList data;
        auto rs = kv::store::ProgramDatabase->OpenRecordset(
            "SELECT Name FROM Field WHERE Screen = ? ORDER BY FieldOrder",
            kv::db::RecordsetType::Snapshot, {kv::vb::Variant(screen)});
        for (; !rs->Eof(); rs->MoveNext())
            data << QString::fromStdString(rs->Field("Name").toString());
        EXPECT_EQ(built, data) << screen;
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}

// The disk of the program folder fills up while the user types: each entry that cannot be
// stored is told, with the reason, and nothing typed is lost silently.
class DesignOnAFullDiskTest : public DesignWindowTest {
  protected:
    kvtest::DiskFaults faults;  // before the fixture opens the work file
};

TEST_F(DesignOnAFullDiskTest, EachTypedValueTheDiskRefusesIsToldWithTheReason) {
    InputScreen* s = open("DeR");
    ASSERT_NE(s, nullptr);
    enterAll(s, {{"RIGPO", "4.50"}});
    dialogs_.calls.clear();
    faults.FillDisk(kv::store::WorkFilePath());
    enterAll(s, {{"MR", "650.00"}, {"EC", "4000000.00"}, {"J", "3.20"}});
    EXPECT_GT(faults.refusedWrites, 0);
    // Each refused entry is told once, what its recalculation could not store with it.
    std::vector<std::string> expected;
    for (const char* name : {"MR", "EC", "J"})
        expected.push_back(std::string("The value of ") + name +
                           " could not be stored: database or disk is full.");
    EXPECT_EQ(dialogs_.Messages(), expected);

    // With room again, what is typed is stored, and what was refused is not there.
    faults.FreeDisk();
    enterAll(s, {{"K", "150.00"}});
    EXPECT_DOUBLE_EQ(stored("K"), 150.0);
    EXPECT_DOUBLE_EQ(stored("RIGPO"), 4.5);
    EXPECT_DOUBLE_EQ(stored("MR"), 0.0);
    EXPECT_EQ(dialogs_.Messages().size(), 3u);
}

}  // namespace

#include "design_screens_test.moc"
