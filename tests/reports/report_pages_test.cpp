// Printed report pages as a reviewer reads them: the text of the PDF file (through pdftotext,
// which scripts/setup installs), page by page, and the RTF export of the same report.
#include "platform/ui/report_pages.h"

#include <QDate>
#include <QTime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>

#include "page_margins.h"
#include "pdf_text.h"
#include "platform/ui/report_layout.h"
#include "platform/ui/rtf_writer.h"
#include "report_db_fixture.h"
#include "reports/report_tables.h"

namespace {

namespace rp = kv::reports;
namespace ui = kv::ui;
using kv::vb::Variant;
using kvtest::Box;
using kvtest::PdfPages;
using kvtest::PdfWords;

const char* const kCodes[] = {"DeF",       "DeR",  "OvAA", "OvAAP", "OvAFP", "OvAP", "OvBP", "OvUP",
                              "OvUP_Part", "OvWT", "TrAx", "TrVe",  "TrTr",  "LCA1", "LCA2"};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ReportPages : public kvtest::ReportDbTest {
  protected:
    void SetUp() override {
        kvtest::ReportDbTest::SetUp();
        kv::store::ProjectFileName = programDir().file("Projects/I-94 job.kvl");
    }
    void TearDown() override {
        kv::store::ProjectFileName.clear();
        kvtest::ReportDbTest::TearDown();
    }

    static std::string Layout(const std::string& code) {
        return ui::ReadLayoutFile(kvtest::builtProgramDir() + "/Reports/Rep_" + code + ".vsr");
    }

    // A project that fills every report, typed in English units (`more` puts values of its own
    // after the others) and written in `metric`'s.
    void fillAndWrite(int axleRows, int metric = 0, const std::function<void()>& more = {}) {
        kv::store::MetricFlag = 0;
        put("Agency", "Michigan DOT");
        put("JobNumber", "I-94-2026");
        put("DEPTH", "10.25");
        put("SN", "5.12");
        put("RIGE18", "12,500,000");
        put("FLEXE18", "9,800,000");
        put("K", "250");
        put("ACACTHICK", "5.12");
        put("UBOLDEPTH", "8.5");
        put("TRFACTYPE", "2");
        put("TRWAY", "2");
        put("TRLANDIS", "90");
        put("TRDIRDIS", "50");
        for (int i = 1; i <= axleRows; ++i) {
            putRow("AxleType", i, i % 2 ? "Single" : "Tandem");
            putRow("AxleWeight", i, std::to_string(10 + i));
            putRow("NumOfAxles", i, "120");
        }
        const char* materials[] = {"Asphalt Concrete", "Granular Base", "Granular Subbase"};
        const char* thicknesses[] = {"4", "6", "12"};
        for (int i = 1; i <= 3; ++i) {
            putRow("LDLayerMat", i, materials[i - 1]);
            putRow("LDLayerCoef", i, i == 1 ? "0.44" : "0.14");
            putRow("LDLayerThick", i, thicknesses[i - 1]);
        }
        put("PavDesc", Variant(1), Variant(1), "Alternative A: HMA");
        put("InitialItemCost", Variant(1), Variant(1), "250000");
        if (more) more();
        bool support = false;
        kv::store::MetricFlag = metric;
        ASSERT_TRUE(rp::WriteGenInfoReport(*report_));
        ASSERT_TRUE(rp::WriteTrAxReport(*report_));
        ASSERT_TRUE(rp::WriteTrVeReport(*report_));
        ASSERT_TRUE(rp::WriteTrTrReport(*report_));
        ASSERT_TRUE(rp::WriteRigidDesignReport(*report_));
        ASSERT_TRUE(rp::WriteFlexPavementDesignReport(*report_));
        rp::WriteCostAnalysisReport(*report_);
        for (const char* code : {"OvAA", "OvAAP", "OvAFP", "OvAP", "OvBP", "OvUP", "OvWT"})
            ASSERT_TRUE(rp::WriteOverlayReport(code, *report_, support));
    }

    // Prints a report to PDF; the text of its pages.
    std::vector<std::string> printed(const std::string& code, const std::string& name) {
        const ui::ReportDocument doc = ui::BuildReport(Layout(code), *report_);
        const std::string pdf = programDir().file(name + ".pdf");
        const int count =
            ui::PrintReportToPdf(doc, QString::fromStdString(pdf), QString::fromStdString(code));
        if (const char* keep = std::getenv("KV_REPORT_PDFS"))  // a folder for pages to look at
            std::filesystem::copy_file(pdf, std::string(keep) + "/" + name + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        std::vector<std::string> pages = PdfPages(pdf);
        EXPECT_EQ(static_cast<int>(pages.size()), count) << code;
        return pages;
    }
};

// Every page of every report names the program, the time it was made, the project file and
// its place among the pages, in both unit systems.
TEST_F(ReportPages, EveryPageCarriesProgramDateFileAndPageNumber) {
    const std::regex made(R"(Report made (\d{4}-\d\d-\d\d) \d\d:\d\d)");
    const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    for (const short metric : {short(0), short(-1)}) {
        ASSERT_NO_FATAL_FAILURE(fillAndWrite(40, metric));
        for (const char* code : kCodes) {
            SCOPED_TRACE(std::string(code) + (metric ? " metric" : " English"));
            const std::vector<std::string> pages =
                printed(code, std::string(code) + (metric ? "_m" : "_e"));
            ASSERT_FALSE(pages.empty());
            const std::string of = " of " + std::to_string(pages.size());
            for (size_t p = 0; p < pages.size(); ++p) {
                SCOPED_TRACE("page " + std::to_string(p + 1));
                const std::string& text = pages[p];
                EXPECT_TRUE(Has(text, "Karvel 1.0.0")) << text;
                std::smatch m;
                ASSERT_TRUE(std::regex_search(text, m, made)) << text;
                // Made moments ago: today, or yesterday when the test ran over midnight.
                EXPECT_TRUE(
                    m[1] == today ||
                    m[1] == QDate::currentDate().addDays(-1).toString("yyyy-MM-dd").toStdString());
                EXPECT_TRUE(Has(text, "Project file: I-94 job.kvl")) << text;
                EXPECT_TRUE(Has(text, "Page " + std::to_string(p + 1) + of)) << text;
            }
        }
    }
}

// A quantity is never a bare number: thicknesses and ESALs carry their units.
TEST_F(ReportPages, QuantitiesCarryTheirUnits) {
    struct Case {
        const char* what;
        short metric;
        const char* code;
        std::vector<std::string> shown;  // expected from the values put in, as the screens round
    } cases[] = {
        {"layer table, English", 0, "DeF", {"4.00 in", "6.00 in", "12.00 in"}},
        {"layer table, metric", -1, "DeF", {"101.60 mm", "152.40 mm", "304.80 mm"}},
        {"slab, English", 0, "DeR", {"10.25 in"}},
        {"AC overlay, English", 0, "OvAA", {"5.12 in"}},
        {"ESALs, English", 0, "TrTr", {"Rigid 18 kip ESAL's", "Flexible 18 kip ESAL's"}},
        {"ESALs, metric", -1, "DeR", {"Design 80kN ESAL's (W18)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(fillAndWrite(0, c.metric));
        const std::vector<std::string> pages = printed(c.code, c.code);
        ASSERT_EQ(pages.size(), 1u);
        for (const std::string& s : c.shown) EXPECT_TRUE(Has(pages[0], s)) << s << "\n" << pages[0];
    }
}

// A one-page report says so; a two-page one repeats its title and the project on page 2 and
// keeps the heading of the axle table with its rows.
TEST_F(ReportPages, ALongReportRunsOnWithItsTitleAndHeadings) {
    ASSERT_NO_FATAL_FAILURE(fillAndWrite(40));
    const std::vector<std::string> one = printed("DeR", "one");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(Has(one[0], "Page 1 of 1"));
    EXPECT_FALSE(Has(one[0], "(continued)"));

    const std::vector<std::string> two = printed("TrAx", "two");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(Has(two[0], "Page 1 of 2"));
    EXPECT_TRUE(Has(two[1], "Page 2 of 2"));
    EXPECT_TRUE(Has(two[1], "ESAL Determination by Axle Data (continued)")) << two[1];
    EXPECT_TRUE(Has(two[1], "Project description: I-94-2026")) << two[1];
    // The grid's column headings head both pages.
    EXPECT_TRUE(Has(two[0], "Axle type")) << two[0];
    EXPECT_TRUE(Has(two[1], "Axle type")) << two[1];
    // No heading ends a page: the last text above the footer is no heading of the layout.
    for (const std::string& page : two) {
        const size_t footer = page.find("Project file:");
        ASSERT_NE(footer, std::string::npos);
        std::string body = page.substr(0, footer);
        body.erase(body.find_last_not_of(" \n") + 1);
        const std::string last = body.substr(body.find_last_of('\n') + 1);
        for (const char* heading : {"Axle groups", "Design ESALs", "Traffic inputs", "Project"})
            EXPECT_NE(kv::vb::Trim(last), heading) << page;
    }
}

// Print and PDF keep the page's 0.75 inch margins: no word of any report closer to an edge.
TEST_F(ReportPages, PrintedTextStaysWithinTheMargins) {
    ASSERT_NO_FATAL_FAILURE(fillAndWrite(40));
    for (const char* code : {"DeR", "TrAx", "LCA1"}) {
        SCOPED_TRACE(code);
        const ui::ReportDocument doc = ui::BuildReport(Layout(code), *report_);
        const std::string pdf = programDir().file(std::string("margins_") + code + ".pdf");
        ASSERT_GT(ui::PrintReportToPdf(doc, QString::fromStdString(pdf), code), 0);
        const std::vector<Box> words = PdfWords(pdf);
        ASSERT_FALSE(words.empty());
        double left = 1e9, right = 0, top = 1e9, bottom = 0;
        for (const Box& w : words) {
            left = std::min(left, w.xMin);
            right = std::max(right, w.xMax);
            top = std::min(top, w.yMin);
            bottom = std::max(bottom, w.yMax);
        }
        // A letter page is 612 by 792 points; 0.75 inch is 54 points.
        EXPECT_GE(left, 54 - 0.5);
        EXPECT_LE(right, 612 - 54 + 0.5);
        EXPECT_GE(top, 54 - 0.5);
        EXPECT_LE(bottom, 792 - 54 + 0.5);
        // The text uses the width it has: the right-hand page texts reach the right margin.
        EXPECT_GT(right, 612 - 54 - 6);
    }
}

// The RTF export of a report carries the same header and footer, with page fields that the
// word processor fills in.
TEST_F(ReportPages, ExportedRtfHoldsTheHeaderAndFooter) {
    ASSERT_NO_FATAL_FAILURE(fillAndWrite(40));
    const std::string rtf = ui::ReportToRtf(ui::BuildReport(Layout("TrAx"), *report_));
    for (const char* part : {"{\\headerf ", "{\\header ", "{\\footer ", "Karvel 1.0.0",
                             "Report made ", "Project file: I-94 job.kvl",
                             "Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of "
                             "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}",
                             "ESAL Determination by Axle Data (continued)",
                             "Project description: I-94-2026", "\\titlepg", "\\keepn"})
        EXPECT_TRUE(Has(rtf, part)) << part;
}

// A grid's figures are never broken over lines, beside an item whose name takes more than its
// share of the line too: in the RTF each column holds its longest word at the width of a 9-point
// digit (100 twips: 0.556 em of 180 twips) with the cell's gap of 80 twips on both sides.
TEST_F(ReportPages, ExportedRtfColumnsHoldTheirWidestFigure) {
    ui::ReportBlock grid;
    grid.kind = ui::ReportBlock::Kind::Grid;
    grid.headers = {"No.",  "Year",      "Item",      "Quantity",
                    "Unit", "Unit cost", "Item cost", "Present worth"};
    grid.numeric = {true, false, false, true, false, true, true, true};
    grid.rows = {{"4", "5",
                  "Milling and overlay of the whole existing pavement, shoulders included",
                  "99,999,999.00", "sq yd", "99,999.99", "9,999,998,900,000", "8,219,270,163,474"}};
    ui::ReportDocument doc;
    doc.blocks.push_back(grid);
    const std::string rtf = ui::ReportToRtf(doc);
    const size_t row = rtf.find("\\trowd");
    ASSERT_NE(row, std::string::npos);
    const std::string firstRow = rtf.substr(row, rtf.find("\\row", row) - row);
    std::vector<int> edges{0};
    const std::regex cellx(R"(\\cellx(\d+))");
    for (std::sregex_iterator it(firstRow.begin(), firstRow.end(), cellx), end; it != end; ++it)
        edges.push_back(std::stoi((*it)[1]));
    ASSERT_EQ(edges.size(), grid.headers.size() + 1) << firstRow;
    for (size_t c = 0; c < grid.headers.size(); ++c) {
        size_t longest = 0;
        for (const std::string& text : {grid.headers[c], grid.rows[0][c]}) {
            std::istringstream words(text);
            for (std::string word; words >> word;) longest = std::max(longest, word.size());
        }
        EXPECT_GE(edges[c + 1] - edges[c], static_cast<int>(longest) * 100 + 160)
            << grid.headers[c] << ": " << grid.rows[0][c];
    }
    EXPECT_LE(edges.back(), 12240 - 2 * 1080) << "within the page's text width";
}

// A name of two words joined by a hyphen, the first wider than its column, wraps inside it but
// never leaves the hyphen alone on a line: whatever the column's width, some of these names
// would end a line right before their hyphen.
TEST_F(ReportPages, AWrappedNameNeverPutsItsHyphenOnALineAlone) {
    ui::ReportBlock grid;
    grid.kind = ui::ReportBlock::Kind::Grid;
    grid.headers = {"Item", "Item cost"};
    grid.numeric = {false, true};
    for (size_t n = 60; n < 180; n += 3)
        grid.rows.push_back({std::string(n, 'A') + "-" + std::string(150, 'B'), "9,999,999"});
    ui::ReportDocument doc;
    doc.title = "Hyphens";
    doc.blocks.push_back(grid);
    const std::string pdf = programDir().file("hyphens.pdf");
    ASSERT_GT(ui::PrintReportToPdf(doc, QString::fromStdString(pdf), "Hyphens"), 0);
    const std::vector<Box> words = PdfWords(pdf);
    ASSERT_FALSE(words.empty());
    for (const Box& w : words) EXPECT_NE(w.word, "-") << "a hyphen alone at y " << w.yMin;
    for (const auto& row : grid.rows) EXPECT_TRUE(kvtest::HoldsText(words, row[0])) << row[0];
}

// One word of `length` characters, `stem` repeated.
std::string OneWord(const std::string& stem, size_t length) {
    std::string word;
    while (word.size() < length) word += stem;
    return word.substr(0, length);
}

// Every table and text of a printed and an exported report lies inside the page's margins, with
// texts of one long word (the project file's name in the footer too) and the largest thicknesses: a
// text wraps, inside its word where it must, every figure of a grid stands whole on its line, and
// every RTF cell ends within the page's text width with room for its figures.
TEST_F(ReportPages, TablesAndTextsOfOneLongWordStayInsideTheMargins) {
    const std::string material = OneWord("PolymerModifiedAsphalt", 63);
    const std::string company = OneWord("NorthernPavementEngineering", 70);
    const std::string description = OneWord("ReconstructionOfInterstate94Eastbound", 130);
    const std::string location = OneWord("KalamazooCountyMilepost", 90);
    const std::string engineer = OneWord("Wojciechowski", 60);
    const std::string file = OneWord("Route94Eastbound", 150) + ".kvl";
    const struct Case {
        const char* what;
        const char* code;
        short metric;
        std::vector<std::string> texts;  // printed whole, wrapped where they must
    } cases[] = {
        {"flexible layer table, English", "DeF", 0, {material}},
        {"flexible layer table, metric, the thickest layers", "DeF", -1, {material}},
        {"Project section and the running project line of page 2",
         "TrAx",
         0,
         {company, "Project description: " + description, location, engineer,
          "Project file: " + file}},
        {"Project section, metric", "DeR", -1, {company, description, location, engineer}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(fillAndWrite(40, c.metric, [&] {
            kv::store::ProjectFileName = programDir().file("Projects/" + file);
            put("Company", company);
            put("JobNumber", description);
            put("Location", location);
            put("Engineer", engineer);
            putRow("LDLayerMat", 2, material);
            for (int i = 1; i <= 3; ++i) {
                putRow("LDLayerThick", i, "40");
                putRow("LDLayerStructNo", i, "17.60");
                putRow("LDAdditThick", i, "40");
            }
        }));
        const ui::ReportDocument doc = ui::BuildReport(Layout(c.code), *report_);
        const std::string pdf = programDir().file(std::string("long_") + c.code + ".pdf");
        const int pages =
            ui::PrintReportToPdf(doc, QString::fromStdString(pdf), QString::fromStdString(c.code));
        ASSERT_GT(pages, 0);
        if (const char* keep = std::getenv("KV_REPORT_PDFS"))
            std::filesystem::copy_file(pdf, std::string(keep) + "/long_" + c.code + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        const std::vector<Box> words = PdfWords(pdf);
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(kvtest::WordsOutsideTheMargins(words), std::vector<std::string>{});
        for (const std::string& text : c.texts) EXPECT_TRUE(kvtest::HoldsText(words, text)) << text;
        // Every figure of every grid stands whole as one word.
        for (const ui::ReportBlock& b : doc.blocks) {
            for (const auto& row : b.rows) {
                for (const std::string& cell : row) {
                    std::istringstream in(cell);
                    for (std::string word; in >> word;)
                        if (ui::LooksNumeric(word))
                            EXPECT_TRUE(kvtest::HoldsWord(words, word)) << word << " in " << cell;
                }
            }
        }
        EXPECT_EQ(kvtest::RtfCellsPastTheirRoom(ui::ReportToRtf(doc)), std::vector<std::string>{});
    }
}

}  // namespace
