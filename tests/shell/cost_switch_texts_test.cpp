// A unit switch rewrites no typed text: a value typed on the project window's Life Cycle Costing
// tab or on a cost page keeps the text typed (not the text its box shows, formatted) through a
// session of unit switches with the flexible design and the cost pages open, and the saved
// project holds it as typed.
#include <QAbstractButton>
#include <QTabBar>
#include <QTabWidget>

#include "help_fixture.h"
#include "lcca/lcca_texts.h"
#include "platform/db/database.h"
#include "shell/tab_form.h"
#include "store/globals.h"
#include "support/temp_dir.h"

namespace {

using kv::shell::TabForm;

class CostSwitchTextsTest : public kvtest::HelpHandBackTest {
  protected:
    void switchUnitsTwice(kv::screens::Form* current) {
        for (const char* command : {"MenuUnitsMetric", "MenuUnitsEnglish"}) {
            ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", command));
            ASSERT_NO_FATAL_FAILURE(runQueued(current));
        }
    }
    void clickButton(kv::screens::Form* form, const char* name) {
        auto* b = qobject_cast<QAbstractButton*>(form->controlByName(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        QApplication::processEvents();
    }
    void clickTab(TabForm* tab, int index) {
        QTabBar* bar = tab->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_NO_FATAL_FAILURE(runQueued(tab));
    }
    void typeAndTab(kv::screens::Form* form, const char* name, const char* text) {
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(form, name), text));
        keyAtWindow(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(runQueued(form));
    }
    // The stored texts of the variable, in row order.
    static std::string storedTexts(kv::db::Database& db, const std::string& name) {
        std::string texts;
        auto rs = db.OpenRecordset(
            "SELECT SValue FROM Project WHERE Name = ? AND SValue IS NOT NULL ORDER BY Dim1, Dim2",
            kv::db::RecordsetType::Snapshot, {kv::vb::Variant(name)});
        for (; !rs->Eof(); rs->MoveNext()) texts += "[" + rs->Field(0).toString() + "]";
        return texts;
    }
};

TEST_F(CostSwitchTextsTest, AUnitSwitchWithTheCostPagesOpenRewritesNoTypedText) {
    const struct {
        const char* what;
        const char* window;  // where it is typed: the project window or the pavement page
        const char* variable;
        const char* typed;  // a text its box's format shows otherwise
    } cases[] = {
        {"interest rate", "TabForm", "InterestRate", "4"},
        {"inflation rate", "TabForm", "InflationRate", "2"},
        {"project length", kv::lcca::kPavementPageName, "ProjectLength", "1000"},
        {"joint spacing", kv::lcca::kPavementPageName, "JointSpacing", "15"},
        {"project length in miles", kv::lcca::kPavementPageName, "ProjectLength2", "2"},
    };
    kvtest::TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(closeAll());
        auto* tab = qobject_cast<TabForm*>(open(kv::shell::kTabFormName));
        ASSERT_NE(tab, nullptr);
        ASSERT_NO_FATAL_FAILURE(runQueued(tab));
        // The rates and periods typed on the Life Cycle Costing tab.
        ASSERT_NO_FATAL_FAILURE(clickTab(tab, TabForm::LifeCycleCosting));
        const bool onTab = std::string(c.window) == "TabForm";
        ASSERT_NO_FATAL_FAILURE(typeAndTab(tab, "InterestRate", onTab ? c.typed : "6"));
        if (onTab) ASSERT_NO_FATAL_FAILURE(typeAndTab(tab, c.variable, c.typed));
        ASSERT_NO_FATAL_FAILURE(typeAndTab(tab, "AnalysisPeriodA", "20"));
        // The flexible design opened, the units switched there, and closed by OK.
        kv::screens::Form* flexible = open("DeF");
        ASSERT_NE(flexible, nullptr);
        ASSERT_NO_FATAL_FAILURE(runQueued(flexible));
        ASSERT_NO_FATAL_FAILURE(switchUnitsTwice(flexible));
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(flexible, kvtest::Closing::Ok));
        ASSERT_TRUE(waitUntil([&] { return !isOpen("DeF"); }));
        // The cost pages of A: the pavement page, then Next twice, the units switched on the
        // last page and the page closed by OK.
        ASSERT_NO_FATAL_FAILURE(clickTab(tab, TabForm::LifeCycleCosting));
        ASSERT_NO_FATAL_FAILURE(clickButton(tab, "oLcA1"));
        ASSERT_NO_FATAL_FAILURE(clickButton(tab, kv::shell::kCostsOkControl));
        kv::screens::Form* page = waitFor(kv::lcca::kPavementPageName);
        ASSERT_NE(page, nullptr);
        ASSERT_NO_FATAL_FAILURE(runQueued(page));
        if (!onTab) ASSERT_NO_FATAL_FAILURE(typeAndTab(page, c.variable, c.typed));
        for (const char* next : {kv::lcca::kInitialPageName, kv::lcca::kRehabPageName}) {
            ASSERT_NO_FATAL_FAILURE(clickButton(page, "NextPage"));
            page = waitFor(next);
            ASSERT_NE(page, nullptr) << next;
            ASSERT_NO_FATAL_FAILURE(runQueued(page));
        }
        ASSERT_NO_FATAL_FAILURE(switchUnitsTwice(page));
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(page, kvtest::Closing::Ok));
        ASSERT_TRUE(waitUntil([&] { return !isOpen(kv::lcca::kRehabPageName); }));
        ASSERT_NO_FATAL_FAILURE(runQueued(tab));
        const std::string expected = "[" + std::string(c.typed) + "]";
        EXPECT_EQ(storedTexts(*kv::store::ProjectDatabase, c.variable), expected);
        // Saved as typed.
        const std::string file = (dir.path() / ("typed" + std::to_string(++n) + ".kvl")).string();
        dialogs_.inputs.push_back(file);
        ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuFile", "MenuFileSaveAs"));
        ASSERT_TRUE(waitUntil([&] { return kv::store::ProjectFileName == file; }));
        kv::db::Database::Options options;
        options.readOnly = true;
        auto saved = kv::db::Database::Open(file, options);
        EXPECT_EQ(storedTexts(*saved, c.variable), expected);
        saved->Close();
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
    }
}

// The project window brought to the front again while the cursor stays in a rate it shows
// formatted ("4.00" for the 4 typed): leaving the rate stores nothing, so that the text typed
// stays.
TEST_F(CostSwitchTextsTest, AWindowBroughtBackOverATypedRateRewritesNoText) {
    const struct {
        const char* what;
        const char* variable;
        const char* typed;
    } cases[] = {
        {"interest rate", "InterestRate", "4"},
        {"inflation rate", "InflationRate", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(closeAll());
        auto* tab = qobject_cast<TabForm*>(open(kv::shell::kTabFormName));
        ASSERT_NE(tab, nullptr);
        ASSERT_NO_FATAL_FAILURE(runQueued(tab));
        ASSERT_NO_FATAL_FAILURE(clickTab(tab, TabForm::LifeCycleCosting));
        ASSERT_NO_FATAL_FAILURE(typeAndTab(tab, c.variable, c.typed));
        ASSERT_NO_FATAL_FAILURE(clickOn(boxOf(tab, c.variable)));
        kv::screens::Form* flexible = open("DeF");
        ASSERT_NE(flexible, nullptr);
        ASSERT_NO_FATAL_FAILURE(runQueued(flexible));
        kv::screens::WindowRegistry::instance().activate(tab);
        ASSERT_NO_FATAL_FAILURE(runQueued(tab));
        ASSERT_TRUE(
            waitUntil([&] { return QApplication::focusWidget() == boxOf(tab, c.variable); }));
        keyAtWindow(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(runQueued(tab));
        EXPECT_EQ(storedTexts(*kv::store::ProjectDatabase, c.variable),
                  "[" + std::string(c.typed) + "]");
    }
}

}  // namespace
