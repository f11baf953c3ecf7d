// Nothing handed back or typed is lost at a help's edges: a calculator keeps its result across a
// visit to another window, a value typed after a help closed is stored by the caller's close
// box, Esc on a help stores the cell being edited first, and the cursor comes back to the field
// or cell that opened the help.
#include <set>
#include <string>

#include "evaluation/deflection_screens.h"
#include "help_fixture.h"
#include "platform/db/database.h"
#include "screens/help_windows.h"
#include "screens/solve_for.h"
#include "store/globals.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
using kvtest::HelpHandBackTest;

class HelpEdgesTest : public HelpHandBackTest {};

// A value typed into the caller after its help closed, the cursor still in the box: the
// caller's close box stores it whether the user lets the window go or keeps it open.
TEST_F(HelpEdgesTest, AValueTypedAfterAHelpClosedIsStoredByTheCallersCloseBox) {
    const struct {
        const char* what;
        const char* caller;
        const char* helpField;
        const char* help;
        const char* field;
        const char* before;
        const char* typed;
        const char* shown;
        bool asks;  // the screen's status turns to the warning: closing asks
    } cases[] = {
        {"flexible design after the field help", "DeF", "FLEXREL", "HelpForm", "FLEXDEV", "0.45",
         "0.41", "0.41", true},
        {"rigid design after the k-value calculator", "DeR", "K", "H_K", "RIGDEV", "0.35", "0.39",
         "0.39", true},
        {"pavement and traffic inputs after a field help", "TrFa", "PT", "HelpForm", "LIFE", "20",
         "25", "25", false},
    };
    const std::pair<kv::sys::Answer, const char*> answers[] = {{kv::sys::Answer::Yes, "Yes"},
                                                               {kv::sys::Answer::No, "No"}};
    for (const auto& c : cases) {
        for (const auto& [answer, said] : answers) {
            if (!c.asks && answer == kv::sys::Answer::No) continue;
            SCOPED_TRACE(std::string(c.what) + ", " + said);
            store(c.field, c.before);
            kv::screens::Form* caller = open(c.caller);
            ASSERT_NE(caller, nullptr);
            ASSERT_NO_FATAL_FAILURE(helpOn(caller, c.helpField));
            kv::screens::Form* help = waitFor(c.help);
            ASSERT_NE(help, nullptr) << c.help;
            ASSERT_NO_FATAL_FAILURE(runQueued(help));
            keyAtWindow(Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return !isOpen(c.help); }));
            ASSERT_NO_FATAL_FAILURE(runQueued(caller));
            QLineEdit* box = boxOf(caller, c.field);
            ASSERT_NO_FATAL_FAILURE(typeOver(box, c.typed));
            dialogs_.calls.clear();
            dialogs_.answers = {answer};

            ASSERT_NO_FATAL_FAILURE(clickCloseBox(caller));

            if (answer == kv::sys::Answer::Yes) {
                ASSERT_TRUE(waitUntil([&] { return !isOpen(c.caller); }));
            } else {
                ASSERT_TRUE(waitUntil([&] { return dialogs_.calls.size() >= 1; }));
                ASSERT_NO_FATAL_FAILURE(runQueued(caller));
                EXPECT_TRUE(isOpen(c.caller));
                EXPECT_EQ(box->text(), c.shown);
                EXPECT_EQ(QApplication::focusWidget(), box) << "the cursor stays in the box";
            }
            EXPECT_EQ(shownValue(c.field), c.shown);
            const std::vector<std::string> asked =
                c.asks ? std::vector<std::string>{kv::screens::kMsgNotBalanced}
                       : std::vector<std::string>{};
            EXPECT_EQ(dialogs_.Messages(), asked);
            ASSERT_NO_FATAL_FAILURE(closeAll());
        }
    }
}

// The soil modulus calculator opened from the existing pavement, the design screen open too: an
// estimate made, a click into the design window and back, then OK hands the estimate back.
TEST_F(HelpEdgesTest, ASoilModulusEstimateSurvivesAVisitToAnotherCallerWindow) {
    store("EXISTRM", "9388.7");
    store("RM", "5000");
    kv::screens::Form* design = open("DeS");
    ASSERT_NE(design, nullptr);
    kv::screens::Form* existing = open("ExF");
    ASSERT_NE(existing, nullptr);
    ASSERT_NO_FATAL_FAILURE(helpOn(existing, "EXISTRM"));
    kv::screens::Form* srm = waitFor("H_SRM");
    ASSERT_NE(srm, nullptr);
    ASSERT_NO_FATAL_FAILURE(runQueued(srm));
    ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(srm, "RVAL"), "0"));
    keyAtWindow(Qt::Key_Tab);
    ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(srm, "CBR"), "20"));
    keyAtWindow(Qt::Key_Tab);
    // 1500 x CBR 20 in the soil modulus correlation, as the calculator's own tests give it.
    ASSERT_TRUE(waitUntil([&] { return boxOf(srm, "V")->text() == "15,088.7"; }))
        << boxOf(srm, "V")->text().toStdString();

    ASSERT_NO_FATAL_FAILURE(clickOn(boxOf(design, "RIGE18")));
    ASSERT_NO_FATAL_FAILURE(clickOn(boxOf(srm, "CBR")));
    ASSERT_NO_FATAL_FAILURE(click(srm, "cmdClose"));

    ASSERT_TRUE(waitUntil([&] { return !isOpen("H_SRM"); }));
    EXPECT_NEAR(storedNumber("EXISTRM").toDoubleOr(-1), 15088.7, 0.05);
    EXPECT_NEAR(storedNumber("RM").toDoubleOr(-1), 5000, 1e-9) << "the design's modulus stays";
    for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
}

// Esc on the condition survey help while a thickness cell is being edited: the cell is stored
// first, then the help closes as its close box does, handing back the total with the new cell.
TEST_F(HelpEdgesTest, EscOnTheConditionSurveyStoresTheCellBeingEditedAndHandsBackTheTotal) {
    storeTwoLayers();
    store("CONDEFFSN", "");
    kv::screens::Form* overlay = open("OvAA");
    ASSERT_NO_FATAL_FAILURE(helpOn(overlay, "CONDEFFSN"));
    kv::screens::Form* survey = waitFor("SNCHELP");
    ASSERT_NE(survey, nullptr);
    ASSERT_NO_FATAL_FAILURE(runQueued(survey));
    ASSERT_NO_FATAL_FAILURE(clickCell(survey, "EXISTLT", 1));
    kv::screens::Grid* grid = gridOf(survey);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != grid && grid->isAncestorOf(editor)) << "no cell editor";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "5");

    keyAtWindow(Qt::Key_Escape);

    ASSERT_TRUE(waitUntil([&] { return !isOpen("SNCHELP"); }));
    EXPECT_EQ(kv::store::GetProjectValueText("EXISTLT", Variant(1), Null), "5.00");
    // 5 x 1 x 0.44 + 4 x 1 x 0.17.
    EXPECT_NEAR(storedNumber("CONDEFFSN").toDoubleOr(-1), 2.88, 1e-9);
    for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
}

// A grid cell's help closed: the cursor is back in the cell that opened it, so that the next
// Help serves that cell again.
TEST_F(HelpEdgesTest, AfterAGridCellHelpTheNextHelpServesTheSameCell) {
    const struct {
        const char* what;
        const char* window;
        const char* column;
        const char* typed;
        bool byButton;  // the window's Help button, else F1
    } cases[] = {
        {"existing flexible layer coefficient, Help button", "ExF", "ACsurfLC", "0.45", true},
        {"axle data axle weight, F1", "TrAx", "AxleWeight", "20", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::screens::Form* form = open(c.window);
        ASSERT_NE(form, nullptr);
        kv::screens::Grid* grid = gridOf(form);
        ASSERT_NE(grid, nullptr);
        const int column = columnOf(grid, c.column);
        ASSERT_GE(column, 0);
        const auto askHelp = [&] {
            if (c.byButton) {
                click(form, "SSHelp");
            } else {
                keyAtWindow(Qt::Key_F1);
            }
        };
        ASSERT_NO_FATAL_FAILURE(clickCell(form, c.column, 1));
        ASSERT_NO_FATAL_FAILURE(askHelp());
        kv::screens::Form* help = waitFor("HelpGrid");
        ASSERT_NE(help, nullptr);
        ASSERT_NO_FATAL_FAILURE(runQueued(help));
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, "TextBox"), c.typed));
        ASSERT_NO_FATAL_FAILURE(click(help, "Command1"));
        ASSERT_TRUE(waitUntil([&] { return !isOpen("HelpGrid"); }));
        ASSERT_NO_FATAL_FAILURE(runQueued(form));

        EXPECT_TRUE(waitUntil([&] {
            QWidget* f = QApplication::focusWidget();
            return f == grid || (f && grid->isAncestorOf(f));
        })) << "the cursor is on "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"));
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, column));
        dialogs_.calls.clear();
        ASSERT_NO_FATAL_FAILURE(askHelp());
        ASSERT_TRUE(waitUntil(
            [&] { return isOpen("HelpGrid") || isOpen("HelpForm") || !dialogs_.calls.empty(); }));
        help = kv::screens::WindowRegistry::instance().find("HelpGrid");
        ASSERT_NE(help, nullptr) << "no help for the cell";
        EXPECT_EQ(help->hiddenText("FieldName")->text().toStdString(), c.column);
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
        ASSERT_NO_FATAL_FAILURE(closeAll());
    }
}

}  // namespace

namespace {

// The help of a cell of a computed column shows its value read-only, as the help of a computed
// box does: the user cannot type into it, and OK hands nothing back. Every computed column of every
// window's grid (the program database's grid columns of type output), cell of row 1.
TEST_F(HelpEdgesTest, GridHelpOfAComputedColumnIsReadOnly) {
    auto& registry = kv::screens::WindowRegistry::instance();
    std::set<std::string> computed;
    auto rows = kv::store::ProgramDatabase->OpenRecordset(
        "SELECT Screen, Name FROM Field WHERE Class = 'C' AND Type = 'O'",
        kv::db::RecordsetType::Snapshot);
    for (; !rows->Eof(); rows->MoveNext())
        computed.insert(rows->Field("Screen").toString() + "/" + rows->Field("Name").toString());
    rows->Close();
    ASSERT_FALSE(computed.empty());
    int opened = 0;
    for (const QString& name : registry.registeredNames()) {
        if (name == "HelpGrid" || name == "HelpForm") continue;
        dialogs_.answers.assign(10, kv::sys::Answer::Yes);
        kv::screens::Form* form = open(name);
        // A window without a help button offers no help on its cells.
        kv::screens::Grid* grid =
            registry.find(name) && form->controlByName("SSHelp") ? gridOf(form) : nullptr;
        const std::string screen = form && grid ? form->screenName().toStdString() : "";
        for (int column = 0; grid && column < grid->columnCount(); ++column) {
            const std::string field = grid->dataField(column).toStdString();
            if (!computed.contains(screen + "/" + field)) continue;
            SCOPED_TRACE(name.toStdString() + ", column " + field);
            ASSERT_TRUE(grid->column(column).locked) << "a computed column takes no entry";
            const std::string before = cell(form, field.c_str(), 1);
            dialogs_.calls.clear();
            ASSERT_NO_FATAL_FAILURE(helpOnCell(form, field.c_str(), 1));
            // A screen that offers no help there opens nothing to be typed into.
            runQueued(form);
            if (!isOpen("HelpGrid")) continue;
            ++opened;
            auto* help = dynamic_cast<kv::screens::HelpGrid*>(waitFor("HelpGrid"));
            ASSERT_NE(help, nullptr);
            runQueued(help);
            EXPECT_TRUE(help->textBox->isReadOnly()) << "the computed value offered for editing";
            clickOn(help->textBox);
            typeAtWindow("5");
            ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, kvtest::Closing::Ok));
            ASSERT_TRUE(waitUntil([&] { return !isOpen("HelpGrid"); }));
            EXPECT_EQ(cell(form, field.c_str(), 1), before);
            EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls[0].text;
        }
        closeAll();
    }
    EXPECT_GT(opened, 0) << "no computed column's help opened";
}

// The deflection screens serve the help of a computed column's cell as every grid does: F1 on a
// cell of row 1, a point with results, opens the cell's help with the value shown read-only,
// instead of asking for a field to be selected. Every computed column (the program database's
// grid columns of type output) of every deflection screen of the window registry.
TEST_F(HelpEdgesTest, DeflectionHelpOfAComputedColumnShowsItsValueReadOnly) {
    auto& registry = kv::screens::WindowRegistry::instance();
    // One back-calculated point on each screen.
    for (const auto& [name, text] :
         std::vector<std::pair<const char*, const char*>>{{"EXISTDEPTH", "10"},
                                                          {"RADIUS", "5.9"},
                                                          {"NDTEAC", "500000"},
                                                          {"ACACPCACT", "4"},
                                                          {"BOND", "0"},
                                                          {"NDTRMC", "0.33"},
                                                          {"NDTR", "36"}})
        store(name, text);
    kv::store::SetProjectValue("EXISTLT", Variant(1), Null, Variant(12));
    for (const auto& [name, text] :
         std::vector<std::pair<const char*, const char*>>{{"NDTLOAD", "9000"},
                                                          {"D0", "4"},
                                                          {"D12", "3.5"},
                                                          {"D24", "3"},
                                                          {"D36", "2.5"},
                                                          {"NDTLOADC", "9000"},
                                                          {"D0C", "4"},
                                                          {"D12C", "3.5"},
                                                          {"D24C", "3"},
                                                          {"D36C", "2.5"},
                                                          {"NDTLOADF", "9000"},
                                                          {"D0F", "15"},
                                                          {"DR", "2"}})
        kv::store::SetProjectValue(name, Variant(1), Null, Variant(std::string(text)));
    int screens = 0;
    int columns = 0;
    for (const QString& name : registry.registeredNames()) {
        dialogs_.answers.assign(10, kv::sys::Answer::Yes);
        kv::screens::Form* form = open(name);
        const bool deflection =
            dynamic_cast<kv::evaluation::SlabDeflectionScreen*>(form) != nullptr ||
            dynamic_cast<kv::evaluation::FlexibleDeflectionScreen*>(form) != nullptr;
        if (!deflection) {
            closeAll();
            continue;
        }
        ++screens;
        auto rows = kv::store::ProgramDatabase->OpenRecordset(
            "SELECT Name FROM Field WHERE Screen = ? AND Class = 'C' AND Type = 'O'",
            kv::db::RecordsetType::Snapshot, {Variant(form->screenName().toStdString())});
        std::vector<std::string> computed;
        for (; !rows->Eof(); rows->MoveNext()) computed.push_back(rows->Field("Name").toString());
        rows->Close();
        for (const std::string& field : computed) {
            SCOPED_TRACE(name.toStdString() + ", column " + field);
            ++columns;
            const std::string shown = cell(form, field.c_str(), 1);
            EXPECT_NE(shown, "") << "the point has this result";
            dialogs_.calls.clear();
            ASSERT_NO_FATAL_FAILURE(helpOnCell(form, field.c_str(), 1));
            runQueued(form);
            auto* help = dynamic_cast<kv::screens::HelpGrid*>(waitFor("HelpGrid"));
            ASSERT_NE(help, nullptr) << "no help: " << dialogs_.Messages().size() << " message "
                                     << (dialogs_.calls.empty() ? "" : dialogs_.calls[0].text);
            runQueued(help);
            EXPECT_TRUE(help->textBox->isReadOnly());
            EXPECT_EQ(help->textBox->text().toStdString(), shown);
            ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, kvtest::Closing::Ok));
            ASSERT_TRUE(waitUntil([&] { return !isOpen("HelpGrid"); }));
            EXPECT_EQ(cell(form, field.c_str(), 1), shown);
            EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls[0].text;
        }
        closeAll();
    }
    EXPECT_EQ(screens, 3) << "the rigid, composite and flexible deflection screens";
    EXPECT_GE(columns, 12);
}

}  // namespace
