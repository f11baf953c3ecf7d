// Every command stores the value being typed first, with its checks, as leaving the field does:
// a button pressed by its Alt key, a menu command, Exit, the close box of a window. Coming back
// to the field from the menu bar is no new entry: what was typed is still stored when the field
// is left.
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "design/design_texts.h"
#include "main_window_fixture.h"
#include "platform/vb/convert.h"

namespace {

using kvtest::MainWindowTest;

using CommandsStoreTypedTest = MainWindowTest;

// A button pressed by its Alt key, the cursor still in the box that was typed into.
struct AltKeyCommand {
    const char* what;
    const char* screen;
    const char* field;
    const char* typed;
    Qt::Key key;
    double stored;  // what the store then holds for the field
};

const AltKeyCommand kAltKeyCommands[] = {
    {"rigid design OK closes after storing", "DeR", "RIGE18", "6000000", Qt::Key_O, 6000000},
    {"rigid design Cross Section draws the stored value", "DeR", "DEPTH", "10", Qt::Key_C, 10},
    {"rigid design Solve For", "DeR", "RIGREL", "90", Qt::Key_S, 90},
    {"flexible design OK", "DeF", "FLEXE18", "7000000", Qt::Key_O, 7000000},
    {"traffic factor OK", "TrTr", "TrInRESAL", "2.5", Qt::Key_O, 2.5},
};

TEST_F(CommandsStoreTypedTest, AButtonPressedByItsAltKeyStoresTheFieldBeingTypedFirst) {
    for (const AltKeyCommand& c : kAltKeyCommands) {
        SCOPED_TRACE(c.what);
        kv::screens::Form* form = open(c.screen);
        ASSERT_NE(form, nullptr);
        QLineEdit* box = boxOf(form, c.field);
        ASSERT_NO_FATAL_FAILURE(typeOver(box, c.typed));
        for (int i = 0; i < 4; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);

        keyAtWindow(c.key, Qt::AltModifier);

        ASSERT_TRUE(waitUntil([&] { return storedNumber(c.field).toDoubleOr(-1) == c.stored; }));
        dialogs_.answers.clear();
        dialogs_.calls.clear();
        for (const char* window : {"DeRCS", c.screen}) {
            for (int i = 0; i < 4; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
            kv::screens::WindowRegistry::instance().close(window);
        }
        dialogs_.answers.clear();
    }
}

// An entry the field refuses is refused before the command runs, as when the field is left.
TEST_F(CommandsStoreTypedTest, AButtonPressedByItsAltKeyChecksTheEntryFirst) {
    kv::screens::Form* form = open("DeR");
    ASSERT_NE(form, nullptr);
    kv::store::SetProjectValue("RIGREL", kv::vb::Null, kv::vb::Null, kv::vb::Variant("90"));
    ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(form, "RIGREL"), "2.44"));
    dialogs_.calls.clear();

    keyAtWindow(Qt::Key_S, Qt::AltModifier);

    ASSERT_TRUE(waitUntil([&] { return !dialogs_.Messages().empty(); }));
    EXPECT_EQ(dialogs_.Messages().front().rfind("Warning: Input out of range.", 0), 0u)
        << dialogs_.Messages().front();
    EXPECT_DOUBLE_EQ(storedNumber("RIGREL").toDoubleOr(-1), 90) << "the store keeps its value";
}

// Alt+U opens the Units menu; Esc closes it and Esc leaves the menu bar: the cursor is back in
// the box, which keeps what was typed, and leaving the box stores it.
TEST_F(CommandsStoreTypedTest, ReturningFromTheMenuBarKeepsTheEntryToBeStored) {
    kv::screens::Form* form = open("DeR");
    ASSERT_NE(form, nullptr);
    QLineEdit* box = boxOf(form, "RIGE18");
    ASSERT_NO_FATAL_FAILURE(typeOver(box, "8000000"));
    QMenu* units = mdi_->menu("MenuUnits");
    ASSERT_NE(units, nullptr);

    keyAtWindow(Qt::Key_U, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return units->isVisible(); }));
    keyAtWindow(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !units->isVisible(); }));
    keyAtWindow(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == box; }));
    EXPECT_EQ(box->text(), "8000000");
    keyAtWindow(Qt::Key_Tab);

    ASSERT_TRUE(waitUntil([&] { return storedNumber("RIGE18").toDoubleOr(-1) == 8000000.0; }));
    EXPECT_EQ(kv::store::MetricFlag, 0) << "no unit system was chosen";
}

// A menu command other than Save and the unit switch: the entry is stored before it runs.
TEST_F(CommandsStoreTypedTest, AMenuCommandStoresTheFieldBeingTypedFirst) {
    const struct {
        const char* what;
        const char* menu;
        const char* command;
    } cases[] = {
        {"About", "MenuHelp", "MenuAbout"},
        {"Help Topics", "MenuHelp", "MenuTopics"},
    };
    double typed = 5000000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::screens::Form* form = open("DeR");
        ASSERT_NE(form, nullptr);
        typed += 100000;
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(form, "RIGE18"), QString::number(typed, 'f', 0)));
        for (int i = 0; i < 4; ++i) dialogs_.answers.push_back(kv::sys::Answer::OK);
        chooseMenu(c.menu, c.command);
        ASSERT_TRUE(waitUntil([&] { return storedNumber("RIGE18").toDoubleOr(-1) == typed; }));
        kv::screens::WindowRegistry::instance().close(kv::shell::kAboutName);
        dialogs_.answers = {kv::sys::Answer::Yes};
        kv::screens::WindowRegistry::instance().close("DeR");
        dialogs_.answers.clear();
    }
}

// File > Exit, with a value typed into a box still holding the cursor: the value is stored
// first, so that the program's questions see it. The save question is cancelled here, which
// keeps the program running.
TEST_F(CommandsStoreTypedTest, ExitStoresTheFieldBeingTypedThenAsks) {
    const struct {
        const char* what;
        const char* screen;  // nullptr: the Project ID page of the project window
        const char* field;
        const char* typed;
    } cases[] = {
        {"rigid design slab", "DeR", "DEPTH", "10"},
        {"agency on the Project ID page", nullptr, "Agency", "Road Agency"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::store::ProjectChanged = false;
        kv::screens::Form* form =
            c.screen ? open(c.screen)
                     : kv::screens::WindowRegistry::instance().find(kv::shell::kTabFormName);
        ASSERT_NE(form, nullptr);
        if (!c.screen) kv::shell::SelectTab(form, 0);
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(form, c.field), c.typed));
        dialogs_.calls.clear();
        // The unsolved screen may close (Yes); the save question is cancelled.
        dialogs_.answers = {kv::sys::Answer::Yes, kv::sys::Answer::Cancel};
        if (!c.screen) dialogs_.answers = {kv::sys::Answer::Cancel};

        chooseMenu("MenuFile", "MenuFileExit");

        ASSERT_TRUE(waitUntil([&] { return !dialogs_.calls.empty(); }));
        EXPECT_EQ(shownValue(c.field), c.screen ? "10.00" : c.typed) << "stored before it asks";
        ASSERT_FALSE(dialogs_.calls.empty());
        EXPECT_EQ(dialogs_.calls.back().buttons, kv::sys::Buttons::YesNoCancel)
            << "the save question: " << dialogs_.calls.back().text;
        EXPECT_TRUE(mdi_->isVisible()) << "cancelled: the program stays";
        dialogs_.answers.clear();
    }
}

// The close box of a window is a command too: the value typed is stored before it closes.
TEST_F(CommandsStoreTypedTest, TheCloseBoxStoresTheFieldBeingTypedFirst) {
    kv::screens::Form* form = open("DeR");
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(form, "DEPTH"), "9.5"));
    dialogs_.answers = {kv::sys::Answer::Yes};
    ASSERT_NE(form->subWindow(), nullptr);
    form->subWindow()->close();
    ASSERT_TRUE(waitUntil([&] { return !isOpen("DeR"); }));
    EXPECT_DOUBLE_EQ(storedNumber("DEPTH").toDoubleOr(-1), 9.5);
}

// After a switch to metric units from the menu, a value typed into a box and left with Tab is
// stored as typed, and a solve for the slab then keeps it: the switch's own leaving and entering of
// the current field takes nothing from the next entry.
TEST_F(CommandsStoreTypedTest, AValueTypedAfterAUnitSwitchFromTheMenuIsStored) {
    const std::pair<const char*, const char*> rigid[] = {
        {"DEPTH", "10"},   {"RIGREL", "95"}, {"RIGDEV", "0.35"},    {"MR", "650"},
        {"EC", "4050000"}, {"J", "3.2"},     {"K", "150"},          {"C", "1.0"},
        {"RIGPO", "4.5"},  {"RIGPT", "2.5"}, {"RIGE18", "5000000"},
    };
    const struct {
        const char* what;
        const char* field;
        const char* typed;  // in metric units
    } cases[] = {
        {"modulus of rupture, MPa", "MR", "4.5"},
        {"slab modulus, MPa", "EC", "28000"},
        {"modulus of subgrade reaction, MPa/m", "K", "50"},
    };
    kv::screens::Form* form = open("DeR");
    ASSERT_NE(form, nullptr);
    auto* solve = qobject_cast<QPushButton*>(form->controlByName(kv::design::kSolveButtonControl));
    ASSERT_NE(solve, nullptr);
    const auto solveForSlab = [&] {
        ASSERT_NO_FATAL_FAILURE(clickOn(boxOf(form, "DEPTH")));
        QTest::mouseClick(solve, Qt::LeftButton);
        auto* status = qobject_cast<QLabel*>(form->controlByName("SolveFor"));
        ASSERT_NE(status, nullptr);
        ASSERT_TRUE(waitUntil([&] { return status->text().startsWith("PCC Slab Thickness"); }))
            << status->text().toStdString();
    };
    for (const auto& [field, typed] : rigid) {
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(form, field), typed));
        keyAtWindow(Qt::Key_Tab);
    }
    ASSERT_NO_FATAL_FAILURE(solveForSlab());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", "MenuUnitsMetric"));
    ASSERT_EQ(kv::store::MetricFlag, -1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double slab = storedNumber("DEPTH").toDoubleOr(-1);
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(form, c.field), c.typed));
        keyAtWindow(Qt::Key_Tab);
        const double typed = QString(c.typed).toDouble();
        const auto shownNumber = [&] {
            return kv::vb::ParseNumber(shownValue(c.field)).value_or(-1);
        };
        ASSERT_TRUE(waitUntil([&] { return std::abs(shownNumber() - typed) < typed * 1e-6; }))
            << "stored " << shownValue(c.field);
        ASSERT_NO_FATAL_FAILURE(solveForSlab());
        EXPECT_NEAR(shownNumber(), typed, typed * 1e-6) << "kept by the solve";
        EXPECT_NE(storedNumber("DEPTH").toDoubleOr(-1), slab) << "solved with the new value";
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
    }
    ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", "MenuUnitsEnglish"));
}

}  // namespace
