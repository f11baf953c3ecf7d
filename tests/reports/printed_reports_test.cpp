// Printed reports show each value as its screen shows it (the same digits in metric units, the
// unit of a structural number, one wording for a percentage, costs that say their currency) and
// keep a result line on the page of its heading. Each case runs the real report from the Reports
// tab and reads the printed PDF file.

#include "pdf_text.h"
#include "report_run_fixture.h"
#include "screens/value_lists.h"
#include "shell/project_window_rules.h"

namespace {

using kv::vb::Null;
namespace rp = kv::reports;

class PrintedReports : public kvtest::ReportRunTest {
  protected:
    void TearDown() override {
        kv::store::MetricFlag = 0;
        kvtest::ReportRunTest::TearDown();
    }
    // Runs the ticked report and prints it; the printed pages' text.
    // Ticks the report's box alone on the Reports tab, clicking off the boxes ticked before.
    void only(const char* option) {
        kv::shell::TabForm* tab = reportsTab();
        for (const char* box : kv::shell::kReportBoxes) {
            QAbstractButton* b = tab->button(box);
            if (b && b->isChecked() && std::string(box) != option) tick({box});
        }
        QAbstractButton* wanted = tab->button(option);
        if (wanted && !wanted->isChecked()) tick({option});
    }
    std::vector<std::string> printed(const char* option) {
        only(option);
        press(kv::shell::kReportButtonControl);
        EXPECT_TRUE(dialogs_.Messages().empty()) << dialogs_.Messages()[0];
        if (windows().size() != 1u) {
            ADD_FAILURE() << windows().size() << " report windows";
            return {};
        }
        QTest::mouseClick(windows()[0]->button("PrintRep"), Qt::LeftButton);
        QApplication::processEvents();
        return kvtest::PdfPages(pdf_.path);
    }
    static std::string all(const std::vector<std::string>& pages) {
        std::string text;
        for (const std::string& p : pages) text += p;
        return text;
    }
    // The printed line that starts with the label (after blanks), or "".
    static std::string lineOf(const std::string& text, const std::string& label) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            const size_t start = line.find_first_not_of(' ');
            if (start != std::string::npos && line.compare(start, label.size(), label) == 0)
                return line;
        }
        return "";
    }
};

struct Shown {
    const char* what;
    const char* option;  // the Reports tab's box of the report
    const char* variable;
    const char* english;  // typed in English units
    const char* label;    // the printed line's label
    bool metric;
    const char* printed;  // the value and its unit as the screen shows them
};

// The screen's texts: 5,000.0 psi is 34.474 MPa, 650.0 psi 4.482 MPa, 150.0 pci 40.72 MPa/m,
// 4,050,000 psi 27,923.78 MPa. A structural number has no unit in English units and is in mm in
// metric units (x 25.4): SN 5.12 is 130.05 mm, 3.15 80.01 mm, 4.5 114.30 mm, and the estimated
// SN of the traffic reports, 5 (format 0.0), 127.0 mm.
const Shown kShown[] = {
    {"soil resilient modulus, MPa", "rbNDopF", "RM", "5000", "Subgrade resilient modulus", true,
     "34.474 MPa"},
    {"design structural number, metric", "rbNDopF", "SN", "5.12", "Design structural number", true,
     "130.05 mm"},
    {"design structural number, English", "rbNDopF", "SN", "5.12", "Design structural number",
     false, "5.12"},
    {"modulus of rupture, MPa", "rbNDopR", "MR", "650", "Modulus of rupture", true, "4.482 MPa"},
    {"modulus of subgrade reaction, MPa/m", "rbNDopR", "K", "150", "Modulus of subgrade reaction",
     true, "40.72 MPa/m"},
    {"slab modulus, MPa", "rbNDopR", "EC", "4050000", "Modulus of elasticity", true,
     "27,923.78 MPa"},
    {"future structural number of an AC overlay, metric", "rbOVopAA", "ACACFUTSN", "4.5",
     "Structural number for future traffic", true, "114.30 mm"},
    {"future structural number of an AC overlay, English", "rbOVopAA", "ACACFUTSN", "4.5",
     "Structural number for future traffic", false, "4.50"},
    {"future structural number over fractured PCC, metric", "rbOVopAFP", "ACCSFUTSN", "4.5",
     "Structural number for future traffic", true, "114.30 mm"},
    {"future structural number over fractured PCC, English", "rbOVopAFP", "ACCSFUTSN", "4.5",
     "Structural number for future traffic", false, "4.50"},
    {"layers' structural number, metric", "rbNDopF", "SSN", "3.15",
     "Structural number of the layers", true, "80.01 mm"},
    {"layers' structural number, English", "rbNDopF", "SSN", "3.15",
     "Structural number of the layers", false, "3.15"},
    {"estimated SN of the axle data report, metric", "rbTRopTrAx", "TRAFFICSN", "5",
     "Estimated structural number", true, "127.0 mm"},
    {"estimated SN of the axle data report, English", "rbTRopTrAx", "TRAFFICSN", "5",
     "Estimated structural number", false, "5.0"},
    {"estimated SN of the vehicle report, metric", "rbTRopTrVe", "TRAFFICSN", "5",
     "Estimated structural number", true, "127.0 mm"},
    {"estimated SN of the traffic factor report, metric", "rbTRopTrTr", "TRAFFICSN", "5",
     "Estimated structural number", true, "127.0 mm"},
    {"estimated SN of the traffic factor report, English", "rbTRopTrTr", "TRAFFICSN", "5",
     "Estimated structural number", false, "5.0"},
};

// A printed line without the blanks after its last word.
std::string Trimmed(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

TEST_F(PrintedReports, EachValueIsPrintedAsItsScreenShowsIt) {
    for (const Shown& s : kShown) {
        SCOPED_TRACE(s.what);
        kv::store::MetricFlag = 0;
        // A traffic report needs traffic to report.
        if (std::string(s.option).starts_with("rbTRop")) storeTrafficAndCosts();
        kvtest::PutValue(s.variable, Null, Null, s.english);
        kv::store::MetricFlag = s.metric ? -1 : 0;
        // The printed figure is the screen's text beside the screen's unit.
        const std::string units = kv::screens::GetVariableUnits(s.variable);
        const std::string screen = kv::store::GetProjectValueText(s.variable, Null, Null) +
                                   (units.empty() ? "" : " " + units);
        EXPECT_EQ(screen, s.printed);
        const std::string line = Trimmed(lineOf(all(printed(s.option)), s.label));
        ASSERT_FALSE(line.empty()) << s.label;
        EXPECT_TRUE(line.ends_with(" " + std::string(s.printed))) << line;
        for (const char* name : {"ESN", "MSN"})
            EXPECT_EQ(line.find(name), std::string::npos) << "the unit's inner name: " << line;
        for (auto* w : windows()) w->closeWindow();
        QApplication::processEvents();
        rp::ReportWindowCount = 0;
    }
}

// The project's identification, typed on its page, is printed as typed, also where it reads as a
// number.
TEST_F(PrintedReports, TheIdentificationIsPrintedAsTyped) {
    std::string digits;
    for (int i = 0; i < 150; ++i) digits += static_cast<char>('1' + i % 9);
    // In the order the report prints them; a word longer than its column goes on over lines.
    const struct {
        const char* field;
        const char* label;  // the printed line's label
        std::string typed;
    } cases[] = {
        {"Agency", "Agency", "00042"},        {"Company", "Company", std::string(80, '0')},
        {"Contractor", "Contractor", digits}, {"JobNumber", "Project description", "02134"},
        {"Location", "Location", "1E3"},      {"Engineer", "Engineer", "0007.50"},
    };
    kv::shell::TabForm* tab = reportsTab();
    tab->selectTab(kv::shell::TabForm::ProjectId);
    QApplication::processEvents();
    for (const auto& c : cases) enter(tab, c.field, QString::fromStdString(c.typed));
    const std::string text = kvtest::Flat(all(printed("rbNDopF")));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].field);
        const std::string label = std::string(cases[i].label) + " ";
        const std::string next = i + 1 < std::size(cases) ? cases[i + 1].label : "Design inputs";
        const size_t from = text.find(label);
        ASSERT_NE(from, std::string::npos) << text.substr(0, 600);
        const size_t to = text.find(" " + next + " ", from);
        ASSERT_NE(to, std::string::npos) << text.substr(0, 600);
        std::string printed = text.substr(from + label.size(), to - from - label.size());
        std::erase(printed, ' ');
        EXPECT_EQ(printed, cases[i].typed);
    }
}

// A percentage reads "<value> %" on every report, its label once and single-spaced.
TEST_F(PrintedReports, PercentagesHaveOneWordingAndTheirLabelOnce) {
    storeTrafficAndCosts();
    kvtest::PutValue("TRFACTYPE", Null, Null, "2");
    kvtest::PutValue("TRWAY", Null, Null, "2");
    kvtest::PutValue("TRLANDIS", Null, Null, "90");
    kvtest::PutValue("TRDIRDIS", Null, Null, "50");
    kvtest::PutValue("FLEXREL", Null, Null, "95");
    kvtest::PutValue("ACACREL", Null, Null, "95");
    const struct {
        const char* what;
        const char* option;
        const char* label;
        const char* value;
    } cases[] = {
        {"lane distribution", "rbTRopTrTr", "Lane distribution", "90 %"},
        {"directional distribution", "rbTRopTrTr", "Directional distribution", "50 %"},
        {"flexible design reliability", "rbNDopF", "Reliability (R)", "95.00 %"},
        {"AC overlay reliability", "rbOVopAA", "Reliability (R)", "95.00 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = all(printed(c.option));
        const std::string line = lineOf(text, c.label);
        EXPECT_TRUE(line.ends_with(std::string(" ") + c.value)) << line;
        EXPECT_EQ(text.find("percent"), std::string::npos);
        EXPECT_EQ(text.find("Distribution"), std::string::npos) << "a label printed again";
        if (std::string(c.option) == "rbTRopTrTr")
            EXPECT_NE(text.find(" Total Traffic 2-way\n"), std::string::npos) << text;
        for (auto* w : windows()) w->closeWindow();
        QApplication::processEvents();
        rp::ReportWindowCount = 0;
    }
}

// The cost reports name their currency above every table and total of costs.
TEST_F(PrintedReports, CostsSayTheirCurrency) {
    storeTrafficAndCosts();
    tick({"rbCost"});
    press(kv::shell::kReportButtonControl);
    ASSERT_EQ(windows().size(), 2u);
    for (auto* w : windows()) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        std::filesystem::remove(pdf_.path);
        QTest::mouseClick(w->button("PrintRep"), Qt::LeftButton);
        QApplication::processEvents();
        const std::string text = all(kvtest::PdfPages(pdf_.path));
        for (const char* heading :
             {"Initial cost (dollars)", "Maintenance and rehabilitation (dollars)",
              "Life-cycle cost (dollars)"})
            EXPECT_FALSE(lineOf(text, heading).empty()) << heading << "\n" << text;
    }
}

// A result line is printed on the page of its heading, whichever lines come before: the block's
// last lines stay together with the lines before them.
TEST_F(PrintedReports, AResultLineStaysWithItsHeading) {
    const struct {
        const char* what;
        const char* option;
        std::vector<std::pair<const char*, const char*>> values;
        const char* heading;
        const char* result;
    } cases[] = {
        {"bonded overlay with support data",
         "rbOVopBP",
         {{"K", "150"}, {"MRSG", "10000"}, {"BOLDEPTH", "2"}, {"APDETEXP", "3"}},
         "Design result",
         "Bonded overlay thickness (Dol)"},
        {"vehicle data", "rbTRopTrVe", {{"AT51", "1"}, {"AW51", "18"}}, "Design ESALs", "Flexible"},
    };
    for (const auto& c : cases) {
        for (const auto& [name, value] : c.values) kvtest::PutValue(name, Null, Null, value);
        // A longer location pushes the lines below it down, line by line, over the page break.
        for (int words = 0; words <= 25; ++words) {
            SCOPED_TRACE(std::string(c.what) + ", location of " + std::to_string(words) + " words");
            std::string location;
            for (int w = 0; w < words; ++w) location += "Lakeshore ";
            kvtest::PutValue("Location", Null, Null, location.c_str());
            const std::vector<std::string> pages = printed(c.option);
            int headingPage = -1, resultPage = -1;
            for (size_t p = 0; p < pages.size(); ++p) {
                if (!lineOf(pages[p], c.heading).empty()) headingPage = static_cast<int>(p);
                if (!lineOf(pages[p], c.result).empty()) resultPage = static_cast<int>(p);
            }
            ASSERT_GE(resultPage, 0) << c.result;
            EXPECT_EQ(resultPage, headingPage) << pages.size() << " pages";
            for (auto* w : windows()) w->closeWindow();
            QApplication::processEvents();
            rp::ReportWindowCount = 0;
        }
    }
}

// Words put into the texts of the Project ID tab that the reports print under "Project", each
// text of at most 25 words (the location holds 255 characters): the more words, the more lines
// push the lines below them down, over the page break.
void PushWithProjectTexts(int words) {
    for (const char* name : {"Location", "Company", "Contractor", "Engineer"}) {
        std::string text;
        for (int w = 0; w < std::min(words, 25); ++w) text += "Lakeshore ";
        words = std::max(0, words - 25);
        kvtest::PutValue(name, Null, Null, text.c_str());
    }
}

// A bonded overlay raised to its minimum prints its result block and the minimum line under it
// on one page, whichever lines come before: no page starts with the rest of the block under
// "(continued)".
TEST_F(PrintedReports, TheResultBlockAndItsMinimumLineStayTogether) {
    for (const auto& [name, value] : {std::pair{"K", "150"},
                                      {"MRSG", "10000"},
                                      {"APDETEXP", "3"},
                                      {"BOLFUTDEPTH", "7.02"},
                                      {"BOLEFFDEPTH", "6.50"},
                                      {"BOLDEPTH", "2.00"}})
        kvtest::PutValue(name, Null, Null, value);
    const char* const block[] = {"Design result", "Slab thickness for future traffic (Df)",
                                 "Effective slab thickness (Deff)",
                                 "Bonded overlay thickness (Dol)", "was stored."};
    bool broke = false;
    for (int words = 0; words <= 100; words += 2) {
        SCOPED_TRACE(std::to_string(words) + " words in the project's texts");
        PushWithProjectTexts(words);
        const std::vector<std::string> pages = printed("rbOVopBP");
        std::vector<int> pageOf;
        for (const char* line : block) {
            int found = -1;
            for (size_t p = 0; p < pages.size(); ++p)
                if (pages[p].find(line) != std::string::npos) found = static_cast<int>(p);
            ASSERT_GE(found, 0) << line;
            pageOf.push_back(found);
        }
        for (size_t i = 1; i < pageOf.size(); ++i)
            EXPECT_EQ(pageOf[i], pageOf[0]) << block[i] << ", " << pages.size() << " pages";
        broke = broke || pages.size() > 1;
        for (auto* w : windows()) w->closeWindow();
        QApplication::processEvents();
        rp::ReportWindowCount = 0;
    }
    // The longest texts pushed the block onto a second page.
    EXPECT_TRUE(broke);
}

// The line under "(continued)" on the following pages names only what the Project ID tab holds:
// no label without its value.
TEST_F(PrintedReports, TheContinuationLineNamesOnlyWhatIsEntered) {
    for (const auto& [name, value] : {std::pair{"K", "150"}, {"MRSG", "10000"}, {"APDETEXP", "3"}})
        kvtest::PutValue(name, Null, Null, value);
    PushWithProjectTexts(100);
    const struct {
        const char* what;
        const char* job;
        const char* agency;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    } cases[] = {
        {"nothing entered", "", "", {}, {"Project description:", "Agency:"}},
        {"a description alone",
         "I-94 resurfacing",
         "",
         {"Project description: I-94 resurfacing"},
         {"Agency:"}},
        {"both",
         "I-94 resurfacing",
         "MDOT",
         {"Project description: I-94 resurfacing Agency: MDOT"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::PutValue("JobNumber", Null, Null, c.job);
        kvtest::PutValue("Agency", Null, Null, c.agency);
        const std::vector<std::string> pages = printed("rbOVopBP");
        ASSERT_GE(pages.size(), 2u);
        const std::string second = kvtest::Flat(pages[1]);
        EXPECT_NE(second.find("(continued)"), std::string::npos) << second;
        for (const std::string& s : c.shown)
            EXPECT_NE(second.find(s), std::string::npos) << s << "\n" << second;
        for (const std::string& s : c.absent)
            EXPECT_EQ(second.find(s), std::string::npos) << s << "\n" << second;
        for (auto* w : windows()) w->closeWindow();
        QApplication::processEvents();
        rp::ReportWindowCount = 0;
    }
}

}  // namespace
