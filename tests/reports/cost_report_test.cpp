// The cost reports made from the real cost pages: File > Print on each page, and every column of
// an initial cost or maintenance row printed as its page shows it, in both unit systems.
#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <sstream>

#include "lcca/cost_pages.h"
#include "lcca/lcca_texts.h"
#include "lcca/lcca_windows.h"
#include "pdf_text.h"
#include "platform/vb/convert.h"
#include "report_run_fixture.h"
#include "screens/grid.h"
#include "screens/unit_switch.h"

namespace {

using kv::lcca::CostPage;
using kv::vb::Variant;
namespace rp = kv::reports;

class CostReport : public kvtest::ReportRunTest {
  protected:
    void SetUp() override {
        ReportRunTest::SetUp();
        kv::lcca::RegisterLccaWindows();
        kv::shell::InstallReportCommands();  // with the life-cycle cost totals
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
    std::vector<std::string> captions() const {
        std::vector<std::string> list;
        for (auto* w : windows()) list.push_back(w->windowTitle().toStdString());
        return list;
    }
    void closeReports() {
        for (auto* w : windows()) {
            if (w && !w->closed()) w->closeWindow();
        }
        QApplication::processEvents();
        rp::ReportWindowCount = 0;
    }

    // Alternative A with a 2-mile project of one 12 ft layer, and three maintenance rows entered
    // on its page: the annual maintenance over the project length, crack sealing of the
    // layer's area in year 5 and patching by the cubic yard in year 10.
    CostPage* enterMaintenance() {
        kv::shell::TabForm* tab = reportsTab();
        tab->selectTab(kv::shell::TabForm::LifeCycleCosting);
        QApplication::processEvents();
        enter(tab, "InterestRate", "4");
        enter(tab, "AnalysisPeriodA", "20");
        tab->button("oLcA1")->click();
        kvtest::PutValue("ProjectLength", Variant(1), Variant(1), "10560");
        kvtest::PutValue("LayerWidth", Variant(1), Variant(1), "12");
        open(kv::lcca::kPavementPageName);
        CostPage* rehab = open(kv::lcca::kRehabPageName);
        EXPECT_EQ(rehab->alternative(), 1);
        const struct {
            long row;
            int column;
            const char* text;
        } cells[] = {
            {1, 2, "Project Length"},
            {1, 4, "0.35"},
            {2, 0, "Crack Sealing"},
            {2, 1, "5"},
            {2, 2, "Area - Layer 1"},
            {2, 4, "2"},
            {3, 0, "Patching"},
            {3, 1, "10"},
            {3, 2, "100"},
            {3, 3, "cu yd"},
            {3, 4, "50"},
        };
        for (const auto& c : cells) EXPECT_TRUE(edit(rehab, c.row, c.column, c.text)) << c.text;
        return rehab;
    }

    // Two initial cost items of alternative A on its page: the layer's area and a quantity by
    // the cubic yard.
    CostPage* enterInitialCosts() {
        CostPage* costs = open(kv::lcca::kInitialPageName);
        EXPECT_EQ(costs->alternative(), 1);
        const struct {
            long row;
            int column;
            const char* text;
        } cells[] = {
            {1, 0, "Asphalt Concrete"},
            {1, 1, "Area - Layer 1"},
            {1, 3, "12.5"},
            {2, 0, "Embankment"},
            {2, 1, "100"},
            {2, 2, "cu yd"},
            {2, 3, "7.25"},
        };
        for (const auto& c : cells) EXPECT_TRUE(edit(costs, c.row, c.column, c.text)) << c.text;
        return costs;
    }

    // The line of the printed page that holds the text, or "".
    static std::string printedLine(const std::vector<std::string>& pages, const std::string& text) {
        for (const std::string& page : pages) {
            std::istringstream in(page);
            for (std::string line; std::getline(in, line);) {
                if (line.find(text) != std::string::npos) return line;
            }
        }
        return "";
    }
    // The preview's row that starts with the item: its cells, one a line, joined by blanks.
    static std::string previewRow(const std::string& text, const std::string& item) {
        std::istringstream in(text);
        std::string row;
        int cells = 0;
        for (std::string line; std::getline(in, line) && cells < 8;) {
            if (cells == 0 && line.find(item) == std::string::npos) continue;
            row += (cells++ ? " " : "") + line;
        }
        return row;
    }
    // True when the line holds the text as a whole word or words.
    static bool holdsWord(const std::string& line, const std::string& text) {
        const std::string padded = " " + line + " ";
        return padded.find(" " + text + " ") != std::string::npos;
    }

    // The texts of the shown report whose words are broken across lines ("Quantit" over "y"):
    // a line may only start after a blank, a hyphen or a slash.
    static std::vector<std::string> brokenWords(QTextDocument* doc) {
        doc->documentLayout()->documentSize();  // laid out whole
        std::vector<std::string> broken;
        for (QTextBlock b = doc->begin(); b != doc->end(); b = b.next()) {
            const QString text = b.text();
            const QTextLayout* layout = b.layout();
            for (int i = 1; layout && i < layout->lineCount(); ++i) {
                const int start = layout->lineAt(i).textStart();
                if (start > 0 && !QStringLiteral(" -/").contains(text[start - 1]))
                    broken.push_back(text.toStdString());
            }
        }
        return broken;
    }

    // Rows 2 .. 4 of the printed table PavementA (maintenance rows 1 to 3).
    static std::vector<std::vector<Variant>> printedRows() {
        auto db = kv::db::Database::Open(rp::ReportDatabasePath());
        auto rs = db->OpenRecordset(
            "SELECT MaintItem, MaintYear, MaintQuantity, MaintUnit, MaintUnitCost, MAintItemCost, "
            "PWCostM "
            "FROM PavementA ORDER BY rowid",
            kv::db::RecordsetType::Snapshot);
        std::vector<std::vector<Variant>> rows;
        for (; !rs->Eof(); rs->MoveNext()) {
            std::vector<Variant> row;
            for (int i = 0; i < 7; ++i) row.push_back(rs->Field(i));
            rows.push_back(row);
        }
        return {rows.begin() + 1, rows.begin() + 4};
    }
};

// The wizard's pages make the two cost reports, whichever page is current.
TEST_F(CostReport, FilePrintOnEveryCostPageMakesBothCostReports) {
    storeTrafficAndCosts();
    for (const char* name :
         {kv::lcca::kPavementPageName, kv::lcca::kInitialPageName, kv::lcca::kRehabPageName}) {
        SCOPED_TRACE(name);
        dialogs_.calls.clear();
        open(kv::lcca::kPavementPageName);
        CostPage* page = open(name);
        ASSERT_EQ(kv::screens::CurrentForm.data(), page);
        kv::shell::PrintCurrent();
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
        EXPECT_EQ(captions(), (std::vector<std::string>{"Cost Report (A)  Report 1 out of 2.",
                                                        "Cost Report (B)  Report 2 out of 2."}));
        closeReports();
    }
}

// Each maintenance row is printed as its page shows it: the same year, item, quantity, unit
// cost, item cost and present worth, in English units, after a switch to metric units made on
// the page and after one made on the project window. The printed page carries every column of
// each initial cost and maintenance row in the very text of its page, the decimals a metric unit
// gives a quantity or a unit cost included.
TEST_F(CostReport, EveryColumnIsPrintedAsThePageShowsIt) {
    enum class Switch { None, OnThePage, OnTheProjectWindow };
    const struct {
        const char* what;
        Switch metric;
    } cases[] = {
        {"English units", Switch::None},
        {"metric units switched on the page", Switch::OnThePage},
        {"metric units switched on the project window", Switch::OnTheProjectWindow},
    };
    // The page's columns: text, a number printed as shown, or a cost in whole units.
    enum class Kind { Text, Shown, Whole };
    const struct {
        int column;
        Kind kind;
    } columns[] = {{0, Kind::Text},  {1, Kind::Text},  {2, Kind::Shown}, {3, Kind::Text},
                   {4, Kind::Shown}, {5, Kind::Whole}, {6, Kind::Whole}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CostPage* rehab = enterMaintenance();
        enterInitialCosts();
        rehab = open(kv::lcca::kRehabPageName);
        if (c.metric == Switch::OnThePage) {
            kv::screens::ApplyUnitsToCurrentForm("M");
        }
        if (c.metric == Switch::OnTheProjectWindow) {
            ASSERT_EQ(kv::screens::CurrentForm.data(), reportsTab());
            kv::screens::ApplyUnitsToCurrentForm("M");
            tick({"rbCost"});
            press(kv::shell::kReportButtonControl);
        } else {
            open(kv::lcca::kRehabPageName);
            kv::shell::PrintCurrent();
        }
        QApplication::processEvents();
        ASSERT_EQ(rp::ReportWindowCount, 2);
        const std::vector<std::vector<Variant>> printed = printedRows();
        QTest::mouseClick(windows()[0]->button("PrintRep"), Qt::LeftButton);
        QApplication::processEvents();
        const std::vector<std::string> pages = kvtest::PdfPages(pdf_.path);
        ASSERT_FALSE(pages.empty());
        rehab = open(kv::lcca::kRehabPageName);
        EXPECT_EQ(rehab->grid()->cellText(2, 3), c.metric == Switch::None ? "sq yd" : "sq m");
        for (int row = 1; row <= 3; ++row) {
            for (int i = 0; i < 7; ++i) {
                const auto& col = columns[i];
                const std::string shown = rehab->grid()->cellText(row, col.column).toStdString();
                SCOPED_TRACE("row " + std::to_string(row) + ", column " +
                             std::to_string(col.column) + " shows " + shown);
                ASSERT_FALSE(shown.empty());
                const Variant& v = printed[row - 1][i];
                if (col.kind == Kind::Text) EXPECT_EQ(v.toString(), shown);
                if (col.kind == Kind::Whole)
                    EXPECT_EQ(kv::vb::Format(v.toDouble(), "#,##0"), shown);
                if (col.kind == Kind::Shown)
                    EXPECT_DOUBLE_EQ(v.toDouble(), kv::vb::ParseNumber(shown).value_or(-1));
            }
        }
        // Every cell of a row, read on its page, stands in the row's printed line.
        const struct {
            const char* page;
            long row;
            int columns;
        } pageRows[] = {
            {kv::lcca::kInitialPageName, 1, 5}, {kv::lcca::kInitialPageName, 2, 5},
            {kv::lcca::kRehabPageName, 1, 7},   {kv::lcca::kRehabPageName, 2, 7},
            {kv::lcca::kRehabPageName, 3, 7},
        };
        for (const auto& r : pageRows) {
            CostPage* page = open(r.page);
            const std::string item = page->grid()->cellText(r.row, 0).toStdString();
            const std::string line = printedLine(pages, item);
            SCOPED_TRACE(std::string(r.page) + " row " + std::to_string(r.row) + ": " + line);
            ASSERT_FALSE(line.empty()) << item << " is not printed";
            for (int column = 1; column < r.columns; ++column) {
                const std::string shown = page->grid()->cellText(r.row, column).toStdString();
                ASSERT_FALSE(shown.empty()) << column;
                EXPECT_TRUE(holdsWord(line, shown)) << "column " << column << " shows " << shown;
            }
        }
    }
}

// A description or a name typed on the cost pages stays as typed, also when it reads as a
// number: on its page, on the pages that show it again, and in the printed cost report, whose
// subtitle is the pavement description.
TEST_F(CostReport, NamesThatReadAsNumbersStayAsTyped) {
    kv::shell::TabForm* tab = reportsTab();
    tab->selectTab(kv::shell::TabForm::LifeCycleCosting);
    QApplication::processEvents();
    enter(tab, "InterestRate", "4");
    enter(tab, "AnalysisPeriodA", "20");
    tab->button("oLcA1")->click();
    CostPage* pavement = open(kv::lcca::kPavementPageName);
    enter(pavement, "PavDesc", "0007.50");
    enterCell(pavement->grid(), 1, 1, "1E3");
    CostPage* costs = open(kv::lcca::kInitialPageName);
    enterCell(costs->grid(), 1, 0, "00042");
    enterCell(costs->grid(), 1, 1, "100");
    enterCell(costs->grid(), 1, 3, "2");
    CostPage* rehab = open(kv::lcca::kRehabPageName);
    enterCell(rehab->grid(), 2, 0, "02134");
    enterCell(rehab->grid(), 2, 1, "5");
    enterCell(rehab->grid(), 2, 2, "10");
    enterCell(rehab->grid(), 2, 4, "3");
    EXPECT_TRUE(dialogs_.Messages().empty()) << dialogs_.Messages().front();

    // Each page shows the texts as typed when it comes to the front again.
    const struct {
        const char* what;
        const char* page;
        long row;  // 0: the description box
        int column;
        const char* typed;
    } shown[] = {
        {"description on Pavement Information", kv::lcca::kPavementPageName, 0, 0, "0007.50"},
        {"Pavement Item", kv::lcca::kPavementPageName, 1, 1, "1E3"},
        {"description on Initial Costs", kv::lcca::kInitialPageName, 0, 0, "0007.50"},
        {"initial cost item", kv::lcca::kInitialPageName, 1, 0, "00042"},
        {"description on Maintenance", kv::lcca::kRehabPageName, 0, 0, "0007.50"},
        {"maintenance item", kv::lcca::kRehabPageName, 2, 0, "02134"},
    };
    for (const auto& s : shown) {
        SCOPED_TRACE(s.what);
        CostPage* page = open(s.page);
        if (s.row == 0) {
            EXPECT_EQ(textBoxOf(page, "PavDesc")->text().toStdString(), s.typed);
        } else {
            EXPECT_EQ(page->grid()->cellText(s.row, s.column).toStdString(), s.typed);
        }
    }

    open(kv::lcca::kRehabPageName);
    kv::shell::PrintCurrent();
    QApplication::processEvents();
    ASSERT_EQ(rp::ReportWindowCount, 2);
    QTest::mouseClick(windows()[0]->button("PrintRep"), Qt::LeftButton);
    QApplication::processEvents();
    const std::vector<std::string> pages = kvtest::PdfPages(pdf_.path);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(holdsWord(printedLine(pages, "0007.50"), "0007.50")) << "the subtitle";
    EXPECT_TRUE(holdsWord(printedLine(pages, "00042"), "00042")) << "the initial cost item";
    EXPECT_TRUE(holdsWord(printedLine(pages, "02134"), "02134")) << "the maintenance item";
    for (const char* number : {"7.5", "42", "2134"}) {
        EXPECT_EQ(printedLine(pages, std::string(" ") + number + " "), "") << number;
    }
}

// A row's present worth is printed at the discount rate in force, also when the rate changed
// after the row was entered: the rows add up to the report's total present worth.
TEST_F(CostReport, RowsArePrintedAtTheDiscountRateInForce) {
    enterMaintenance();
    kv::shell::TabForm* tab = reportsTab();
    tab->selectTab(kv::shell::TabForm::LifeCycleCosting);
    QApplication::processEvents();
    enter(tab, "InterestRate", "7");
    open(kv::lcca::kPavementPageName);
    kv::shell::PrintCurrent();
    ASSERT_EQ(rp::ReportWindowCount, 2);
    const std::vector<std::vector<Variant>> printed = printedRows();
    // Crack sealing: 14,080 sq yd x 2 = 28,160 in year 5 at 7 %; patching 5,000 in year 10.
    EXPECT_NEAR(printed[1][6].toDouble(), 28160 / std::pow(1.07, 5), 0.01);
    EXPECT_NEAR(printed[2][6].toDouble(), 5000 / std::pow(1.07, 10), 0.01);
    auto db = kv::db::Database::Open(rp::ReportDatabasePath());
    const double total = db->Scalar("SELECT DiscountCostA FROM LCCAnalysis").toDouble();
    const double rows =
        printed[0][6].toDouble() + printed[1][6].toDouble() + printed[2][6].toDouble();
    EXPECT_NEAR(rows, total, 0.01) << "no initial cost: the rows are the whole present worth";
}

// The maintenance rows of the printed Cost Report (A), from its grid's heading to the line
// under it: per row its item cost and present worth, the last two numbers of its line.
struct PrintedRow {
    std::string line;
    double itemCost = 0;
    double presentWorth = 0;
};
std::vector<PrintedRow> MaintenanceRows(const std::vector<std::string>& pages) {
    std::vector<PrintedRow> rows;
    bool inGrid = false;
    for (const std::string& page : pages) {
        std::istringstream in(page);
        for (std::string line; std::getline(in, line);) {
            if (line.find("Maintenance and rehabilitation (dollars)") != std::string::npos)
                inGrid = true;
            if (line.find("Maintenance and rehabilitation, present worth") != std::string::npos ||
                line.find("Life-cycle cost (dollars)") != std::string::npos)
                inGrid = false;
            std::istringstream words(line);
            std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
            if (!inGrid || w.size() < 3 || !std::isdigit(static_cast<unsigned char>(w[0][0])))
                continue;
            const auto number = [](const std::string& t) {
                return kv::vb::ParseNumber(t).value_or(-1);
            };
            rows.push_back({line, number(w[w.size() - 2]), number(w.back())});
        }
    }
    return rows;
}

// The number printed after the label, or -1.
double PrintedFigure(const std::vector<std::string>& pages, const std::string& label) {
    for (const std::string& page : pages) {
        const std::string flat = kvtest::Flat(page);
        const size_t at = flat.find(label + " ");
        if (at == std::string::npos) continue;
        std::istringstream rest(flat.substr(at + label.size()));
        std::string word;
        rest >> word;
        return kv::vb::ParseNumber(word).value_or(-1);
    }
    return -1;
}

// Every maintenance row with a cost is printed, one without a Rehab Item with an empty item and
// one below the tenth row as well: the printed rows add up to the maintenance and
// rehabilitation cost printed beneath them, and their present worth to the total the page shows
// under "Total:", which the report prints too; in English and metric units.
TEST_F(CostReport, EveryCostedMaintenanceRowIsPrintedAndAddsUpToTheTotals) {
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric units" : "English units");
        TearDown();
        SetUp();
        CostPage* rehab = enterMaintenance();
        const struct {
            long row;
            int column;
            const char* text;
        } cells[] = {
            {4, 1, "5"},   {4, 2, "1"},  {4, 4, "50,000"},  {12, 0, "Overlay"},
            {12, 1, "15"}, {12, 2, "1"}, {12, 4, "20,000"},
        };
        for (const auto& c : cells) EXPECT_TRUE(edit(rehab, c.row, c.column, c.text)) << c.text;
        // 50,000 in year 5 at 4 %, as the page shows it.
        ASSERT_EQ(rehab->grid()->cellText(4, 5), "50,000");
        ASSERT_EQ(rehab->grid()->cellText(4, 6), "41,096");
        if (metric) kv::screens::ApplyUnitsToCurrentForm("M");
        const std::string pageTotal =
            qobject_cast<QLineEdit*>(rehab->controlByName("PrWorthTotal4"))->text().toStdString();
        kv::shell::PrintCurrent();
        ASSERT_EQ(rp::ReportWindowCount, 2);
        const int before = printer_.printed;
        QTest::mouseClick(windows()[0]->button("PrintRep"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return printer_.printed == before + 1; },
                                    kvtest::kEventTimeoutMs));
        const std::vector<std::string> pages = kvtest::PdfPages(pdf_.path);
        const std::vector<PrintedRow> rows = MaintenanceRows(pages);
        std::string listed;
        double cost = 0, worth = 0;
        for (const PrintedRow& r : rows) {
            listed += r.line + "\n";
            cost += r.itemCost;
            worth += r.presentWorth;
        }
        SCOPED_TRACE(listed);
        EXPECT_EQ(rows.size(), 5u);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const PrintedRow& r) {
            return r.itemCost == 50000 && r.presentWorth == 41096;
        })) << "the row without an item";
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const PrintedRow& r) {
            return r.line.find("Overlay") != std::string::npos && r.itemCost == 20000;
        })) << "the twelfth row";
        EXPECT_EQ(cost, PrintedFigure(pages, "Maintenance and rehabilitation cost"));
        const double total = PrintedFigure(pages, "Maintenance and rehabilitation, present worth");
        EXPECT_EQ(kv::vb::Format(total, "#,##0"), pageTotal);
        EXPECT_NEAR(worth, total, static_cast<double>(rows.size()))
            << "the rows, each rounded to whole dollars";
        closeReports();
    }
}

// Maintenance rows typed in English units print as their page shows them and multiply out there,
// in the preview and on paper, in both unit systems: 1 sq yd of annual maintenance at 2,000 over
// 20 years and an overlay of 1 sq yd at 50,000 are, in metric units, 0.836127 sq m at 2,391.98
// (0.836 would give 39,994) and at 59,799.50 (0.836 would give 49,992); a quantity typed as
// 200.125 prints as typed.
TEST_F(CostReport, MaintenanceRowsMultiplyOutInPreviewAndPrintInBothUnits) {
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric units" : "English units");
        TearDown();
        SetUp();
        kv::shell::TabForm* tab = reportsTab();
        tab->selectTab(kv::shell::TabForm::LifeCycleCosting);
        QApplication::processEvents();
        enter(tab, "InterestRate", "8");
        enter(tab, "AnalysisPeriodA", "20");
        tab->button("oLcA1")->click();
        open(kv::lcca::kPavementPageName);
        CostPage* rehab = open(kv::lcca::kRehabPageName);
        ASSERT_EQ(rehab->alternative(), 1);
        const struct {
            long row;
            int column;
            const char* text;
        } cells[] = {
            {1, 2, "1"},       {1, 3, "sq yd"}, {1, 4, "2000"},  {2, 0, "Overlay"}, {2, 1, "10"},
            {2, 2, "1"},       {2, 3, "sq yd"}, {2, 4, "50000"}, {3, 0, "Sealing"}, {3, 1, "5"},
            {3, 2, "200.125"}, {3, 3, "sq yd"}, {3, 4, "2.5"},
        };
        for (const auto& c : cells) EXPECT_TRUE(edit(rehab, c.row, c.column, c.text)) << c.text;
        if (metric) kv::screens::ApplyUnitsToCurrentForm("M");
        if (!metric) EXPECT_EQ(rehab->grid()->cellText(3, 2), "200.125");
        kv::shell::PrintCurrent();
        ASSERT_EQ(rp::ReportWindowCount, 2);
        auto* view = windows()[0]->report()->findChild<QTextBrowser*>("ReportView");
        ASSERT_NE(view, nullptr);
        const std::string preview = view->toPlainText().toStdString();
        const int before = printer_.printed;
        QTest::mouseClick(windows()[0]->button("PrintRep"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return printer_.printed == before + 1; },
                                    kvtest::kEventTimeoutMs));
        const std::vector<std::string> pages = kvtest::PdfPages(pdf_.path);
        rehab = open(kv::lcca::kRehabPageName);
        for (long row = 1; row <= 3; ++row) {
            const auto cell = [&](int column) {
                return rehab->grid()->cellText(row, column).toStdString();
            };
            const std::string q = cell(2), u = cell(4), item = cell(5);
            SCOPED_TRACE("row " + std::to_string(row) + ": " + q + " x " + u + " beside " + item);
            const double years = row == 1 ? 20 : 1;
            const auto qn = kv::vb::ParseNumber(q), un = kv::vb::ParseNumber(u);
            ASSERT_TRUE(qn && un);
            EXPECT_EQ(kv::vb::Format(*qn * *un * years, "#,##0"), item);
            // The preview holds a row's cells one under the other, the paper on one line.
            const std::string shownRow = previewRow(preview, cell(0));
            const std::string printedRow = printedLine(pages, cell(0));
            for (const auto& [where, line] :
                 {std::pair{"preview", shownRow}, {"paper", printedRow}}) {
                ASSERT_FALSE(line.empty()) << cell(0) << " is not in the " << where;
                for (const std::string& figure : {q, u, item})
                    EXPECT_TRUE(holdsWord(line, figure)) << where << ": " << line;
            }
        }
        closeReports();
    }
}

// The largest maintenance row the page takes (99,999,999 at 99,999.99) prints its item cost and
// present worth whole, each on its row's line as the page shows them, never broken over lines,
// also beside an item whose name takes more than its share of the line.
TEST_F(CostReport, TheLargestMaintenanceCostsArePrintedWhole) {
    CostPage* rehab = enterMaintenance();
    const char* item = "Milling and overlay of the whole existing pavement, shoulders included";
    for (const auto& [column, text] :
         {std::pair{0, item}, {1, "5"}, {2, "99999999"}, {4, "99999.99"}})
        ASSERT_TRUE(edit(rehab, 4, column, text)) << text;
    const std::string itemCost = rehab->grid()->cellText(4, 5).toStdString();
    const std::string presentWorth = rehab->grid()->cellText(4, 6).toStdString();
    ASSERT_EQ(itemCost, "9,999,998,900,000");
    kv::shell::PrintCurrent();
    ASSERT_EQ(rp::ReportWindowCount, 2);
    const int before = printer_.printed;
    QTest::mouseClick(windows()[0]->button("PrintRep"), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return printer_.printed == before + 1; }, kvtest::kEventTimeoutMs));
    const std::vector<PrintedRow> rows = MaintenanceRows(kvtest::PdfPages(pdf_.path));
    std::string listed;
    for (const PrintedRow& r : rows) listed += r.line + "\n";
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                            [&](const PrintedRow& r) {
                                return r.line.find(" " + itemCost + " ") != std::string::npos &&
                                       r.line.find(" " + presentWorth) != std::string::npos;
                            }))
        << itemCost << " and " << presentWorth << " in\n"
        << listed;
    closeReports();
}

// File > Print opens the first cost report at a size that shows its page's whole width: no
// column heading broken or cut, no sideways scrolling, the window inside the MDI area.
TEST_F(CostReport, ThePreviewOpensShowingThePagesWholeWidth) {
    // A large font makes the tables wider than the printed page's text.
    const struct {
        QSize main;
        int fontPoints;
    } cases[] = {{{1000, 700}, 0}, {{1280, 800}, 0}, {{1600, 1000}, 0}, {{1600, 1000}, 14}};
    const QFont font = QApplication::font();
    for (const auto& c : cases) {
        const QSize size = c.main;
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                     ", font " + std::to_string(c.fontPoints));
        TearDown();
        SetUp();
        QFont large = font;
        if (c.fontPoints > 0) large.setPointSize(c.fontPoints);
        QApplication::setFont(large);
        main_->resize(size);
        QApplication::processEvents();
        enterMaintenance();
        enterInitialCosts();
        open(kv::lcca::kPavementPageName);
        kv::shell::PrintCurrent();
        QApplication::processEvents();
        ASSERT_EQ(rp::ReportWindowCount, 2);
        rp::ReportsPreview* w = windows()[0];
        auto* view = w->report()->findChild<QTextBrowser*>("ReportView");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isVisible());
        EXPECT_EQ(brokenWords(view->document()), std::vector<std::string>{});
        EXPECT_GE(view->viewport()->width(), view->document()->size().width());
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "the page scrolls sideways";
        const QRect area = area_->viewport()->rect();
        EXPECT_TRUE(area.contains(frame(w)->geometry()))
            << frame(w)->geometry().x() << ", " << frame(w)->geometry().width();
        QApplication::setFont(font);
    }
}

// The previews of File > Print open in one state and Next keeps it; a preview cannot be shrunk
// until its report area vanishes or its buttons are cut off.
TEST_F(CostReport, ThePreviewsKeepOneStateAndTheirButtonsWhole) {
    enterMaintenance();
    enterInitialCosts();
    open(kv::lcca::kPavementPageName);
    kv::shell::PrintCurrent();
    ASSERT_EQ(rp::ReportWindowCount, 2);
    ASSERT_FALSE(frame(windows()[0])->isMaximized());
    QTest::mouseClick(windows()[0]->button("NextRep"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kv::screens::CurrentForm.data() == windows()[1]; },
                                kvtest::kEventTimeoutMs));
    EXPECT_FALSE(frame(windows()[1])->isMaximized()) << "Next maximised the preview";
    rp::ReportsPreview* w = windows()[1];
    frame(w)->resize(40, 40);
    QApplication::processEvents();
    EXPECT_GT(w->report()->height(), 0) << "the report area vanished";
    for (const char* name : {"PreviousRep", "NextRep", "PrintRep", "Close"}) {
        QPushButton* b = w->button(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(w->rect().contains(b->geometry())) << name << " cut off";
    }
}

}  // namespace
