// A value being typed survives a switch to another window: leaving the window stores it with the
// field's checks, so that coming back shows it and a command run from the other window finds it
// stored.
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "lcca/cost_pages.h"
#include "lcca/lcca_texts.h"
#include "main_window_fixture.h"
#include "screens/solve_for.h"
#include "shell/tab_form.h"

namespace {

using kvtest::MainWindowTest;

class WindowSwitchTest : public MainWindowTest {
  protected:
    static kv::shell::TabForm* projectWindow() {
        return qobject_cast<kv::shell::TabForm*>(
            kv::screens::WindowRegistry::instance().find(kv::shell::kTabFormName));
    }
    // The window comes to the front by a click on its caption bar.
    static void clickFrame(kv::screens::Form* form) {
        QMdiSubWindow* frame = form->subWindow();
        ASSERT_NE(frame, nullptr);
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, 8));
    }
    // The window comes to the front by a click into one of its boxes.
    static void clickBox(kv::screens::Form* form, const char* name) {
        QLineEdit* box = boxOf(form, name);
        ASSERT_NE(box, nullptr) << name;
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    }
    // Window > the entry of that window, with the mouse.
    void chooseWindow(kv::screens::Form* form) {
        QMenuBar* bar = mdi_->menuBar();
        QMenu* menu = mdi_->menu("MenuWindow");
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
        QAction* entry = nullptr;
        for (QAction* a : menu->actions()) {
            // A title's own "&" is written doubled in the menu.
            if (QString(a->text()).replace("&&", "&").endsWith(" " + form->windowTitle()))
                entry = a;
        }
        ASSERT_NE(entry, nullptr) << form->windowTitle().toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        ASSERT_TRUE(waitUntil([&] { return !menu->isVisible(); }));
        backToMainWindow();
        ASSERT_TRUE(
            waitUntil([&] { return mdi_->mdiArea()->currentSubWindow() == form->subWindow(); }));
    }
    // The pavement page of the first alternative, as its launcher opens it.
    static kv::screens::Form* openFirstAlternative() {
        auto* page = qobject_cast<kv::lcca::CostPage*>(open(kv::lcca::kPavementPageName));
        if (page) page->setAlternative(1);
        QApplication::processEvents();
        return page;
    }
};

struct Switch {
    const char* what;
    const char* window;
    const char* field;
    const char* typed;
    const char* shown;  // what the box shows once stored
    bool byFrame;       // the project window's caption bar, else one of its boxes
};

const Switch kSwitches[] = {
    {"rigid design ESAL, caption bar", "DeR", "RIGE18", "5000000", "5,000,000", true},
    {"rigid design k, a box", "DeR", "K", "100", "100.0", false},
    {"traffic inputs design life, caption bar", "TrFa", "LIFE", "25", "25", true},
    {"cost page pavement description, a box", "LcA1", "PavDesc", "Option AX", "Option AX", false},
};

TEST_F(WindowSwitchTest, AValueTypedIsStoredWhenItsWindowIsLeftAndShownWhenItComesBack) {
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.what);
        kv::screens::Form* form =
            QString(s.window) == "LcA1" ? openFirstAlternative() : open(s.window);
        ASSERT_NE(form, nullptr);
        const kv::vb::Variant row = dim2(form);
        const kv::vb::Variant first = row.isNull() ? kv::vb::Null : kv::vb::Variant(1);
        const auto stored = [&] { return kv::store::GetProjectValueText(s.field, first, row); };
        QLineEdit* box = boxOf(form, s.field);
        ASSERT_NO_FATAL_FAILURE(typeOver(box, s.typed));
        kv::shell::TabForm* tab = projectWindow();
        ASSERT_NE(tab, nullptr);

        if (s.byFrame) {
            ASSERT_NO_FATAL_FAILURE(clickFrame(tab));
        } else {
            ASSERT_NO_FATAL_FAILURE(clickBox(tab, "Agency"));
        }
        ASSERT_TRUE(
            waitUntil([&] { return mdi_->mdiArea()->currentSubWindow() == tab->subWindow(); }));
        // Stored as the window was left: a command of the project window would find it.
        EXPECT_TRUE(waitUntil([&] { return stored() == s.shown; })) << stored();

        ASSERT_NO_FATAL_FAILURE(chooseWindow(form));
        EXPECT_EQ(box->text().toStdString(), s.shown);
        EXPECT_EQ(stored(), s.shown);
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});

        dialogs_.answers = {kv::sys::Answer::Yes, kv::sys::Answer::Yes};
        kv::screens::WindowRegistry::instance().close(s.window);
        dialogs_.answers.clear();
        dialogs_.calls.clear();
    }
}

// A value the field refuses is refused as the window is left, with the field's message.
TEST_F(WindowSwitchTest, AValueTypedIsCheckedWhenItsWindowIsLeft) {
    kv::screens::Form* form = open("DeR");
    ASSERT_NE(form, nullptr);
    kv::store::SetProjectValue("RIGE18", kv::vb::Null, kv::vb::Null, kv::vb::Variant("3000000"));
    ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(form, "RIGE18"), "1.00y"));
    dialogs_.calls.clear();

    ASSERT_NO_FATAL_FAILURE(clickFrame(projectWindow()));

    ASSERT_TRUE(waitUntil([&] { return !dialogs_.Messages().empty(); }));
    EXPECT_EQ(dialogs_.Messages().front(), kv::screens::kMsgNotNumeric);
    EXPECT_EQ(shownValue("RIGE18"), "") << "refused, as leaving the box refuses it";
    EXPECT_EQ(boxOf(form, "RIGE18")->text(), "");
}

// An overlay solved, then a change made on it that keeps it solved (a factor outside its
// equation, typed and left with Tab) or a unit switch: Window > the project window and back
// changes no status. The fractured slab keeps the existing slab thickness as stored (10.33 in,
// not its metric display 262.38 mm read back).
TEST_F(WindowSwitchTest, AWindowSwitchNeverChangesAStatus) {
    const struct {
        const char* what;
        const char* screen;
        std::vector<std::pair<const char*, const char*>> stored;  // values of the solve
        const char* unknown;
        const char* field;  // typed after the solve, "" for none
        const char* typed;
        bool toMetric;  // Units > Metric after the solve
    } cases[] = {
        {"AC on PCC, joint and crack factor typed",
         "OvAP",
         {{"ACPCFUTD", "10.62"},
          {"ACPCREL", "90"},
          {"ACPCDEV", "0.39"},
          {"EXISTMR", "650"},
          {"EXISTEC", "4000000"},
          {"EXISTJ", "3.2"},
          {"EXISTK", "200"},
          {"EXISTC", "1"},
          {"ACPCPO", "4.5"},
          {"ACPCPT", "2.5"},
          {"EXISTDEPTH", "9"},
          {"ACPCFJC", "0.93"},
          {"ACPCFDUR", "1"},
          {"ACPCFFAT", "1"}},
         "RIGE18",
         "ACPCFJC",
         "0.9",
         false},
        {"AC on fractured PCC, Units > Metric",
         "OvAFP",
         {{"ACCSFUTSN", "5"},
          {"ACCSREL", "95"},
          {"ACCSDEV", "0.45"},
          {"EXISTRM2", "5000"},
          {"ACCSPO", "4.2"},
          {"ACCSPT", "2.5"},
          {"EXISTDEPTH", "10.33"},
          {"CSPCLC", "0.2"},
          {"CSPCDC", "1"},
          {"SUBLT", "6"},
          {"SUBLC", "0.1"},
          {"SUBDC", "1"},
          {"ACCSOLLC", "0.44"}},
         "FLEXE18",
         "",
         "",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(kv::store::NewProject());
        kv::store::MetricFlag = 0;
        for (const auto& [name, value] : c.stored)
            kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null, kv::vb::Variant(value));
        kv::screens::Form* form = open(c.screen);
        ASSERT_NE(form, nullptr);
        const auto status = [&] {
            auto* label = qobject_cast<QLabel*>(form->controlByName("SolveFor"));
            return label ? label->text() : QString();
        };
        ASSERT_NO_FATAL_FAILURE(clickOn(boxOf(form, c.unknown)));
        auto* solve = qobject_cast<QPushButton*>(form->controlByName("Command1"));
        ASSERT_NE(solve, nullptr);
        QTest::mouseClick(solve, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return status().contains("\n"); }));
        ASSERT_FALSE(status().startsWith("WARNING!")) << status().toStdString();
        if (*c.field) {
            QLineEdit* box = boxOf(form, c.field);
            ASSERT_NO_FATAL_FAILURE(typeOver(box, c.typed));
            QTest::keyClick(box, Qt::Key_Tab);
            ASSERT_NO_FATAL_FAILURE(runQueued(form));
        }
        if (c.toMetric) {
            ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", "MenuUnitsMetric"));
            ASSERT_NO_FATAL_FAILURE(runQueued(form));
        }
        const QString before = status();
        ASSERT_FALSE(before.startsWith("WARNING!")) << before.toStdString();
        ASSERT_NE(before, kv::screens::kCaptionWaiting);

        ASSERT_NO_FATAL_FAILURE(chooseWindow(projectWindow()));
        ASSERT_NO_FATAL_FAILURE(chooseWindow(form));
        EXPECT_EQ(status(), before);
        EXPECT_TRUE(kv::screens::ScreenResultsCurrent(form->screenName()));
        if (c.toMetric) {
            EXPECT_EQ(kv::store::GetProjectRValue("CSPCLT"), 10.33) << "as stored, not as shown";
            ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", "MenuUnitsEnglish"));
            ASSERT_NO_FATAL_FAILURE(chooseWindow(projectWindow()));
            ASSERT_NO_FATAL_FAILURE(chooseWindow(form));
            EXPECT_FALSE(status().startsWith("WARNING!")) << status().toStdString();
        }
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
        kv::store::MetricFlag = 0;
        dialogs_.answers = {kv::sys::Answer::Yes, kv::sys::Answer::Yes};
        kv::screens::WindowRegistry::instance().close(c.screen);
        dialogs_.answers.clear();
        dialogs_.calls.clear();
    }
}

}  // namespace
