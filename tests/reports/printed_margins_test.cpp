// The cost report made from the real cost pages lies inside the page's margins, printed and
// exported: a long one-word item name wraps in its column and every figure stands whole.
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

}  // namespace
