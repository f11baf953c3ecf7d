// The cost report made from the real cost pages lies inside the page's margins, printed and
// exported: a long one-word item name wraps in its column and every figure stands whole.
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ini.h"
#include "lcca/cost_pages.h"
#include "lcca/lcca_texts.h"
#include "lcca/lcca_windows.h"
#include "page_margins.h"
#include "report_run_fixture.h"
#include "screens/grid.h"
#include "screens/unit_switch.h"

namespace {

using kv::lcca::CostPage;
namespace rp = kv::reports;

// One word of `length` characters, `stem` repeated.
std::string OneWord(const std::string& stem, size_t length) {
    std::string word;
    while (word.size() < length) word += stem;
    return word.substr(0, length);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PrintedMargins : public kvtest::ReportRunTest {
  protected:
    void SetUp() override {
        ReportRunTest::SetUp();
        kv::lcca::RegisterLccaWindows();
        kv::shell::InstallReportCommands();  // with the life-cycle cost totals
        // The export finds the Office folder and names its files after the project.
        kv::common::IniFileName = folder() + "/brax.ini";
        kv::common::WriteIniString("OfficePath", "OfficePath", folder() + "/Reports",
                                   kv::common::IniFileName);
        kv::store::ProjectFileName = "/home/u/I-94 job.kvl";
    }
    void TearDown() override {
        kv::store::ProjectFileName.clear();
        ReportRunTest::TearDown();
    }

    static CostPage* open(const char* name) {
        auto* page = qobject_cast<CostPage*>(kv::screens::WindowRegistry::instance().show(name));
        QApplication::processEvents();
        return page;
    }
    // A cell edit as the user makes it: the cell becomes current, then it is edited.
    static bool edit(CostPage* page, long row, int column, const QString& text) {
        page->grid()->setCurrentCell(row, column);
        const bool written = page->grid()->editCell(row, column, text);
        QApplication::processEvents();
        return written;
    }

    // Alternative A over 20 years at 4 %, its maintenance page open.
    CostPage* openMaintenance() {
        kv::shell::TabForm* tab = reportsTab();
        tab->selectTab(kv::shell::TabForm::LifeCycleCosting);
        QApplication::processEvents();
        enter(tab, "InterestRate", "4");
        enter(tab, "AnalysisPeriodA", "20");
        tab->button("oLcA1")->click();
        open(kv::lcca::kPavementPageName);
        return open(kv::lcca::kRehabPageName);
    }
};

// Cost Report (A), printed and exported, with maintenance items of one long word beside the
// figures the user typed and the largest the page takes in metric units: every word of
// the PDF inside the margins, the item names whole when read over their lines, each item cost
// and present worth as the page shows it one word on the page, and every RTF cell within the
// page's text width with room for its figures.
TEST_F(PrintedMargins, TheCostReportStaysInsideTheMargins) {
    const struct Case {
        const char* what;
        bool metric;
        std::string item;
        const char* quantity;
        const char* unitCost;
    } cases[] = {
        {"English, a name of hyphened words", false,
         "Reconstruction-FullDepthReclamation-CementTreatedBase-Lanes1to4", "12000", "25.50"},
        {"metric, the largest figures and a name of 51 characters", true,
         OneWord("ColdInPlaceRecyclingWithFoamedBitumen", 51), "1000000000", "100000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CostPage* rehab = openMaintenance();
        if (c.metric) kv::screens::ApplyUnitsToCurrentForm("M");
        // Three items after the annual maintenance, in years 5, 10 and 15.
        for (long row = 2; row <= 4; ++row) {
            ASSERT_TRUE(edit(rehab, row, 0, QString::fromStdString(c.item)));
            ASSERT_TRUE(edit(rehab, row, 1, QString::number(5 * (row - 1))));
            ASSERT_TRUE(edit(rehab, row, 2, c.quantity));
            ASSERT_TRUE(edit(rehab, row, 4, c.unitCost));
        }
        std::vector<std::string> figures;  // item cost and present worth as the page shows them
        for (long row = 2; row <= 4; ++row) {
            for (int column : {5, 6}) {
                figures.push_back(rehab->grid()->cellText(row, column).toStdString());
                ASSERT_FALSE(figures.back().empty()) << "row " << row << ", column " << column;
            }
        }
        kv::shell::PrintCurrent();
        ASSERT_EQ(rp::ReportWindowCount, 2);
        const int before = printer_.printed;
        QTest::mouseClick(windows()[0]->button("PrintRep"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return printer_.printed == before + 1; },
                                    kvtest::kEventTimeoutMs));
        if (const char* keep = std::getenv("KV_REPORT_PDFS"))
            std::filesystem::copy_file(
                pdf_.path, std::string(keep) + (c.metric ? "/cost_m.pdf" : "/cost_e.pdf"),
                std::filesystem::copy_options::overwrite_existing);
        const std::vector<kvtest::Box> words = kvtest::PdfWords(pdf_.path);
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(kvtest::WordsOutsideTheMargins(words), std::vector<std::string>{});
        EXPECT_TRUE(kvtest::HoldsText(words, c.item)) << c.item;
        for (const std::string& figure : figures)
            EXPECT_TRUE(kvtest::HoldsWord(words, figure)) << figure;
        for (auto* w : windows()) w->closeWindow();
        QApplication::processEvents();

        tick({"rbCost"});
        dialogs_.inputs.push_back(std::string());
        press("cmdbExport");
        const std::string rtf = ReadFile(folder() + "/ExportDt/I-94 job_Cost Report(A).rtf");
        ASSERT_FALSE(rtf.empty());
        EXPECT_NE(rtf.find(c.item), std::string::npos);
        EXPECT_EQ(kvtest::RtfCellsPastTheirRoom(rtf), std::vector<std::string>{});
    }
}

// The report preview never breaks a figure over lines, whatever its width: with the largest
// quantity and unit cost in metric units and a long one-word item name, every figure of the
// cost report's tables lies on one line of the preview, as the page prints it, also after the
// user narrows the window.
TEST_F(PrintedMargins, ThePreviewNeverBreaksAFigure) {
    CostPage* rehab = openMaintenance();
    kv::screens::ApplyUnitsToCurrentForm("M");
    const std::string item = OneWord("ColdInPlaceRecyclingWithFoamedBitumen", 51);
    for (const auto& [column, text] :
         {std::pair{0, item.c_str()}, {1, "5"}, {2, "1000000000"}, {4, "100000000"}})
        ASSERT_TRUE(edit(rehab, 2, column, text)) << text;
    kv::shell::PrintCurrent();
    ASSERT_EQ(rp::ReportWindowCount, 2);
    rp::ReportsPreview* w = windows()[0];
    auto* view = w->report()->findChild<QTextBrowser*>("ReportView");
    ASSERT_NE(view, nullptr);
    std::vector<QString> figures;
    for (const kv::ui::ReportBlock& b : w->report()->report().blocks)
        for (const auto& row : b.rows)
            for (size_t c = 0; c < row.size(); ++c)
                if (c < b.numeric.size() && b.numeric[c] && !row[c].empty())
                    figures.push_back(QString::fromStdString(row[c]));
    ASSERT_NE(std::find(figures.begin(), figures.end(), "1,000,000,000.00"), figures.end());
    for (const int width : {0, 700, 400}) {
        SCOPED_TRACE(width);
        if (width > 0) frame(w)->resize(width, frame(w)->height());
        QApplication::processEvents();
        QTextDocument* doc = view->document();
        doc->documentLayout()->documentSize();  // laid out whole
        for (QTextBlock b = doc->begin(); b != doc->end(); b = b.next()) {
            if (std::find(figures.begin(), figures.end(), b.text()) == figures.end()) continue;
            ASSERT_NE(b.layout(), nullptr);
            EXPECT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
        }
    }
}

// A 200-character Agency, one word or words, wraps in the preview within the window's width, as
// the printed page wraps it, and reads whole over its lines.
TEST_F(PrintedMargins, ALongAgencyWrapsInThePreviewAsOnThePage) {
    const struct {
        const char* what;
        std::string agency;
    } cases[] = {
        {"one word", OneWord("DepartmentOfTransportation", 200)},
        {"words", OneWord("Department of Transportation ", 199) + "x"},
    };
    main_->resize(1000, 700);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::PutValue("Agency", kv::vb::Null, kv::vb::Null, kv::vb::Variant(c.agency));
        tick({"rbNDopR"});
        press(kv::shell::kReportButtonControl);
        tick({"rbNDopR"});
        ASSERT_EQ(windows().size(), 1u);
        auto* view = windows()[0]->report()->findChild<QTextBrowser*>("ReportView");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, kvtest::kEventTimeoutMs));
        QTextDocument* doc = view->document();
        doc->documentLayout()->documentSize();  // laid out whole
        EXPECT_LE(doc->size().width(), view->viewport()->width()) << "the report runs off";
        int lines = 0;
        for (QTextBlock b = doc->begin(); b != doc->end(); b = b.next()) {
            if (b.text().remove(QChar(0x200B)).toStdString() == c.agency)
                lines = b.layout() ? b.layout()->lineCount() : 0;
        }
        EXPECT_GT(lines, 1) << "the Agency is not on lines of its own";
        for (auto& w : rp::ReportWindows) {
            if (w && !w->closed()) w->closeWindow();
        }
        QApplication::processEvents();
    }
}

// An initial cost item named with digits and dots (179 characters) is a name, not a figure: it
// wraps in its column, printed and exported, and the table keeps its type (9 points) instead of
// shrinking until the name fits one line.
TEST_F(PrintedMargins, AnItemNamedWithDigitsWrapsAsAName) {
    const std::string item = OneWord("12.", 179);
    kv::shell::TabForm* tab = reportsTab();
    tab->selectTab(kv::shell::TabForm::LifeCycleCosting);
    QApplication::processEvents();
    enter(tab, "InterestRate", "4");
    enter(tab, "AnalysisPeriodA", "20");
    tab->button("oLcA1")->click();
    CostPage* costs = open(kv::lcca::kInitialPageName);
    ASSERT_NE(costs, nullptr);
    ASSERT_TRUE(edit(costs, 1, 0, QString::fromStdString(item)));
    ASSERT_TRUE(edit(costs, 1, 1, "100"));
    ASSERT_TRUE(edit(costs, 1, 3, "7.25"));
    ASSERT_EQ(costs->grid()->cellText(1, 0).toStdString(), item);
    kv::shell::PrintCurrent();
    ASSERT_GE(rp::ReportWindowCount, 1);
    const int before = printer_.printed;
    QTest::mouseClick(windows()[0]->button("PrintRep"), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return printer_.printed == before + 1; }, kvtest::kEventTimeoutMs));
    const std::vector<kvtest::Box> words = kvtest::PdfWords(pdf_.path);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(kvtest::WordsOutsideTheMargins(words), std::vector<std::string>{});
    EXPECT_TRUE(kvtest::HoldsText(words, item));
    EXPECT_FALSE(kvtest::HoldsWord(words, item)) << "the name stands on one line";
    // The item cost, 725, in the table's type: as tall as the words of the lines above it.
    const auto height = [&](const std::string& word) {
        for (const kvtest::Box& w : words)
            if (w.word == word) return w.yMax - w.yMin;
        ADD_FAILURE() << word << " is not printed";
        return 0.0;
    };
    EXPECT_GT(height("725"), 0.85 * height("Agency"));
    for (auto* w : windows()) w->closeWindow();
    QApplication::processEvents();

    tick({"rbCost"});
    dialogs_.inputs.push_back(std::string());
    press("cmdbExport");
    const std::string rtf = ReadFile(folder() + "/ExportDt/I-94 job_Cost Report(A).rtf");
    ASSERT_NE(rtf.find(item), std::string::npos);
    EXPECT_EQ(kvtest::RtfCellsPastTheirRoom(rtf), std::vector<std::string>{});
    // No table's type smaller than a grid's own 9 points.
    for (const kvtest::RtfCell& cell : kvtest::RtfCells(rtf))
        EXPECT_GE(cell.halfPoints, 18) << cell.text;
}

}  // namespace
