// The traffic reports printed from their screens by File > Print: the printed rows and design
// ESAL totals are the ones the screen shows, whether or not its totals were stored, read back
// from the printed PDF file.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <iterator>
#include <regex>

#include "pdf_text.h"
#include "platform/vb/convert.h"
#include "report_run_fixture.h"
#include "screens/engine_state.h"
#include "screens/grid.h"
#include "shell/window_catalog.h"

namespace {

namespace rp = kv::reports;
using kv::screens::Form;

class TrafficReportTotals : public kvtest::ReportRunTest {
  protected:
    void SetUp() override {
        kvtest::ReportRunTest::SetUp();
        kv::shell::RegisterProgramWindows();
        // The File menu's Print command, as the main window has it.
        QMenu* file = main_->findChild<QMenu*>("MenuFile");
        print_ = file->addAction("&Print");
        QObject::connect(print_, &QAction::triggered, [] { kv::shell::PrintCurrent(); });
    }
    void TearDown() override {
        // Other tests of this program run without the screens' results checks.
        for (const char* screen :
             {"DeR", "DeF", "DeS", "OvAA", "OvAFP", "OvWT", "OvAAP", "OvAP", "OvBP", "OvUP"})
            kv::screens::SetScreenResultsCheck(screen, nullptr);
        for (int i = 0; i < 10; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
        kvtest::ReportRunTest::TearDown();
    }

    static Form* open(const char* name) {
        Form* form = kv::screens::WindowRegistry::instance().show(name);
        QApplication::processEvents();
        return form;
    }
    static QLineEdit* box(Form* form, const char* name) {
        return qobject_cast<QLineEdit*>(form->controlByName(name));
    }
    static void clickButton(Form* form, const char* name) {
        auto* b = qobject_cast<QAbstractButton*>(form->controlByName(name));
        ASSERT_NE(b, nullptr) << name;
        const bool option = b->inherits("QRadioButton");
        QTest::mouseClick(b, Qt::LeftButton, {},
                          option ? QPoint(6, b->height() / 2) : b->rect().center());
        QApplication::processEvents();
    }
    // Chooses a word from a combo box's list by typing its first letter and leaving with Tab.
    static void chooseWord(Form* form, const char* name, const char* letter) {
        auto* combo = qobject_cast<QComboBox*>(form->controlByName(name));
        ASSERT_NE(combo, nullptr) << name;
        clickInto(combo->lineEdit());
        QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(combo->lineEdit(), letter);
        key(Qt::Key_Tab);
    }

    // The traffic inputs every ESAL screen shares, typed on their screen and closed with OK.
    void enterTrafficInputs(const char* life) {
        Form* inputs = open("TrFa");
        ASSERT_NE(inputs, nullptr);
        enterAll(inputs, {{"TRAFFICDEPTH", "9"},
                          {"TRAFFICSN", "5"},
                          {"PT", "2.5"},
                          {"LIFE", life},
                          {"GROWTHRATE", "2"}});
        clickButton(inputs, "Command1");
        ASSERT_EQ(kv::screens::WindowRegistry::instance().find("TrFa"), nullptr);
    }

    // File > Print, then Print Report of the preview: the printed pages.
    std::string printFromMenu() {
        dialogs_.calls.clear();
        print_->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(dialogs_.Messages().empty())
            << (dialogs_.Messages().empty() ? "" : dialogs_.Messages()[0]);
        if (windows().size() != 1u) {
            ADD_FAILURE() << "no report window";
            return {};
        }
        rp::ReportsPreview* w = windows()[0];
        const int before = printer_.printed;
        QTest::mouseClick(w->button("PrintRep"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(printer_.printed, before + 1);
        std::string all;
        for (const std::string& page : kvtest::PdfPages(pdf_.path)) all += page;
        w->closeWindow();
        QApplication::processEvents();
        return all;
    }

    // The number printed on the line that starts with `caption` (grouping commas kept).
    static std::string printedFigure(const std::string& text, const std::string& caption) {
        const std::regex line("(^|\n)\\s*" + caption + "[^\n]*?\\s([0-9][0-9,.]*)\\s*(\n|$)");
        std::smatch m;
        if (!std::regex_search(text, m, line)) return "(not printed)";
        return m[2];
    }
    static std::string printedRigid(const std::string& text) {
        return printedFigure(text, "Rigid 18 kip ESAL's");
    }
    static std::string printedFlexible(const std::string& text) {
        return printedFigure(text, "Flexible 18 kip ESAL's");
    }

    QAction* print_ = nullptr;
};

// The inputs of one ESAL screen, typed as a user types them.
struct EsalScreenCase {
    const char* what;
    const char* window;
    const char* ok;  // its OK button
    std::function<void(TrafficReportTotals&, Form*)> type;
};

class TrafficReportTotalsOf : public TrafficReportTotals,
                              public ::testing::WithParamInterface<EsalScreenCase> {
  public:
    static void typeAxleRows(TrafficReportTotals&, Form* f) {
        auto* grid = f->findChild<kv::screens::Grid*>();
        ASSERT_NE(grid, nullptr);
        const char* rows[][3] = {
            {"Single", "18", "120"}, {"Tandem", "32", "60"}, {"Tridem", "40", "15"}};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) enterCell(grid, r + 1, c, rows[r][c]);
        }
    }
    static void typeVehicles(TrafficReportTotals& t, Form* f) {
        t.enterAll(f, {{"AW51", "10"}});
        t.chooseWord(f, "AT51", "s");
        t.enterAll(f, {{"AW52", "34"}});
        t.chooseWord(f, "AT52", "t");
        t.enterAll(f, {{"NA53", "250"}});
    }
    static void typeTrafficFactors(TrafficReportTotals& t, Form* f) {
        clickButton(f, "OpADTT");
        t.enterAll(f, {{"TrInADTT", "1500"}, {"TrInRESAL", "1.3"}, {"TrInFESAL", "0.9"}});
    }
};

// Typed and stored with OK under a design life of 20 years; the life then becomes 10 on the
// traffic inputs. Reopened, the screen shows the totals of 10 years but stores nothing until
// OK: the printed totals are those shown, before OK and after it.
TEST_P(TrafficReportTotalsOf, PrintFromTheScreenPrintsTheTotalsItShows) {
    const EsalScreenCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enterTrafficInputs("20"));
    Form* f = open(c.window);
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(c.type(*this, f));
    clickButton(f, c.ok);
    ASSERT_EQ(kv::screens::WindowRegistry::instance().find(c.window), nullptr);
    const double storedRigid = kv::store::GetProjectRValue("RIGE18");
    ASSERT_GT(storedRigid, 0);

    ASSERT_NO_FATAL_FAILURE(enterTrafficInputs("10"));
    f = open(c.window);
    ASSERT_NE(f, nullptr);
    const std::string rigid = box(f, "RIGE18")->text().toStdString();
    const std::string flexible = box(f, "FLEXE18")->text().toStdString();
    ASSERT_EQ(kv::store::GetProjectRValue("RIGE18"), storedRigid) << "looking stores nothing";
    ASSERT_NE(rigid, kv::store::GetProjectValueText("RIGE18", kv::vb::Null, kv::vb::Null));

    const std::string before = printFromMenu();
    EXPECT_EQ(printedRigid(before), rigid) << before;
    EXPECT_EQ(printedFlexible(before), flexible) << before;
    EXPECT_EQ(kv::store::GetProjectRValue("RIGE18"), storedRigid) << "printing stores nothing";

    kv::screens::WindowRegistry::instance().activate(f);
    QApplication::processEvents();
    clickButton(f, c.ok);
    f = open(c.window);
    EXPECT_EQ(box(f, "RIGE18")->text().toStdString(), rigid);
    const std::string after = printFromMenu();
    EXPECT_EQ(printedRigid(after), rigid) << after;
    EXPECT_EQ(printedFlexible(after), flexible) << after;
}

INSTANTIATE_TEST_SUITE_P(
    EsalScreens, TrafficReportTotalsOf,
    ::testing::Values(
        EsalScreenCase{"axle_data", "TrAx", "cmdClose", TrafficReportTotalsOf::typeAxleRows},
        EsalScreenCase{"vehicle_data", "TrVe", "cmdClose", TrafficReportTotalsOf::typeVehicles},
        EsalScreenCase{"traffic_factor", "TrTr", "cmdOK",
                       TrafficReportTotalsOf::typeTrafficFactors}),
    [](const ::testing::TestParamInfo<EsalScreenCase>& info) { return info.param.what; });

// The axle groups printed are those the screen shows, and the totals printed are their sum.
TEST_F(TrafficReportTotals, TheAxleGroupsPrintedSumToThePrintedTotals) {
    ASSERT_NO_FATAL_FAILURE(enterTrafficInputs("20"));
    Form* f = open("TrAx");
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(TrafficReportTotalsOf::typeAxleRows(*this, f));
    clickButton(f, "cmdClose");
    ASSERT_NO_FATAL_FAILURE(enterTrafficInputs("10"));
    f = open("TrAx");
    auto* grid = f->findChild<kv::screens::Grid*>();
    std::vector<std::string> shownRows;
    for (int r = 1; r <= 3; ++r) shownRows.push_back(grid->cellText(r, 3).toStdString());

    const std::string printed = printFromMenu();
    double sum = 0;
    for (const std::string& row : shownRows) {
        EXPECT_NE(printed.find(row), std::string::npos) << row << "\n" << printed;
        sum += kv::vb::CDbl(kv::vb::Variant(row));
    }
    EXPECT_NEAR(kv::vb::CDbl(kv::vb::Variant(printedRigid(printed))), sum, 1) << printed;
}

// An axle-data row holding a type that is none of the types (an older file, or one written
// elsewhere), beside rows of figures stored by an earlier OK: the screen tells it as it opens,
// the row and the totals show no figure, and the report prints none for them; before, the row
// showed 0.00 and the totals those of the other rows.
TEST_F(TrafficReportTotals, AnAxleTypeNoneOfTheTypesIsToldAndGivesNoFigure) {
    for (const char* held : {"Quad", "single"}) {
        SCOPED_TRACE(held);
        kv::store::NewProject();
        ASSERT_NO_FATAL_FAILURE(enterTrafficInputs("20"));
        Form* f = open("TrAx");
        ASSERT_NE(f, nullptr);
        ASSERT_NO_FATAL_FAILURE(TrafficReportTotalsOf::typeAxleRows(*this, f));
        clickButton(f, "cmdClose");
        ASSERT_GT(kv::store::GetProjectRValue("RIGE18"), 0);
        kv::store::SetProjectValue("AxleType", kv::vb::Variant(2), kv::vb::Null,
                                   kv::vb::Variant(held));

        dialogs_.calls.clear();
        f = open("TrAx");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(
            dialogs_.Messages(),
            std::vector<std::string>{"Warning: Axle Type of row 2 holds " + std::string(held) +
                                     ", which is none of its choices. Choose Single, "
                                     "Tandem or Tridem"});
        auto* grid = f->findChild<kv::screens::Grid*>();
        ASSERT_NE(grid, nullptr);
        for (int column : {3, 4}) {
            EXPECT_NE(grid->cellText(1, column), "") << column;
            EXPECT_EQ(grid->cellText(2, column).toStdString(), "") << column;
            EXPECT_NE(grid->cellText(3, column), "") << column;
        }
        EXPECT_EQ(box(f, "RIGE18")->text().toStdString(), "");
        EXPECT_EQ(box(f, "FLEXE18")->text().toStdString(), "");

        const std::string printed = printFromMenu();
        EXPECT_EQ(printedRigid(printed), "(not printed)") << printed;
        EXPECT_EQ(printedFlexible(printed), "(not printed)") << printed;
        // The held row prints its type, load and count only.
        const std::regex row("(^|\n)\\s*" + std::string(held) + "\\s([^\\n]*)");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(printed, m, row)) << printed;
        const std::string figures = m[2];
        const std::regex number("[0-9][0-9,.]*");
        EXPECT_EQ(std::distance(std::sregex_iterator(figures.begin(), figures.end(), number),
                                std::sregex_iterator()),
                  2)
            << figures;
        kv::screens::WindowRegistry::instance().close("TrAx");
    }
}

// A type chosen with the mouse from a vehicle row's list counts at once, while the cursor is
// still in the list: it is stored, the totals shown include its axle, the report prints them, and
// the list shows the type again after the print preview.
TEST_F(TrafficReportTotals, AnAxleTypeChosenByTheMouseCountsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enterTrafficInputs("20"));
    Form* f = open("TrVe");
    ASSERT_NE(f, nullptr);
    enterAll(f, {{"AW51", "18"}, {"NA53", "100"}});
    const QString without = box(f, "RIGE18")->text();
    auto* combo = qobject_cast<QComboBox*>(f->controlByName("AT51"));
    ASSERT_NE(combo, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseFromList(combo, "Single"));

    EXPECT_EQ(kv::store::GetProjectRValue("AT51"), 1) << "stored as chosen";
    const QString with = box(f, "RIGE18")->text();
    EXPECT_NE(with, without) << "the totals count the axle";
    const std::string printed = printFromMenu();
    EXPECT_EQ(printedRigid(printed), with.toStdString()) << printed;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return kv::screens::WindowRegistry::instance().activeForm() == f; },
                        kvtest::kEventTimeoutMs));
    EXPECT_EQ(combo->currentText(), "Single") << "after the preview";
}

}  // namespace
