// Each overlay report prints the inputs its own screen solved with: its own adjustment factors
// with their descriptions, the existing pavement's k, its own layers, and the distress counts
// only when they are those its joint and crack factor came from. Read back from the printed PDF
// of a report run of the Reports tab.
#include <regex>

#include "overlay/overlay_screen.h"
#include "pdf_text.h"
#include "report_run_fixture.h"
#include "shell/shell_services.h"
#include "shell/window_catalog.h"
#include "support/waits.h"

namespace {

using kv::vb::Null;
namespace rp = kv::reports;

using kvtest::Flat;

class OverlayReportInputs : public kvtest::ReportRunTest {
  protected:
    void put(const char* name, const char* value) { kvtest::PutValue(name, Null, Null, value); }

    // A project whose screens hold factors that tell each other apart: each overlay's own
    // durability and fatigue factors differ from those of the other screens, the existing
    // pavement's k from the new rigid design's, and the k calculator's inputs give neither.
    void storeProject() {
        for (auto [name, value] :
             {std::pair{"K", "72"}, {"EXISTK", "125.1"},   {"MRSG", "5000"},
              {"MRSB", "15000"},    {"SBD", "6"},          {"SGD", "10"},
              {"LS", "1"},          {"ACACPCFJC", "0.96"}, {"ACACPCFDUR", "0.85"},
              {"ACACPCACT", "3.5"}, {"ACACPCFAC", "0.9"},  {"ACPCFJC", "0.98"},
              {"ACPCFDUR", "0.90"}, {"ACPCFFAT", "0.95"},  {"BOLFJC", "0.94"},
              {"BOLFDUR", "0.96"},  {"BOLFFAT", "0.97"},   {"UBOLFJCU", "0.92"},
              {"EXISTRM", "4500"},  {"EXISTRM2", "6200"}})
            put(name, value);
    }
};

// The seven overlay reports side by side: what each prints, and what belongs to another screen
// and must not be on its page. Expected values are those put into the project above.
TEST_F(OverlayReportInputs, EachOverlayReportPrintsItsOwnScreensInputs) {
    const std::string durabilityCracking =
        "Durability Durability cracking exists, but no spalling.";
    const std::string durabilitySubstantial =
        "Durability Substancial cracking and some spalling exists.";
    const std::string durabilityExtensive =
        "Durability Extensive cracking and severe spalling exists.";
    const std::string fatigueFew = "Fatigue Few transverse cracks/punchouts exist.";
    const std::string fatigueSignificant =
        "Fatigue A significant number of transverse cracks/punchouts exist.";
    const std::string ownK = "Effective modulus of subgrade reaction (k) 125.1 pci";
    struct Case {
        const char* what;
        const char* control;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    } cases[] = {
        {"bonded overlay",
         "rbOVopBP",
         {"Durability adjustment factor (Fdur) 0.96", "Fatigue adjustment factor (Ffat) 0.97",
          durabilityCracking, fatigueFew, ownK, "Subgrade resilient modulus (MR) not used"},
         {durabilityExtensive, fatigueSignificant, "72.0"}},
        {"unbonded overlay",
         "rbOVopUP",
         {"Joint and crack adjustment factor (Fjcu) 0.92",
          "Modulus of subgrade reaction (k) 125.1"},
         {"Durability", "Fatigue", "Punchouts", "72.0"}},
        {"whitetopping", "rbOVopWT", {ownK}, {"72.0", "Durability", "Fatigue"}},
        {"AC overlay of AC/PCC",
         "rbOVopAAP",
         {"Durability adjustment factor (Fdur) 0.85", durabilityExtensive,
          "AC thickness (Dac) 3.50 in", "AC quality adjustment factor (Fac) 0.90", ownK},
         {"Fatigue", "0.95", "72.0"}},
        {"AC overlay of PCC",
         "rbOVopAP",
         {"Durability adjustment factor (Fdur) 0.90", "Fatigue adjustment factor (Ffat) 0.95",
          durabilitySubstantial, fatigueSignificant},
         {durabilityExtensive, fatigueFew, "72.0"}},
        {"AC overlay of AC",
         "rbOVopAA",
         {"Design subgrade resilient modulus (MR) 4,500.0 psi"},
         {"Durability", "Fatigue", "72.0"}},
        {"AC overlay of fractured PCC",
         "rbOVopAFP",
         {"Design subgrade resilient modulus (MR) 6,200.0 psi"},
         {"Durability", "Fatigue", "72.0"}},
    };
    storeProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string page = printed(c.control);
        for (const std::string& s : c.shown)
            EXPECT_NE(page.find(s), std::string::npos) << s << "\n" << page;
        for (const std::string& s : c.absent)
            EXPECT_EQ(page.find(s), std::string::npos) << s << "\n" << page;
    }
}

// The distress counts print when they give the screen's own joint and crack factor (the unbonded
// overlay's Fjcu leaves the punchouts out), with their unit; otherwise the report says that no
// counts are kept with the factor instead of printing 0.
TEST_F(OverlayReportInputs, DistressCountsPrintOnlyWithTheFactorTheyGave) {
    storeProject();
    struct Case {
        const char* what;
        const char* control;
        const char* factor;
        const char* value;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    } cases[] = {
        // 20 + 10 + 15 = 45: Fjc = 1 - 0.00232 * 45 = 0.8956.
        {"bonded, factor from the counts",
         "rbOVopBP",
         "BOLFJC",
         "0.90",
         {"Deteriorated joints 20 per mile", "Deteriorated cracks 10 per mile",
          "Punchouts 15 per mile"},
         {"none kept"}},
        {"bonded, factor typed",
         "rbOVopBP",
         "BOLFJC",
         "0.94",
         {"Distress counts none kept with the factor"},
         {"Deteriorated joints", "per mile"}},
        // 20 + 10 = 30 without the punchouts: Fjcu = 1 - 0.00106 * 30 = 0.968.
        {"unbonded, factor from the counts",
         "rbOVopUP",
         "UBOLFJCU",
         "0.97",
         {"Deteriorated joints 20 per mile", "Deteriorated cracks 10 per mile"},
         {"Punchouts", "none kept"}},
        {"AC overlay of PCC, factor typed",
         "rbOVopAP",
         "ACPCFJC",
         "0.98",
         {"none kept"},
         {"Deteriorated joints"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("APDETJTS", "20");
        put("APDETCRKS", "10");
        put("APDETPNCH", "15");
        put(c.factor, c.value);
        const std::string page = printed(c.control);
        for (const std::string& s : c.shown)
            EXPECT_NE(page.find(s), std::string::npos) << s << "\n" << page;
        for (const std::string& s : c.absent)
            EXPECT_EQ(page.find(s), std::string::npos) << s << "\n" << page;
    }
}

// The bonded overlay built through its window: values typed, the joint and crack factor from the
// calculator its help button opens, Solve For pressed. Printed with File > Print while the screen
// is open, the report carries the screen's own factors, the existing pavement's k and the counts
// the factor came from; from the Reports tab after the screen closed (which empties the counts)
// the same factors, and no counts.
TEST_F(OverlayReportInputs, BondedOverlayBuiltThroughItsWindow) {
    kv::shell::RegisterProgramWindows();
    auto& registry = kv::screens::WindowRegistry::instance();
    for (auto [name, value] : {std::pair{"EXISTMR", "650"},
                               {"EXISTEC", "4000000"},
                               {"EXISTJ", "3.2"},
                               {"EXISTK", "200"},
                               {"EXISTDEPTH", "8"},
                               {"K", "72"},
                               {"ACACPCFDUR", "0.85"},
                               {"ACPCFFAT", "0.95"}})
        put(name, value);
    auto* s = qobject_cast<kv::overlay::OverlayScreen*>(registry.show("OvBP"));
    ASSERT_NE(s, nullptr);
    QApplication::processEvents();
    enterAll(s, {{"RIGE18", "5000000"},
                 {"OLRIGREL", "90"},
                 {"OLRIGDEV", "0.39"},
                 {"EXISTC", "1"},
                 {"OLFUTPO", "4.5"},
                 {"OLFUTPT", "2.5"},
                 {"BOLFDUR", "0.96"},
                 {"BOLFFAT", "0.97"}});
    clickInto(s, "BOLFJC");
    QTest::mouseClick(s->button("SSHelp"), Qt::LeftButton);
    kv::screens::Form* fjc = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (fjc = registry.find("FjcHelp")) != nullptr; },
                                kvtest::kEventTimeoutMs));
    enter(fjc, "APDETJTS", "20");
    enter(fjc, "APDETCRKS", "10");
    auto* ok = qobject_cast<QAbstractButton*>(fjc->controlByName("CmdClose"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return registry.find("FjcHelp") == nullptr; },
                                kvtest::kEventTimeoutMs));
    registry.activate(s);
    QApplication::processEvents();
    clickInto(s, "BOLFUTDEPTH");
    QTest::mouseClick(s->button(s->descriptor().solveButton), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([] { return kv::overlay::FormBalancedOvBP; }, kvtest::kEventTimeoutMs));
    ASSERT_EQ(s->box("BOLFJC")->text(), QString("0.93"));  // 30 counts: 1 - 0.00232 * 30

    const std::vector<std::string> own = {
        "Joint and crack adjustment factor (Fjc) 0.93",
        "Durability adjustment factor (Fdur) 0.96",
        "Fatigue adjustment factor (Ffat) 0.97",
        "Durability Durability cracking exists, but no spalling.",
        "Fatigue Few transverse cracks/punchouts exist.",
        "Effective modulus of subgrade reaction (k) 200.0 pci",
        "Slab thickness for future traffic (Df) " + s->box("BOLFUTDEPTH")->text().toStdString(),
        "Bonded overlay thickness (Dol) " + s->box("BOLDEPTH")->text().toStdString()};
    const std::vector<std::string> others = {"Extensive cracking", "A significant number", "72.0"};

    kv::screens::CurrentForm = s;
    kv::shell::PrintCurrent();
    ASSERT_EQ(windows().size(), 1u);
    const int before = printer_.printed;
    QTest::mouseClick(windows()[0]->button("PrintRep"), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return printer_.printed == before + 1; }, kvtest::kEventTimeoutMs));
    std::string page;
    for (const std::string& p : kvtest::PdfPages(pdf_.path)) page += p;
    page = Flat(page);
    for (const std::string& t : own)
        EXPECT_NE(page.find(t), std::string::npos) << t << "\n" << page;
    for (const std::string& t : others) EXPECT_EQ(page.find(t), std::string::npos) << t;
    EXPECT_NE(page.find("Deteriorated joints 20 per mile"), std::string::npos) << page;
    EXPECT_NE(page.find("Deteriorated cracks 10 per mile"), std::string::npos) << page;
    for (auto* w : windows()) w->closeWindow();

    registry.activate(s);
    QTest::mouseClick(s->button(s->descriptor().closeButton), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return registry.find("OvBP") == nullptr; }, kvtest::kEventTimeoutMs));
    page = printed("rbOVopBP");
    for (const std::string& t : own)
        EXPECT_NE(page.find(t), std::string::npos) << t << "\n" << page;
    for (const std::string& t : others) EXPECT_EQ(page.find(t), std::string::npos) << t;
    EXPECT_NE(page.find("Distress counts none kept with the factor"), std::string::npos) << page;
    for (const char* screen : {"OvAA", "OvAFP", "OvWT", "OvAAP", "OvAP", "OvBP", "OvUP"})
        kv::screens::SetScreenResultsCheck(screen, nullptr);
}

}  // namespace
