// The shipped report layouts rendered over the report database: every name they use exists,
// every report prints, and the layout statements mean what they say.
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <cstdlib>
#include <regex>

#include "platform/ui/report_control.h"
#include "platform/ui/report_layout.h"
#include "platform/ui/rtf_writer.h"
#include "report_db_fixture.h"
#include "reports/report_run.h"
#include "reports/report_tables.h"

namespace {

namespace rp = kv::reports;
namespace ui = kv::ui;

const char* const kCodes[] = {"DeF",       "DeR",  "OvAA", "OvAAP", "OvAFP", "OvAP", "OvBP", "OvUP",
                              "OvUP_Part", "OvWT", "TrAx", "TrVe",  "TrTr",  "LCA1", "LCA2"};

std::string Layout(const std::string& code) {
    return ui::ReadLayoutFile(kvtest::builtProgramDir() + "/Reports/Rep_" + code + ".vsr");
}

class ReportRender : public kvtest::ReportDbTest {
  protected:
    bool hasField(const std::string& table, const std::string& field) const {
        if (!report_->TableExists(table)) return false;
        for (const auto& f : report_->GetTableDef(table).fields)
            if (kv::vb::EqualsNoCase(f.name, field)) return true;
        return false;
    }
    // A project with a value in the fields the reports print, written into the tables.
    void fillAndWrite() {
        put("Agency", "Michigan DOT");
        put("JobNumber", "I-94-2026");
        put("DEPTH", "10.25");
        put("SN", "5.12");
        put("RIGE18", "12,500,000");
        put("FLEXE18", "9,800,000");
        put("TRFACTYPE", "2");
        put("TRWAY", "2");
        put("TRLANDIS", "90");
        put("TRDIRDIS", "50");
        put("AT51", "1");
        put("AW51", "12");
        for (int i = 1; i <= 40; ++i) {
            putRow("AxleType", i, i % 2 ? "Single" : "Tandem");
            putRow("AxleWeight", i, std::to_string(10 + i));
            putRow("NumOfAxles", i, "120");
        }
        putRow("LDLayerMat", 1, "Asphalt Concrete");
        putRow("LDLayerCoef", 1, "0.44");
        putRow("LDLayerThick", 1, "4");
        put("PavDesc", kv::vb::Variant(1), kv::vb::Variant(2), "Alternative B: JPCP");
        put("InitialItemCost", kv::vb::Variant(1), kv::vb::Variant(1), "250000");
        put("UBOLDEPTH", "8.5");
        put("ACACTHICK", "3.5");
        bool support = false;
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
};

// A misspelt table or field in a layout would print an empty value without a word.
TEST_F(ReportRender, EveryNameALayoutUsesIsInTheReportDatabase) {
    const std::regex placeholder(R"(\{([^}:]+)(?::[^}]*)?\})");
    for (const char* code : kCodes) {
        SCOPED_TRACE(code);
        const std::string text = Layout(code);
        std::vector<ui::LayoutError> errors;
        ui::BuildReport(text, *report_, &errors);
        EXPECT_TRUE(errors.empty()) << errors.front().line << ": " << errors.front().message;
        std::string grid;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("grid ", 0) == 0) {
                grid = kv::vb::Trim(line.substr(5, line.find('|') - 5));
                EXPECT_TRUE(report_->TableExists(grid)) << grid;
            } else if (line.rfind("end", 0) == 0) {
                grid.clear();
            }
            for (std::sregex_iterator it(line.begin(), line.end(), placeholder), end; it != end;
                 ++it) {
                const std::string name = kv::vb::Trim((*it)[1].str());
                const size_t dot = name.find('.');
                const std::string table = dot == std::string::npos ? grid : name.substr(0, dot);
                const std::string field = dot == std::string::npos ? name : name.substr(dot + 1);
                EXPECT_TRUE(hasField(table, field)) << line;
            }
        }
    }
}

TEST_F(ReportRender, EveryReportPrintsToPdf) {
    ASSERT_NO_FATAL_FAILURE(fillAndWrite());
    const char* pages = std::getenv("KV_REPORT_PAGES");  // a folder for page images to look at
    for (const char* code : kCodes) {
        SCOPED_TRACE(code);
        const ui::ReportDocument doc = ui::BuildReport(Layout(code), *report_);
        ASSERT_FALSE(doc.title.empty());
        auto document = ui::MakeReportDocument(doc);
        const QString pdf = QString::fromStdString(programDir().file(std::string(code) + ".pdf"));
        const int printed =
            ui::PrintDocumentToPdf(*document, pdf, QString::fromStdString(doc.title));
        const QString text = document->toPlainText();
        EXPECT_EQ(printed, document->pageCount());
        // A design or overlay summary fits on one page.
        if (code[0] == 'D' || code[0] == 'O') EXPECT_EQ(printed, 1);
        std::printf("%s: %d page(s)\n", code, printed);
        EXPECT_TRUE(text.contains(QString::fromStdString(doc.title)));
        EXPECT_TRUE(text.contains("Michigan DOT"));
        if (pages) {
            QImage image(816, 1056, QImage::Format_RGB32);  // letter at 96 per inch
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.translate(72, 72);
            document->drawContents(&painter, QRectF(0, 0, 7.0 * 96, 9.5 * 96));
            image.save(QString(pages) + "/Rep_" + code + ".png");
        }
    }
}

TEST_F(ReportRender, ReportsPrintTheValuesOfTheirTables) {
    ASSERT_NO_FATAL_FAILURE(fillAndWrite());
    struct Case {
        const char* code;
        std::vector<std::string> shown;
    } cases[] = {
        {"DeR", {"Slab thickness (D)\n10.25 in", "Design 18-kip ESALs (W18)\n12,500,000"}},
        {"DeF", {"Design structural number (SN)\n5.12", "Asphalt Concrete", "0.44"}},
        {"TrTr", {"Total Traffic   2-way", "Design Lane Distribution 90 percent"}},
        {"TrVe", {"Single  12.0", "Vehicle 1: number of vehicles"}},
        {"OvUP", {"Unbonded overlay thickness (Dol)\n8.5"}},
        {"OvAA", {"AC overlay thickness (Dol)\n3.5"}},
        {"LCA1", {"Initial Cost", "250,000"}},
        {"LCA2", {"Alternative B: JPCP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString text =
            ui::MakeReportDocument(ui::BuildReport(Layout(c.code), *report_))->toPlainText();
        for (const std::string& s : c.shown)
            EXPECT_TRUE(text.contains(QString::fromStdString(s))) << s << "\n"
                                                                  << text.toStdString();
    }
}

TEST_F(ReportRender, LayoutStatements) {
    report_->Execute("UPDATE Rigid SET DEPTH = 9.875, uDEPTH = 'in'");
    report_->Execute("UPDATE PavementA SET MaintItem = NULL, MAintItemCost = 0");
    report_->Execute(
        "UPDATE PavementA SET MaintItem = 'Overlay', MAintItemCost = 1250.5 "
        "WHERE rowid = (SELECT rowid FROM PavementA LIMIT 1 OFFSET 3)");
    std::vector<ui::LayoutError> errors;
    const ui::ReportDocument doc = ui::BuildReport(
        "# a comment\n"
        "title Rigid {Rigid.DEPTH:0.0}\n"
        "field Slab | {Rigid.DEPTH:0.00} {Rigid.uDEPTH}\n"
        "field Unknown | [{Nowhere.X}] [{Rigid.Nothing}]\n"
        "bogus line\n"
        "grid PavementA | MaintItem\n"
        "column Item | {MaintItem}\n"
        "column Cost | {MAintItemCost:#,##0.00}\n"
        "end\n"
        "column stray\n",
        *report_, &errors);
    EXPECT_EQ(doc.title, "Rigid 9.9");
    ASSERT_EQ(doc.blocks.size(), 3u);
    EXPECT_EQ(doc.blocks[0].text, "9.88 in");
    EXPECT_EQ(doc.blocks[1].text, "[] []");
    EXPECT_EQ(doc.blocks[2].rows, (std::vector<std::vector<std::string>>{{"Overlay", "1,250.50"}}));
    EXPECT_EQ(doc.blocks[2].numeric, (std::vector<bool>{false, true}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].line, 5);
    EXPECT_EQ(errors[1].line, 10);
}

TEST_F(ReportRender, RtfEscapes) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"a{b}c\\d", "a\\{b\\}c\\\\d"},
        {"two\nlines", "two\\line lines"},
        {"tab\there", "tab\\tab here"},
        {"bell\x07", "bell"},
        {"Li\xC3\xA8ge", "Li\\u232?ge"},
        {"\xE2\x80\x94", "\\u8212?"},
        {"\xEF\xBC\xA1", "\\u-223?"},
        {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ui::RtfEscape(in), out) << in;
}

}  // namespace
