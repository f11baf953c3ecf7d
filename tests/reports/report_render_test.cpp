// The shipped report layouts rendered over the report database: every name they use exists,
// every report prints, and the layout statements mean what they say.
#include <QTextDocument>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

#include "calc/composite_k.h"
#include "platform/ui/report_control.h"
#include "platform/ui/report_layout.h"
#include "platform/ui/report_pages.h"
#include "platform/ui/rtf_writer.h"
#include "report_db_fixture.h"
#include "report_layouts.h"
#include "reports/report_run.h"
#include "reports/report_tables.h"

namespace {

using kvtest::kCodes;
using kvtest::Layout;
using kvtest::SourceVariable;
namespace rp = kv::reports;
namespace ui = kv::ui;
using kv::vb::Variant;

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
                if (name == "page" || name == "pages") continue;  // page fields, not the database
                const size_t dot = name.find('.');
                const std::string table = dot == std::string::npos ? grid : name.substr(0, dot);
                const std::string field = dot == std::string::npos ? name : name.substr(dot + 1);
                EXPECT_TRUE(hasField(table, field)) << line;
            }
        }
    }
}

// A report shows a number as its screen does (an overlay of 5.12 in is not printed 5.1).
TEST_F(ReportRender, EveryNumberIsPrintedWithItsScreenFormat) {
    const std::regex placeholder(R"(\{([^}:]+):([^}]*)\})");
    for (const char* code : kCodes) {
        SCOPED_TRACE(code);
        std::string grid;
        std::istringstream lines(Layout(code));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("grid ", 0) == 0)
                grid = kv::vb::Trim(line.substr(5, line.find('|') - 5));
            if (line.rfind("end", 0) == 0) grid.clear();
            for (std::sregex_iterator it(line.begin(), line.end(), placeholder), end; it != end;
                 ++it) {
                const std::string name = kv::vb::Trim((*it)[1].str());
                const size_t dot = name.find('.');
                const std::string table = dot == std::string::npos ? grid : name.substr(0, dot);
                const std::string field = dot == std::string::npos ? name : name.substr(dot + 1);
                const Variant format =
                    kv::store::ProgramDatabase->Scalar("SELECT Format FROM Variable WHERE Name = ?",
                                                       {Variant(SourceVariable(table, field))});
                if (format.isNull() || format.toString().empty()) continue;
                EXPECT_EQ((*it)[2].str(), format.toString()) << line;
            }
        }
    }
}

TEST_F(ReportRender, EveryReportPrintsToPdf) {
    ASSERT_NO_FATAL_FAILURE(fillAndWrite());
    for (const char* code : kCodes) {
        SCOPED_TRACE(code);
        const ui::ReportDocument doc = ui::BuildReport(Layout(code), *report_);
        ASSERT_FALSE(doc.title.empty());
        const QString pdf = QString::fromStdString(programDir().file(std::string(code) + ".pdf"));
        const int printed = ui::PrintReportToPdf(doc, pdf, QString::fromStdString(doc.title));
        // A design or overlay summary fits on one page.
        if (code[0] == 'D' || code[0] == 'O') EXPECT_EQ(printed, 1);
        EXPECT_GE(printed, 1);
        const QString text = ui::MakeReportDocument(doc)->toPlainText();
        EXPECT_TRUE(text.contains(QString::fromStdString(doc.title)));
        EXPECT_TRUE(text.contains("Michigan DOT"));
    }
}

TEST_F(ReportRender, ReportsPrintTheValuesOfTheirTables) {
    ASSERT_NO_FATAL_FAILURE(fillAndWrite());
    struct Case {
        const char* code;
        std::vector<std::string> shown;
    } cases[] = {
        {"DeR",
         {"Slab thickness (D)\n10.25 in", "Design 18 kip ESAL's (W18)\n12,500,000",
          "Project description\nI-94-2026"}},
        {"DeF", {"Design structural number (SN)\n5.12", "Asphalt Concrete", "0.44"}},
        {"TrTr",
         {"Total Traffic 2-way", "Lane distribution\n90 %", "Directional distribution\n50 %"}},
        {"TrVe",
         {"Single  12.0 kips", "Vehicle 1: number of vehicles", "Axle 2: type and load\nnot used"}},
        {"OvUP", {"Unbonded overlay thickness (Dol)\n8.5"}},
        {"OvAA", {"AC overlay thickness (Dol)\n3.5"}},
        {"LCA1", {"Initial cost, present worth in year 0\n250,000"}},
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

// The k-value calculator's inputs print only when the k beside them is their result; a k typed
// directly shows them as not used rather than as measured zeros.
TEST_F(ReportRender, CalculatorInputsPrintOnlyWhenTheyGaveK) {
    const double calculated = kv::calc::CompositeKValue(5000, 20000, 6, 10, 1).value();
    struct Case {
        const char* what;
        std::string k;
        bool used;
    } cases[] = {
        {"k typed directly", "250", false},
        {"k from the calculator", kv::vb::Format(Variant(calculated), "0.0"), true},
    };
    put("MRSG", "5000");
    put("MRSB", "20000");
    put("SBD", "6");
    put("SGD", "10");
    put("LS", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("K", c.k);
        ASSERT_TRUE(rp::WriteRigidDesignReport(*report_));
        for (const char* code : {"DeR", "OvBP"}) {
            SCOPED_TRACE(code);
            const QString text =
                ui::MakeReportDocument(ui::BuildReport(Layout(code), *report_))->toPlainText();
            EXPECT_EQ(text.contains("Subgrade resilient modulus (MR)\n5,000 psi"), c.used)
                << text.toStdString();
            EXPECT_EQ(text.contains("Loss of support (LS)\nnot used"), !c.used);
        }
    }
}

// The cost report lists the initial-cost items as their page does, and every quantity with its
// unit; the initial cost's present worth is its cost (spent in year 0).
TEST_F(ReportRender, CostReportShowsItemsWithTheirUnits) {
    const Variant a(1);
    put("InitialItem", Variant(1), a, "Asphalt surface");
    put("InitialQuantity", Variant(1), a, "1000");
    put("InitialUnit", Variant(1), a, "sq yd");
    put("InitialUnitCost", Variant(1), a, "25");
    put("InitialItemCost", Variant(1), a, "25000");
    put("RehabItem", Variant(2), a, "Crack Sealing");
    put("RehabUnit", Variant(2), a, "ft");
    put("RehabUnitCost", Variant(2), a, "0.35");
    rp::WriteCostAnalysisReport(*report_);
    const QString text =
        ui::MakeReportDocument(ui::BuildReport(Layout("LCA1"), *report_))->toPlainText();
    for (const char* shown :
         {"Asphalt surface\n1,000.00\nsq yd\n25.00\n25,000\n25,000", "Crack Sealing\n",
          "\nft\n0.35", "Initial cost, present worth in year 0\n25,000",
          "Maintenance and rehabilitation cost"})
        EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Initial Cost")) << "the initial cost is no maintenance row";
}

// The cost report prints the analysis period every figure uses, whole or not.
TEST_F(ReportRender, CostReportPrintsTheStoredAnalysisPeriod) {
    const struct {
        const char* stored;
        const char* printed;
    } cases[] = {{"10.5", "Analysis period\n10.5 years"}, {"20", "Analysis period\n20 years"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        put("AnalysisPeriodA", c.stored);
        put("PavDesc", Variant(1), Variant(1), "Alternative A");
        rp::WriteCostAnalysisReport(*report_);
        const QString text =
            ui::MakeReportDocument(ui::BuildReport(Layout("LCA1"), *report_))->toPlainText();
        EXPECT_TRUE(text.contains(c.printed)) << text.toStdString();
    }
}

// Axle counts are ordinary traffic data up to the grid's own upper limit (100,000,000): the axle
// report lists them whole, printed and exported, without a message.
TEST_F(ReportRender, AxleCountsUpToTheGridLimitArePrintedWhole) {
    const char* counts[] = {"32,767", "32,768", "65,536", "100,000,000"};
    for (int i = 1; i <= 4; ++i) {
        putRow("AxleType", i, "Single");
        putRow("AxleWeight", i, "18");
        putRow("NumOfAxles", i, counts[i - 1]);
    }
    ASSERT_TRUE(rp::WriteTrAxReport(*report_));
    EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
    const ui::ReportDocument doc = ui::BuildReport(Layout("TrAx"), *report_);
    const QString text = ui::MakeReportDocument(doc)->toPlainText();
    const std::string rtf = ui::ReportToRtf(doc);
    for (const char* count : counts) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(count))) << count;
        EXPECT_NE(rtf.find(count), std::string::npos) << count;
    }
}

// A stored value that is no number prints empty in the report and its RTF, never as a valid 0.
TEST_F(ReportRender, ValuesThatAreNoNumbersPrintEmpty) {
    struct Case {
        const char* what;
        const char* stored;
    } cases[] = {{"+Inf", "9e999"}, {"-Inf", "-9e999"}, {"the text 'nan'", "'nan'"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("DEPTH", "10.25");
        kv::store::ProjectDatabase->Execute(std::string("UPDATE Project SET RValue = ") + c.stored +
                                            " WHERE Name = 'DEPTH'");
        ASSERT_TRUE(rp::WriteRigidDesignReport(*report_));
        EXPECT_TRUE(dialogs_.calls.empty());
        EXPECT_EQ(text("Rigid", "DEPTH", 0), "");
        const ui::ReportDocument doc = ui::BuildReport(Layout("DeR"), *report_);
        const QString shown = ui::MakeReportDocument(doc)->toPlainText();
        // Empty as a whole: no unit beside the blank value.
        EXPECT_TRUE(shown.contains("Slab thickness (D)\n\n")) << shown.toStdString();
        const std::string rtf = ui::ReportToRtf(doc);
        EXPECT_NE(rtf.find("Slab thickness (D)\\tab \\par"), std::string::npos) << rtf;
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
        "field Known first | [{Rigid.DEPTH:0.0}] [{Nowhere.X}] [{Rigid.Nothing}]\n"
        "only Rigid.DEPTH field Held | yes\n"
        "only !Rigid.DEPTH field Not held | no\n"
        "only Rigid.Nothing text never\n"
        "only !Nowhere.X text shown\n"
        "bogus line\n"
        "grid PavementA | MaintItem\n"
        "column Item | {MaintItem}\n"
        "column Cost | {MAintItemCost:#,##0.00}\n"
        "end\n"
        "column stray\n",
        *report_, &errors);
    EXPECT_EQ(doc.title, "Rigid 9.9");
    ASSERT_EQ(doc.blocks.size(), 6u);
    EXPECT_EQ(doc.blocks[0].text, "9.88 in");
    // A value whose first name shows nothing is empty as a whole; later names that show nothing
    // leave the rest.
    EXPECT_EQ(doc.blocks[1].text, "");
    EXPECT_EQ(doc.blocks[2].text, "[9.9] [] []");
    // "only" keeps a statement when its field holds a value other than 0 ("!": when it does not).
    EXPECT_EQ(doc.blocks[3].label, "Held");
    EXPECT_EQ(doc.blocks[4].text, "shown");
    EXPECT_EQ(doc.blocks[5].rows, (std::vector<std::vector<std::string>>{{"Overlay", "1,250.50"}}));
    EXPECT_EQ(doc.blocks[5].numeric, (std::vector<bool>{false, true}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].line, 10);
    EXPECT_EQ(errors[1].line, 15);
}

// Whether a grid's cells are figures comes from their column: a name of digits and dots in a text
// field is a text, a figure kept as text is a figure where the layout says so, and a column of a
// number field holds figures even when a cell shows a unit or nothing.
TEST_F(ReportRender, AColumnsKindMakesItsCellsFiguresOrTexts) {
    const std::string dotted = "12.12.12.12.12.12.12.12.12.12";
    report_->Execute("UPDATE PavementA SET MaintItem = NULL, MAintItemCost = 0");
    report_->Execute(
        "UPDATE PavementA SET MaintItem = ?, MaintYear = '5', MaintQuantityText = '1,250.00', "
        "MAintItemCost = 1250.5 WHERE rowid = (SELECT rowid FROM PavementA LIMIT 1)",
        {Variant(dotted)});
    const struct {
        const char* what;
        const char* column;
        bool figure;
    } cases[] = {
        {"a text field that reads as a number", "column Item | {MaintItem}", false},
        {"a text field named a figure column", "column Quantity | {MaintQuantityText} | figure",
         true},
        {"a text field left a text column", "column Year | {MaintYear}", false},
        {"a number field", "column Cost | {MAintItemCost:#,##0}", true},
        {"a number field named a text column", "column Cost | {MAintItemCost:#,##0} | Text", false},
        {"a number field with a word before it", "column Cost | at {MAintItemCost:#,##0}", true},
        {"a name the database does not hold", "column None | {Nothing}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ui::LayoutError> errors;
        const ui::ReportDocument doc = ui::BuildReport(
            std::string("grid PavementA | MaintItem\n") + c.column + "\nend\n", *report_, &errors);
        EXPECT_TRUE(errors.empty());
        ASSERT_EQ(doc.blocks.size(), 1u);
        EXPECT_EQ(doc.blocks[0].numeric, std::vector<bool>{c.figure});
    }
    std::vector<ui::LayoutError> errors;
    ui::BuildReport("grid PavementA\ncolumn Item | {MaintItem} | number\nend\n", *report_, &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "unknown column kind 'number'");
}

// A filter part naming several fields leaves out only the rows where all of them are empty or 0,
// beside a part of one field that leaves out the rows where it is.
TEST_F(ReportRender, AFilterOfSeveralFieldsLeavesOutTheRowsBlankInAll) {
    report_->Execute("UPDATE PavementA SET MaintItem = NULL, MAintItemCost = 0, Number = 0");
    const struct {
        int offset;
        const char* item;
        double cost;
    } rows[] = {{1, "Crack Sealing", 900}, {2, "", 50000}, {3, "Patching", 0}};
    for (const auto& r : rows) {
        report_->Execute(
            "UPDATE PavementA SET MaintItem = ?, MAintItemCost = ?, Number = ? "
            "WHERE rowid = (SELECT rowid FROM PavementA LIMIT 1 OFFSET ?)",
            {Variant(r.item), Variant(r.cost), Variant(r.offset), Variant(r.offset)});
    }
    const ui::ReportDocument doc = ui::BuildReport(
        "grid PavementA | Number | MaintItem, MAintItemCost\n"
        "column No. | {Number:0}\n"
        "column Item | {MaintItem}\n"
        "column Cost | {MAintItemCost:#,##0}\n"
        "end\n",
        *report_);
    ASSERT_EQ(doc.blocks.size(), 1u);
    EXPECT_EQ(doc.blocks[0].rows,
              (std::vector<std::vector<std::string>>{
                  {"1", "Crack Sealing", "900"}, {"2", "", "50,000"}, {"3", "Patching", "0"}}));
}

// Grid columns of numbers stand right-aligned, with or without the unit beside each number.
TEST(ReportLayout, NumbersWithTheirUnitsAreNumbers) {
    const std::pair<const char*, bool> cases[] = {
        {"1,250.5", true},       {"-3", true},      {"4.00 in", true},
        {"11.0 kips", true},     {"12 %", true},    {"Annual", false},
        {"Single  12.0", false}, {"3 of 4", false}, {"", false},
    };
    for (const auto& [text, numeric] : cases) EXPECT_EQ(ui::LooksNumeric(text), numeric) << text;
}

// What makes a layout unreadable is found on whatever line it stands, a condition before it or
// not; the shipped layouts, with their line ends as shipped or as Windows writes them, have none.
TEST(ReportLayout, AProblemOfALayoutIsFoundWhereverItStands) {
    const std::string noSeparator =
        "the field of line 2 has no \"|\" between its label and its value";
    struct Case {
        const char* what;
        std::string text;
        std::string problem;
    } cases[] = {
        {"a comment holding a brace", "# {not a name\ntitle T\n", ""},
        {"a grid with Windows line ends", "title T\r\ngrid G\r\ncolumn A | {A}\r\nend\r\n", ""},
        {"a field under a condition", "title T\nonly G.X field A | {G.X}\n", ""},
        {"a field without its separator under a condition", "title T\nonly G.X field A {G.X}\n",
         noSeparator},
        {"a field without its separator, Windows line ends", "title T\r\nfield A\r\n", noSeparator},
        {"a brace opened after a closed one", "text {A} and {B\n",
         "line 1 opens a \"{\" it never closes"},
        {"a placeholder without its \"}\" before a later one",
         "title T\nfield Slab | {Rigid.DEPTH:0.00 {Rigid.uDEPTH}\n",
         "line 2 holds a \"{\" inside a placeholder"},
        {"a brace inside a grid's placeholder", "grid G\ncolumn A | {A:0.0{B}\nend\n",
         "line 2 holds a \"{\" inside a placeholder"},
        {"a grid whose end stands under a condition", "grid G\ncolumn A | {A}\nonly G.X end\n", ""},
        {"a degree sign of Windows-1252",
         "title 20\xB0"
         "C\n",
         ""},
        {"a byte Windows-1252 does not have", "title \x81\n", "it is not text"},
        {"a NUL byte", std::string("title T\0\n", 9), "it is not text"},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::LayoutProblem(c.text), c.problem) << c.what;
    for (const char* code : kCodes) {
        std::ifstream in(kvtest::builtProgramDir() + "/Reports/Rep_" + code + ".vsr",
                         std::ios::binary);
        const std::string shipped{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
        EXPECT_EQ(ui::LayoutProblem(shipped), "") << code;
        EXPECT_EQ(ui::LayoutProblem(std::regex_replace(shipped, std::regex("\n"), "\r\n")), "")
            << code << " with Windows line ends";
    }
}

// A table the database cannot read (here one another program removed after the report database
// was opened) is said in the report, not printed as an empty section.
TEST_F(ReportRender, AGridWhoseTableCannotBeReadSaysSo) {
    report_->Execute("CREATE TABLE Gone (A INTEGER)");
    ASSERT_TRUE(report_->TableExists("Gone"));
    kv::db::Database::Open(report_->Path())->Execute("DROP TABLE Gone");
    std::vector<ui::LayoutError> errors;
    const ui::ReportDocument doc =
        ui::BuildReport("heading Layers\ngrid Gone\ncolumn A | {A}\nend\n", *report_, &errors);
    ASSERT_EQ(doc.blocks.size(), 2u);
    EXPECT_EQ(doc.blocks[1].kind, ui::ReportBlock::Kind::Text);
    EXPECT_EQ(doc.blocks[1].text.rfind("The rows of Gone could not be read: ", 0), 0u)
        << doc.blocks[1].text;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, doc.blocks[1].text);
}

// Fields whose table cannot be read are said in the report after the first of them, once, not
// printed empty without a word.
TEST_F(ReportRender, FieldsWhoseTableCannotBeReadSaySo) {
    report_->Execute("CREATE TABLE Gone (A INTEGER, B INTEGER)");
    ASSERT_TRUE(report_->TableExists("Gone"));
    kv::db::Database::Open(report_->Path())->Execute("DROP TABLE Gone");
    std::vector<ui::LayoutError> errors;
    const ui::ReportDocument doc = ui::BuildReport(
        "heading Layers\nfield A | {Gone.A}\nfield B | {Gone.B}\ntext after\n", *report_, &errors);
    ASSERT_EQ(doc.blocks.size(), 5u);
    EXPECT_EQ(doc.blocks[1].label, "A");
    EXPECT_EQ(doc.blocks[2].kind, ui::ReportBlock::Kind::Text);
    EXPECT_EQ(doc.blocks[2].text.rfind("The values of Gone could not be read: ", 0), 0u)
        << doc.blocks[2].text;
    EXPECT_EQ(doc.blocks[3].label, "B");
    EXPECT_EQ(doc.blocks[4].text, "after");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 2);
    EXPECT_EQ(errors[0].message, doc.blocks[2].text);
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
        // No characters: a surrogate, a number beyond Unicode, an overlong '/'.
        {"a\xED\xA0\x80"
         "b",
         "a?b"},
        {"\xF4\x90\x80\x80", "?"},
        {"\xC0\xAF", "?"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ui::RtfEscape(in), out) << in;
}

}  // namespace
