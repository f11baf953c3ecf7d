// What the screens show blank prints blank, a report with nothing to print is refused, and what
// a screen shows about the adequacy of a design is on its page. Read back from the printed PDF of
// report runs of the Reports tab.
#include <regex>

#include "calc/equations.h"
#include "calc/reliability.h"
#include "common/ini.h"
#include "pdf_text.h"
#include "report_run_fixture.h"
#include "support/waits.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
namespace rp = kv::reports;

using kvtest::Flat;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ReportBlanks : public kvtest::ReportRunTest {
  protected:
    void put(const char* name, const char* value) { kvtest::PutValue(name, Null, Null, value); }
    void putRow(const char* name, int row, const char* value) {
        kvtest::PutValue(name, Variant(row), Null, value);
    }
};

// Values never entered or computed print empty or "not used", never 0.
TEST_F(ReportBlanks, ValuesLeftBlankPrintBlank) {
    struct Case {
        const char* what;
        const char* control;
        std::vector<std::pair<const char*, const char*>> values;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    } cases[] = {
        {"AC on AC with the effective SN of the condition survey only",
         "rbOVopAA",
         {{"CONDEFFSN", "3.2"}, {"ACACOLLC", "0.44"}, {"ACACEFFSN", "3.2"}},
         {"Effective SN from deflection testing not used",
          "Effective SN from condition survey 3.20"},
         {"deflection testing 0.00"}},
        {"traffic factors with ADT as the input",
         "rbTRopTrTr",
         {{"TrInADT", "12000"}, {"TrInPerTruck", "10"}, {"TrInRESAL", "1.2"}},
         {"Average daily truck traffic (ADTT) not used", "Average daily traffic (ADT) 12,000",
          "Trucks 10.0 %"},
         {"(ADTT) 0.0", "Design life 0 years", "Design life years",
          "Terminal serviceability (pt) 0.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, value] : c.values) put(name, value);
        const std::string page = printed(c.control);
        for (const std::string& s : c.shown) EXPECT_TRUE(Has(page, s)) << s << "\n" << page;
        for (const std::string& s : c.absent) EXPECT_FALSE(Has(page, s)) << s << "\n" << page;
    }
}

// A layer whose additional thickness box is blank prints a blank cell, not "0.00 in". The second
// layer holds one, (4.40 - 1.76 - 0.84) / 0.14 = 12.86 in, which its screen shows.
TEST_F(ReportBlanks, LayerWithoutAdditionalThicknessPrintsNone) {
    for (auto [name, value] : {std::pair{"SN", "4.40"},
                               {"FLEXE18", "5000000"},
                               {"FLEXREL", "95"},
                               {"FLEXDEV", "0.45"},
                               {"RM", "5000"},
                               {"FLEXPO", "4.2"},
                               {"FLEXPT", "2.5"}})
        put(name, value);
    putRow("LDLayerMat", 1, "Asphalt Concrete");
    putRow("LDLayerCoef", 1, "0.44");
    putRow("LDDrainCoef", 1, "1");
    putRow("LDLayerThick", 1, "4");
    putRow("LDLayerStructNo", 1, "1.76");
    putRow("LDLayerMat", 2, "Granular Base");
    putRow("LDLayerCoef", 2, "0.14");
    putRow("LDDrainCoef", 2, "1");
    putRow("LDLayerThick", 2, "6");
    putRow("LDLayerStructNo", 2, "0.84");
    putRow("LDAdditThick", 2, "12.86");
    const std::string page = printed("rbNDopF");
    EXPECT_TRUE(Has(page, "0.84 12.86 in")) << page;
    EXPECT_FALSE(Has(page, "0.00 in")) << page;
}

// On a new project the traffic and cost screens hold nothing: their reports are refused, saying
// that nothing has been entered yet (not that the screens are not balanced), instead of printing
// a design life of 0 years and costs of 0; on the Reports tab, by File > Print and by the export.
TEST_F(ReportBlanks, ReportsOfEmptyScreensAreRefused) {
    tick({"rbTRopTrTr"});
    press(kv::shell::kReportButtonControl);
    tick({"rbTRopTrTr"});
    tick({"rbTRopTrVe"});
    press(kv::shell::kReportButtonControl);
    tick({"rbTRopTrVe"});
    tick({"rbTRopTrAx"});
    press(kv::shell::kReportButtonControl);
    tick({"rbTRopTrAx"});
    tick({"rbCost"});
    press(kv::shell::kReportButtonControl);
    const std::string head =
        "The following report(s) could not be printed, because nothing has been entered on their "
        "input forms yet:\n";
    const std::string tail = "\nPlease go back and enter their values first.";
    EXPECT_EQ(dialogs_.Messages(),
              (std::vector<std::string>{head + "ESAL Determination by Traffic Factors\n" + tail,
                                        head + "ESAL Data by Vehicle Type\n" + tail,
                                        head + "ESAL Determination by Axle Data\n" + tail,
                                        head + "Cost Report (A)\nCost Report (B)\n" + tail}));
    EXPECT_EQ(rp::ReportWindowCount, 0);

    // File > Print of the empty axle data screen says the same of its one report.
    dialogs_.calls.clear();
    currentScreen("TrAx");
    kv::shell::PrintCurrent();
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{"The following report could not be printed, because "
                                       "nothing has been entered on its input form yet:\n"
                                       "ESAL Determination by Axle Data\n\nPlease go back and "
                                       "enter its values first."});
    EXPECT_EQ(rp::ReportWindowCount, 0);

    // The export of the empty cost pages.
    dialogs_.calls.clear();
    kv::common::IniFileName = folder() + "/brax.ini";
    kv::common::WriteIniString("OfficePath", "OfficePath", folder() + "/Reports",
                               kv::common::IniFileName);
    kv::store::ProjectFileName = "/home/u/Route 9.kvl";
    dialogs_.inputs.push_back(std::string());
    press("cmdbExport");
    kv::store::ProjectFileName.clear();
    EXPECT_EQ(dialogs_.Messages(),
              std::vector<std::string>{"The following report(s) could not be exported, because "
                                       "nothing has been entered on their input forms yet:\n"
                                       "Cost Report (A)\nCost Report (B)\n" +
                                       tail});
}

// The flexible design prints the layers' total structural number and the layer screen's check of
// it against the design SN, as the screen shows them.
TEST_F(ReportBlanks, FlexibleDesignPrintsTheLayersTotalAndItsCheck) {
    struct Case {
        const char* what;
        const char* total;
        std::string check;
    } cases[] = {
        {"layers short of the design SN", "4.97",
         "Check of the layers against SN Selected Structure is Less Than Required."},
        {"layers enough", "5.20", "Check of the layers against SN OK"},
    };
    for (auto [name, value] : {std::pair{"SN", "5.14"},
                               {"FLEXE18", "5000000"},
                               {"FLEXREL", "95"},
                               {"FLEXDEV", "0.45"},
                               {"RM", "5000"},
                               {"FLEXPO", "4.2"},
                               {"FLEXPT", "2.5"}})
        put(name, value);
    putRow("LDLayerMat", 1, "Asphalt Concrete");
    putRow("LDLayerCoef", 1, "0.44");
    putRow("LDLayerThick", 1, "4");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("SSN", c.total);
        const std::string page = printed("rbNDopF");
        EXPECT_TRUE(Has(page, "Design structural number (SN) 5.14")) << page;
        EXPECT_TRUE(Has(page, std::string("Structural number of the layers ") + c.total)) << page;
        EXPECT_TRUE(Has(page, c.check)) << page;
    }
}

// A bonded overlay thickness raised to its 2 in minimum says so on the page, with Df - Deff, in
// the words of the screens' minimum message, naming the minimum as the line above it shows the
// thickness ("2.00 in", "50.80 mm"); in both unit systems.
TEST_F(ReportBlanks, BondedOverlayAtItsMinimumSaysSo) {
    put("BOLFUTDEPTH", "8.00");
    put("BOLEFFDEPTH", "7.20");
    put("BOLDEPTH", "2.00");
    std::string page = printed("rbOVopBP");
    EXPECT_TRUE(Has(page, "Bonded overlay thickness (Dol) 2.00 in")) << page;
    EXPECT_TRUE(Has(page,
                    "Df - Deff = 0.80 in. The design traffic needs less than the 2.00 in "
                    "minimum; 2.00 in was stored."))
        << page;

    kv::store::MetricFlag = -1;
    page = printed("rbOVopBP");
    EXPECT_TRUE(Has(page, "Bonded overlay thickness (Dol) 50.80 mm")) << page;
    EXPECT_TRUE(Has(page,
                    "Df - Deff = 20.32 mm. The design traffic needs less than the 50.80 mm "
                    "minimum; 50.80 mm was stored."))
        << page;
    kv::store::MetricFlag = 0;

    // Thicker than the minimum: no such line.
    put("BOLFUTDEPTH", "10.00");
    put("BOLDEPTH", "2.80");
    page = printed("rbOVopBP");
    EXPECT_FALSE(Has(page, "minimum")) << page;
}

// Each design whose Solve For can store a minimum thickness prints, when it did, the line its
// screen then says (the unbonded overlay with the root of Df² - Deff² it stands for, naming the
// minimum as its box shows it; the slabs of the rigid equation as the rigid design screen says
// it), in both unit systems; a thicker design, or a slab of 4 in that just carries its traffic,
// prints no such line. The unbonded figures are those of a metric design solved to its minimum:
// existing slab 228.60 mm (9 in) with Fjcu 0.94, Df 224.09 mm; the rigid ones carry 50,000 ESAL's
// on k 500 with a 4 in slab (the screens' low-traffic case).
TEST_F(ReportBlanks, EachDesignAtItsMinimumSaysSo) {
    using Values = std::vector<std::pair<const char*, std::string>>;
    const Values unbonded = {
        {"EXISTDEPTH", "9"},      {"UBOLFJCU", "0.94"}, {"RIGE18", "7370932"},
        {"OLRIGREL", "95"},       {"OLRIGDEV", "0.35"}, {"OLMR", "700"},
        {"OLEC", "4200000"},      {"OLJ", "2.8"},       {"EXISTK", "200"},
        {"OLFUTPO", "4.5"},       {"OLFUTPT", "2.5"},   {"UBOLFUTDEPTH", "8.8224"},
        {"UBOLEFFDEPTH", "8.46"}, {"UBOLDEPTH", "4"}};
    // Rigid values in solver order: D, W18, R, So, S'c, Ec, J, k, Cd, po, pt.
    const double rigid[] = {4, 50000, 90, 0.35, 600, 4.05e6, 3.0, 500, 1.1, 4.5, 2.5};
    const auto named = [&](std::array<const char*, 11> names, double w18) {
        Values v;
        for (size_t i = 0; i < names.size(); ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "%.17g", i == 1 ? w18 : rigid[i]);
            v.emplace_back(names[i], text);
        }
        return v;
    };
    const std::array<const char*, 11> deR = {"DEPTH", "RIGE18", "RIGREL", "RIGDEV", "MR",   "EC",
                                             "J",     "K",      "C",      "RIGPO",  "RIGPT"};
    const std::array<const char*, 11> ovWT = {"WTDEPTH", "RIGE18",  "OLRIGREL", "OLRIGDEV",
                                              "OLMR",    "OLEC",    "OLJ",      "EXISTK",
                                              "EXISTC",  "OLFUTPO", "OLFUTPT"};
    // The traffic the 4 in slab carries: solved for it, the slab needs exactly its 4 in.
    const double carried = *kv::calc::RigidW18(4, *kv::calc::ReliabilityZR(90), 0.35, 600, 4.05e6,
                                               3.0, 500, 1.1, 4.5, 2.5);
    constexpr const char* kSlab =
        "The design traffic needs less than the 4 in minimum; 4.0 in was stored.";
    constexpr const char* kSlabMetric =
        "The design traffic needs less than the 101.6 mm minimum; 101.6 mm was stored.";
    const struct {
        const char* what;
        const char* control;
        Values values;
        std::vector<std::string> english;  // printed lines; none: no line names a minimum
        std::vector<std::string> metric;
    } cases[] = {
        {"unbonded overlay at its minimum",
         "rbOVopUP",
         unbonded,
         {"Unbonded overlay thickness (Dol) 4.00 in",
          "\u221A(Df\u00B2 - Deff\u00B2) = 2.50 in. The design traffic needs less than the 4.00 in "
          "minimum; 4.00 in was stored."},
         {"Slab thickness for future traffic (Df) 224.09 mm",
          "Effective slab thickness (Deff) 214.88 mm", "Unbonded overlay thickness (Dol) 101.60 mm",
          "\u221A(Df\u00B2 - Deff\u00B2) = 63.57 mm. The design traffic needs less than the 101.60 "
          "mm minimum; 101.60 mm was stored."}},
        {"unbonded overlay thicker than its minimum",
         "rbOVopUP",
         {{"UBOLFUTDEPTH", "10"}, {"UBOLDEPTH", "5.33"}},
         {"Unbonded overlay thickness (Dol) 5.33 in"},
         {"Unbonded overlay thickness (Dol) 135.38 mm"}},
        {"rigid design at its minimum",
         "rbNDopR",
         named(deR, 50000),
         {"Slab thickness (D) 4.00 in", kSlab},
         {"Slab thickness (D) 101.60 mm", kSlabMetric}},
        {"rigid design whose 4 in slab just carries its traffic",
         "rbNDopR",
         named(deR, carried),
         {"Slab thickness (D) 4.00 in"},
         {"Slab thickness (D) 101.60 mm"}},
        {"whitetopping at its minimum",
         "rbOVopWT",
         named(ovWT, 50000),
         {"Whitetopping slab thickness (D) 4.00 in", kSlab},
         {"Whitetopping slab thickness (D) 101.60 mm", kSlabMetric}},
        {"whitetopping thicker than its minimum",
         "rbOVopWT",
         Values{{"WTDEPTH", "6.5"}},
         {"Whitetopping slab thickness (D) 6.50 in"},
         {"Whitetopping slab thickness (D) 165.10 mm"}},
    };
    for (const auto& c : cases) {
        for (const auto& [name, value] : c.values) put(name, value.c_str());
        for (const bool metric : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (metric ? ", metric" : ", English"));
            kv::store::MetricFlag = metric ? -1 : 0;
            const std::string page = printed(c.control);
            kv::store::MetricFlag = 0;
            const auto& lines = metric ? c.metric : c.english;
            for (const std::string& line : lines)
                EXPECT_TRUE(Has(page, line)) << line << "\n" << page;
            if (lines.size() < 2 || !Has(lines.back(), "minimum"))
                EXPECT_FALSE(Has(page, "minimum")) << page;
        }
    }
}

}  // namespace
