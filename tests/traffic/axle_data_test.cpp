// ESAL from axle data (TrAx), driven offscreen cell by cell as a user would.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <functional>
#include <tuple>
#include <vector>

#include "platform/vb/convert.h"
#include "screens/grid.h"
#include "screens/help_windows.h"
#include "screens/unit_switch.h"
#include "support/waits.h"
#include "traffic_fixture.h"

namespace {

using kv::sys::Answer;
using kvtest::TrafficWindowTest;

class AxleDataTest : public TrafficWindowTest {
  protected:
    void SetUp() override {
        TrafficWindowTest::SetUp();
        setTrafficInputs();
    }
    static kv::screens::Grid* grid(kv::screens::Form* f) {
        return control<kv::screens::Grid>(f, "Grid");
    }
    // Types a row: axle type, load, count, each cell committed as Enter would.
    static void typeRow(kv::screens::Form* f, int row, const char* type, const char* load,
                        const char* count) {
        grid(f)->editCell(row, 0, type);
        grid(f)->editCell(row, 1, load);
        grid(f)->editCell(row, 2, count);
        QApplication::processEvents();
    }
    static std::string rowText(const char* name, int row) {
        return kv::store::GetProjectValueText(name, kv::vb::Variant(row), kv::vb::Null);
    }
};

// Worked values: D 9, SN 5, pt 2.5, 20 years, no growth, counts per day.
TEST_F(AxleDataTest, EachRowAndTheTotalsFollowTheAxleGroups) {
    auto* f = open("TrAx");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "ESAL Conversion From Axle Data");
    EXPECT_EQ(box(f, "TrPer")->text(), "Day");
    typeRow(f, 1, "Single", "18", "100");
    EXPECT_NEAR(storedRow("RE18", 1), 730500.0, 0.05);
    EXPECT_NEAR(storedRow("FE18", 1), 730500.0, 0.05);
    typeRow(f, 2, "Tandem", "32", "50");
    EXPECT_NEAR(storedRow("RE18", 2), 544512.2, 0.05);
    EXPECT_NEAR(storedRow("FE18", 2), 312973.5, 0.05);
    EXPECT_NEAR(stored("RIGE18"), 730500.0 + 544512.2, 0.1);
    EXPECT_NEAR(stored("FLEXE18"), 730500.0 + 312973.5, 0.1);
    EXPECT_EQ(box(f, "RIGE18")->text(), QString::fromStdString(shown("RIGE18")));
    EXPECT_EQ(grid(f)->cellText(2, 3), "544,512.2");
    typeRow(f, 50, "Single", "18", "100");
    EXPECT_NEAR(stored("RIGE18"), 2 * 730500.0 + 544512.2, 0.1) << "the last row counts too";
    EXPECT_TRUE(dialogs_.calls.empty());
}

// Totals of billions show every digit: the boxes under the ESAL columns widen to their figure.
TEST_F(AxleDataTest, TotalsOfBillionsShowEveryDigit) {
    auto* f = open("TrAx");
    ASSERT_NE(f, nullptr);
    typeRow(f, 1, "Single", "18", "270000");
    for (const char* name : {"RIGE18", "FLEXE18"}) {
        SCOPED_TRACE(name);
        QLineEdit* total = box(f, name);
        ASSERT_EQ(total->text(), "1,972,350,000");
        QStyleOptionFrame option;
        option.initFrom(total);
        option.lineWidth = total->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const QRect contents =
            total->style()->subElementRect(QStyle::SE_LineEditContents, &option, total);
        // A line edit keeps 2 pixels inside its contents on each side.
        EXPECT_GE(contents.width() - 4, total->fontMetrics().horizontalAdvance(total->text()))
            << "the figure is cut";
    }
    EXPECT_TRUE(dialogs_.calls.empty());
}

// A count shows whole in its cell, on one line: the largest one typed, and one of billions that a
// file edited by hand holds; the column widens to it.
TEST_F(AxleDataTest, ACountOfBillionsShowsWholeInItsCell) {
    kv::store::SetProjectValue("AxleType", kv::vb::Variant(2), kv::vb::Null,
                               kv::vb::Variant("Single"));
    kv::store::SetProjectValue("AxleWeight", kv::vb::Variant(2), kv::vb::Null,
                               kv::vb::Variant("18"));
    kv::store::SetProjectRValueAt("NumOfAxles", kv::vb::Variant(2), kv::vb::Null, 3e9);
    auto* f = open("TrAx");
    ASSERT_NE(f, nullptr);
    typeRow(f, 1, "Single", "18", "100000000");
    auto* g = grid(f);
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    for (const auto& [row, text] : {std::pair{1, "100,000,000.0"}, {2, "3,000,000,000.0"}}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(g->cellText(row, 2), text);
        EXPECT_GE(g->columnWidth(2) - 2 * margin, g->fontMetrics().horizontalAdvance(text))
            << "the count is cut";
    }
    EXPECT_TRUE(dialogs_.calls.empty());
}

// The ESAL of a row show whole as soon as its count is typed: their columns widen then, not only
// when the window is next activated. Row 1 is typed key by key: Single, 18, 99,999,999 and Enter.
TEST_F(AxleDataTest, TheEsalOfATypedCountShowWholeAtOnce) {
    auto* f = open("TrAx");
    ASSERT_NE(f, nullptr);
    auto* g = grid(f);
    const auto typeCell = [&](int column, const char* text, Qt::Key leave) {
        const QModelIndex cell = g->model()->index(0, column);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return g->currentIndex() == cell; }, kvtest::kEventTimeoutMs));
        QTest::keyClick(g, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, g) << "no cell editor in column " << column;
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, leave);
        QApplication::processEvents();
    };
    ASSERT_NO_FATAL_FAILURE(typeCell(0, "Single", Qt::Key_Tab));
    ASSERT_NO_FATAL_FAILURE(typeCell(1, "18", Qt::Key_Tab));
    ASSERT_NO_FATAL_FAILURE(typeCell(2, "99999999", Qt::Key_Return));
    ASSERT_GT(storedRow("RE18", 1), 1e11);
    // The item's text margins of the style on both sides.
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    for (int column = 2; column <= 4; ++column) {
        SCOPED_TRACE(g->column(column).caption.toStdString());
        const QString text = g->cellText(1, column);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return g->columnWidth(column) - 2 * margin >=
                       g->fontMetrics().horizontalAdvance(text);
            },
            kvtest::kEventTimeoutMs))
            << text.toStdString() << " is cut";
    }
    // The totals still stand under their columns.
    for (const auto& [name, column] : {std::pair{"RIGE18", 3}, std::pair{"FLEXE18", 4}}) {
        SCOPED_TRACE(name);
        QLineEdit* total = box(f, name);
        const auto columnLeft = [&, column = column] {
            return g->viewport()->mapTo(f, QPoint(g->columnViewportPosition(column), 0)).x();
        };
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return total->mapTo(f, QPoint(0, 0)).x() == columnLeft(); },
                            kvtest::kEventTimeoutMs))
            << total->mapTo(f, QPoint(0, 0)).x() << " against " << columnLeft();
    }
    EXPECT_TRUE(dialogs_.calls.empty());
}

// A type that is none of the list's, typed over a counted row and left with Tab, and the figures
// typed after it, key by key where the cursor is: each refusal says to choose from the list, and
// the row keeps its type, load, count and ESAL.
TEST_F(AxleDataTest, ARefusedTypeNeverTakesTheRowsOtherEntries) {
    auto* f = open("TrAx");
    auto* g = grid(f);
    const QModelIndex typeCell = g->model()->index(0, 0);
    const auto typeKeys = [](const char* text) {
        for (const char* c = text; *c; ++c) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, *c);
            QApplication::processEvents();
        }
    };
    const auto typeRowKeys = [&](std::initializer_list<const char*> entries) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(typeCell).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return g->currentIndex() == typeCell; },
                                    kvtest::kEventTimeoutMs));
        for (const char* entry : entries) {
            ASSERT_NO_FATAL_FAILURE(typeKeys(entry));
            ASSERT_NO_FATAL_FAILURE(key(Qt::Key_Tab));
        }
    };
    ASSERT_NO_FATAL_FAILURE(typeRowKeys({"Single", "18", "100"}));
    ASSERT_NEAR(storedRow("RE18", 1), 730500.0, 0.05);
    ASSERT_TRUE(dialogs_.calls.empty());

    ASSERT_NO_FATAL_FAILURE(typeRowKeys({"Triple", "45", "50"}));
    ASSERT_FALSE(dialogs_.calls.empty());
    for (const auto& call : dialogs_.calls) {
        EXPECT_EQ(call.text, "Please select item from the list");
        EXPECT_EQ(call.title, "List");
    }
    EXPECT_EQ(rowText("AxleType", 1), "Single");
    EXPECT_EQ(storedRow("AxleWeight", 1), 18);
    EXPECT_EQ(storedRow("NumOfAxles", 1), 100);
    EXPECT_NEAR(storedRow("RE18", 1), 730500.0, 0.05);
    EXPECT_NEAR(stored("RIGE18"), 730500.0, 0.05);
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(g->cellText(1, column).toStdString(),
                  rowText(g->dataField(column).toStdString().c_str(), 1));
    }
}

TEST_F(AxleDataTest, DeletingARowMovesTheRowsBelowUpAndRecomputesTheTotals) {
    auto* f = open("TrAx");
    typeRow(f, 1, "Single", "18", "100");
    typeRow(f, 2, "Tandem", "32", "50");
    dialogs_.answers.push_back(Answer::No);
    EXPECT_FALSE(grid(f)->deleteRow(1));
    EXPECT_EQ(rowText("AxleType", 1), "Single");
    dialogs_.answers.push_back(Answer::Yes);
    EXPECT_TRUE(grid(f)->deleteRow(1));
    ASSERT_EQ(dialogs_.calls.size(), 2u);
    EXPECT_EQ(dialogs_.calls[1].text, "Do you want to delete this row?");
    EXPECT_EQ(rowText("AxleType", 1), "Tandem");
    EXPECT_EQ(rowText("AxleType", 2), "");
    EXPECT_NEAR(stored("RIGE18"), 544512.2, 0.05);
    EXPECT_NEAR(stored("FLEXE18"), 312973.5, 0.05);
    EXPECT_EQ(box(f, "FLEXE18")->text(), "312,973");
}

// Letters typed into the cell editor itself become their axle types and compute, never a
// lower-case word that counts as an unknown type.
TEST_F(AxleDataTest, ALetterTypedIntoTheCellEditorComputesAsItsAxleType) {
    auto* f = open("TrAx");
    auto* g = grid(f);
    for (const auto& [row, typed, word] :
         {std::tuple{1, "s", "Single"}, std::tuple{2, "t", "Tandem"}, std::tuple{3, "r", "Tridem"},
          std::tuple{4, "T", "Tandem"}}) {
        g->setCurrentCell(row, 0);
        g->edit(g->currentIndex());
        QApplication::processEvents();
        auto* editor = g->findChild<QComboBox*>();
        ASSERT_NE(editor, nullptr) << typed;
        QTest::keyClicks(editor->lineEdit(), typed);
        QTest::keyClick(editor->lineEdit(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(rowText("AxleType", row), word) << typed;
        g->editCell(row, 1, "18");
        g->editCell(row, 2, "100");
        QApplication::processEvents();
        EXPECT_GT(storedRow("RE18", row), 0.0) << typed;
    }
}

TEST_F(AxleDataTest, LettersCompleteToAxleTypesAndLoadsMustBeNumbers) {
    auto* f = open("TrAx");
    typeRow(f, 1, "t", "32", "50");
    EXPECT_EQ(rowText("AxleType", 1), "Tandem");
    EXPECT_NEAR(storedRow("RE18", 1), 544512.2, 0.05);

    grid(f)->editCell(1, 1, "s");
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, "Please enter valid numeric value.");
    EXPECT_EQ(dialogs_.calls[0].title, "Value");
    EXPECT_EQ(storedRow("AxleWeight", 1), 32) << "the cell keeps its load";
    EXPECT_EQ(grid(f)->cellText(1, 1), "32.0");

    // Any other text is refused: it would count as no axle.
    dialogs_.calls.clear();
    typeRow(f, 2, "Singel", "18", "100");
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, "Please select item from the list");
    EXPECT_EQ(dialogs_.calls[0].title, "List");
    EXPECT_EQ(rowText("AxleType", 2), "");
    EXPECT_EQ(storedRow("RE18", 2), 0);
    EXPECT_NEAR(stored("RIGE18"), 544512.2, 0.05);
}

// A key typed on a filled type cell starts its edit with that key alone, as in a spreadsheet, so
// the letters work on filled rows too; a word that is no axle type is refused and the old type
// stays, with its ESAL.
TEST_F(AxleDataTest, AKeyTypedOnAFilledTypeCellReplacesItsText) {
    struct Case {
        const char* what;
        const char* typed;
        const char* stored;
        const char* message;  // nullptr: none
    };
    const Case cases[] = {
        {"a letter", "s", "Single", nullptr},
        {"another letter", "t", "Tandem", nullptr},
        {"the letter of the type it holds", "r", "Tridem", nullptr},
        {"a whole word", "Tandem", "Tandem", nullptr},
        {"a word that is no type", "Quad", "Tridem", "Please select item from the list"},
        {"a letter added to the type", "Tridems", "Tridem", "Please select item from the list"},
    };
    auto* f = open("TrAx");
    auto* g = grid(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        typeRow(f, 1, "Tridem", "18", "100");
        const double tridem = storedRow("RE18", 1);
        dialogs_.calls.clear();
        g->setFocus();
        g->setCurrentCell(1, 0);
        QApplication::processEvents();
        QTest::keyClick(g, c.typed[0]);
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), g) << "the key opened the cell's editor";
        QTest::keyClicks(QApplication::focusWidget(), c.typed + 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(rowText("AxleType", 1), c.stored);
        EXPECT_EQ(g->cellText(1, 0).toStdString(), c.stored);
        if (c.message) {
            ASSERT_EQ(dialogs_.calls.size(), 1u);
            EXPECT_EQ(dialogs_.calls[0].text, c.message);
            EXPECT_EQ(dialogs_.calls[0].title, "List");
            EXPECT_EQ(storedRow("RE18", 1), tridem);
        } else {
            EXPECT_TRUE(dialogs_.calls.empty());
            EXPECT_GT(storedRow("RE18", 1), 0.0);
        }
        if (QApplication::focusWidget() != g)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
    }
}

// Looking at the screen, or switching units on it, leaves the design ESAL alone; an edit or OK
// stores the screen's totals; an empty screen never stores its zero.
TEST_F(AxleDataTest, OnlyAChangeOrOkStoresTheTotals) {
    set("RIGE18", "5,000,000");
    auto* f = open("TrAx");
    EXPECT_EQ(box(f, "RIGE18")->text(), "0");
    kv::screens::ApplyUnitsToCurrentForm("M");
    QApplication::processEvents();
    kv::screens::ApplyUnitsToCurrentForm("E");
    QApplication::processEvents();
    click(f, "cmdClose");
    EXPECT_EQ(stored("RIGE18"), 5000000) << "an empty screen";

    f = open("TrAx");
    typeRow(f, 1, "Single", "18", "100");
    close(f);
    EXPECT_NEAR(stored("RIGE18"), 730500.0, 0.05);
    // The design ESAL is typed over on a design screen; the life changes meanwhile.
    set("RIGE18", "5,000,000");
    set("LIFE", "10");
    f = open("TrAx");
    EXPECT_EQ(box(f, "RIGE18")->text(), "365,250");
    EXPECT_NEAR(storedRow("RE18", 1), 365250.0, 0.05) << "the rows are recomputed";
    EXPECT_EQ(stored("RIGE18"), 5000000) << "activation stores no total";
    kv::screens::ApplyUnitsToCurrentForm("M");
    QApplication::processEvents();
    EXPECT_EQ(stored("RIGE18"), 5000000) << "nor does a unit switch";
    EXPECT_EQ(grid(f)->cellText(1, 1), "80.1");
    kv::screens::ApplyUnitsToCurrentForm("E");
    QApplication::processEvents();
    click(f, "cmdClose");
    EXPECT_NEAR(stored("RIGE18"), 365250.0, 0.05);
}

TEST_F(AxleDataTest, ANewDesignLifeReachesEveryRowAtTheNextActivation) {
    auto* f = open("TrAx");
    typeRow(f, 1, "Single", "18", "100");
    auto* inputs = open("TrFa");
    enterAll(inputs, {{"LIFE", "10"}});
    close(inputs);
    kv::screens::WindowRegistry::instance().activate(f);
    QApplication::processEvents();
    EXPECT_NEAR(storedRow("RE18", 1), 365250.0, 0.05);
    EXPECT_EQ(box(f, "RIGE18")->text(), "365,250");
}

// The inputs typed on the pavement and traffic inputs show on the axle data as typed, and they
// are those its ESALs use: 18-kip single axles, 1,500 a year, growth -5 % over 20.5 years give
// 19,517.7 (21 years, the rounded display, would give 19,783.2).
TEST_F(AxleDataTest, TheInputsItShowsAreThoseItsEsalsUse) {
    kv::store::SetProjectRValue("TrPer", 3);
    const struct {
        const char* name;
        const char* typed;
        const char* shown;
    } inputs[] = {{"TRAFFICDEPTH", "9.25", "9.25"},
                  {"TRAFFICSN", "5.25", "5.25"},
                  {"PT", "2.25", "2.25"},
                  {"LIFE", "20.5", "20.5"},
                  {"GROWTHRATE", "-5", "-5.0"}};
    auto* trafficInputs = open("TrFa");
    for (const auto& i : inputs) enterAll(trafficInputs, {{i.name, i.typed}});
    close(trafficInputs);
    auto* f = open("TrAx");
    for (const auto& i : inputs) EXPECT_EQ(box(f, i.name)->text(), i.shown) << i.name;
    typeRow(f, 1, "Single", "18", "1500");
    EXPECT_NEAR(storedRow("FE18", 1), 19517.7, 0.05);
    close(f);
    trafficInputs = open("TrFa");
    for (const auto& i : inputs) EXPECT_EQ(box(trafficInputs, i.name)->text(), i.shown) << i.name;
    EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
}

TEST_F(AxleDataTest, ClickingADisplayBoxChangesNothing) {
    kv::store::SetProjectRValue("TrPer", 2);
    auto* f = open("TrAx");
    EXPECT_EQ(box(f, "TrPer")->text(), "Month");
    clickInto(f, "GROWTHRATE");
    clickInto(f, "TrPer");
    clickInto(f, "LIFE");
    EXPECT_EQ(stored("TrPer"), 2);
    EXPECT_EQ(stored("GROWTHRATE"), 0);
    EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(AxleDataTest, HelpShowsTheSelectedColumnsHelp) {
    auto* f = open("TrAx");
    clickInto(f, "Grid");
    grid(f)->setCurrentCell(1, 1);
    QApplication::processEvents();
    EXPECT_EQ(f->solveForField(), "AxleWeight");
    click(f, "SSHelp");
    auto* help = qobject_cast<kv::screens::HelpGrid*>(find("HelpGrid"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->hidden("SolveForField"), "AxleWeight");
}

// Help on a box the screen only shows, entered on the pavement and traffic inputs: the help shows
// the box's value read-only and says where it is entered; keys typed there change nothing, and
// OK leaves the value and the box as they were, without a message.
TEST_F(AxleDataTest, HelpOnADisplayBoxShowsItsValueAndWhereItIsEntered) {
    const char* const boxes[] = {"TRAFFICDEPTH", "PT", "LIFE", "TrPer"};
    auto* f = open("TrAx");
    ASSERT_NE(f, nullptr);
    for (const char* name : boxes) {
        SCOPED_TRACE(name);
        const QString shownText = box(f, name)->text();
        ASSERT_FALSE(shownText.isEmpty());
        const double before = stored(name);
        dialogs_.calls.clear();
        clickInto(f, name);
        click(f, "SSHelp");
        auto* help = qobject_cast<kv::screens::HelpForm*>(find("HelpForm"));
        ASSERT_NE(help, nullptr) << "the field help of the box";
        ASSERT_TRUE(QTest::qWaitFor([&] { return help->textBox->text() == shownText; },
                                    kvtest::kEventTimeoutMs))
            << help->textBox->text().toStdString();
        EXPECT_TRUE(help->textBox->isReadOnly());
        EXPECT_TRUE(help->note->isVisibleTo(help));
        EXPECT_EQ(help->note->text(),
                  "This value is only shown here: it is entered on Pavement & Traffic Inputs.");
        typeInto(help->textBox, "12");
        EXPECT_EQ(help->textBox->text(), shownText);
        click(help, "Command1");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return find("HelpForm") == nullptr; }, kvtest::kEventTimeoutMs));
        EXPECT_EQ(stored(name), before);
        EXPECT_EQ(box(f, name)->text(), shownText);
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
    }
}

// A type chosen with the mouse from the list of a type cell counts at once: the row's ESAL and the
// totals follow while the cell is still current (worked value as above: 730,500).
TEST_F(AxleDataTest, ATypeChosenFromTheCellsListCountsAtOnce) {
    auto* f = open("TrAx");
    kv::screens::Grid* g = grid(f);
    ASSERT_NE(g, nullptr);
    enterCell(g, 1, 1, "18");
    enterCell(g, 1, 2, "100");
    ASSERT_EQ(box(f, "RIGE18")->text(), "0");
    const QModelIndex typeCell = g->model()->index(0, 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(typeCell).center());
    QTest::keyClick(g, Qt::Key_F2);
    QWidget* focused = QApplication::focusWidget();
    auto* combo = qobject_cast<QComboBox*>(focused);
    if (!combo && focused) combo = qobject_cast<QComboBox*>(focused->parentWidget());
    ASSERT_NE(combo, nullptr) << "the type cell's list";
    ASSERT_NO_FATAL_FAILURE(chooseFromList(combo, "Single"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowText("AxleType", 1) == "Single"; },
                                kvtest::kEventTimeoutMs))
        << "stored as chosen";
    EXPECT_EQ(box(f, "RIGE18")->text(), "730,500");
    EXPECT_EQ(g->currentIndex(), typeCell);
    EXPECT_TRUE(dialogs_.calls.empty());
}

// OK stores the totals and tells one beyond the design range of 1,000 to 1,000,000,000, which
// no design screen takes: a single axle of 30 kips counted 100,000,000 a day over 20 years (D 9,
// SN 5, pt 2.5) gives a rigid ESAL of trillions; an ADTT of 1,000,000 at 25 ESAL per truck gives
// 182,625,000,000 both ways. A total within the range says nothing.
TEST_F(AxleDataTest, OkTellsATotalBeyondTheDesignRange) {
    struct Case {
        const char* what;
        const char* window;
        const char* ok;
        std::function<void(kv::screens::Form*)> fill;
        std::vector<const char*> beyond;  // "rigid", "flexible"
    };
    const std::vector<Case> cases = {
        {"axle data",
         "TrAx",
         "cmdClose",
         [](kv::screens::Form* f) { typeRow(f, 1, "Single", "30", "100000000"); },
         {"rigid", "flexible"}},
        {"traffic factor",
         "TrTr",
         "cmdOK",
         [](kv::screens::Form* f) {
             enterAll(f, {{"TrInADTT", "1000000"}, {"TrInRESAL", "25"}, {"TrInFESAL", "0.001"}});
         },
         {"rigid"}},
        {"axle data within the range",
         "TrAx",
         "cmdClose",
         [](kv::screens::Form* f) { typeRow(f, 1, "Single", "18", "100"); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(kv::store::NewProject());
        setTrafficInputs();
        auto* f = open(c.window);
        ASSERT_NE(f, nullptr);
        c.fill(f);
        dialogs_.calls.clear();
        click(f, c.ok);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return find(c.window) == nullptr; }, kvtest::kEventTimeoutMs));
        std::vector<std::string> expected;
        for (const char* kind : c.beyond) {
            const double total = stored(std::string(kind) == "rigid" ? "RIGE18" : "FLEXE18");
            EXPECT_GT(total, 1e9);
            expected.push_back(std::string("The ") + kind + " ESAL, " +
                               kv::vb::Format(total, "#,##0") +
                               ", is outside the design range of 1,000 to 1,000,000,000.");
        }
        EXPECT_EQ(dialogs_.Messages(), expected);
    }
}

}  // namespace
