// A page of the project window shown while the focus was on the page left: the focus reaches the
// new page's first box before its values load, and the values loaded there are no entry, so that
// leaving the box (a click on a cost option, then OK) rewrites no typed text with its display.
#include <QAbstractButton>
#include <QTabBar>
#include <QTabWidget>

#include "help_fixture.h"
#include "lcca/lcca_texts.h"
#include "platform/db/database.h"
#include "shell/tab_form.h"
#include "store/globals.h"

namespace {

using kv::shell::TabForm;

class PageFocusTextsTest : public kvtest::HelpHandBackTest {
  protected:
    void clickButton(kv::screens::Form* form, const char* name) {
        auto* b = qobject_cast<QAbstractButton*>(form->controlByName(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        ASSERT_NO_FATAL_FAILURE(runQueued(form));
    }
    void clickTab(TabForm* tab, int index) {
        QTabBar* bar = tab->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_NO_FATAL_FAILURE(runQueued(tab));
    }
    static std::string storedText(const char* name) {
        const kv::vb::Variant text = kv::store::ProjectDatabase->Scalar(
            "SELECT SValue FROM Project WHERE Name = ? AND Dim1 IS NULL AND Dim2 IS NULL",
            {kv::vb::Variant(name)});
        return text.isNull() ? std::string("(none)") : text.toString();
    }
};

TEST_F(PageFocusTextsTest, TheRatesLoadedUnderTheFocusAreNoEntry) {
    const struct {
        const char* what;
        const char* focused;  // the control of the Overlays page the focus is on as it is left
        bool unitSwitch;      // the units switched twice in an overlay design opened from there
    } cases[] = {
        {"an existing pavement option", "oExR", false},
        {"the overlay design closed after a unit switch", kv::shell::kOverlaysOkControl, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(closeAll());
        ASSERT_TRUE(kv::store::NewProject());
        // As a project opened holds them: typed as 8 and 4, shown as 8.00 and 4.00.
        for (const auto& [name, typed] :
             {std::pair{"InterestRate", "8"}, std::pair{"InflationRate", "4"},
              std::pair{"AnalysisPeriodA", "20"}}) {
            kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null, kv::vb::Variant(typed));
        }
        // An existing rigid pavement, so that the unbonded overlay can be opened.
        for (const auto& [name, typed] :
             {std::pair{"EXISTMR", "650"}, std::pair{"EXISTEC", "4000000"},
              std::pair{"EXISTJ", "3.2"}, std::pair{"EXISTK", "200"},
              std::pair{"EXISTDEPTH", "9"}}) {
            kv::store::SetProjectValue(name, kv::vb::Null, kv::vb::Null, kv::vb::Variant(typed));
        }
        auto* tab = qobject_cast<TabForm*>(open(kv::shell::kTabFormName));
        ASSERT_NE(tab, nullptr);
        ASSERT_NO_FATAL_FAILURE(runQueued(tab));
        ASSERT_NO_FATAL_FAILURE(clickTab(tab, TabForm::Overlays));
        if (c.unitSwitch) {
            ASSERT_NO_FATAL_FAILURE(clickButton(tab, "oOvUP"));
            ASSERT_NO_FATAL_FAILURE(clickButton(tab, kv::shell::kOverlaysOkControl));
            kv::screens::Form* overlay = waitFor("OvUP");
            ASSERT_NE(overlay, nullptr);
            ASSERT_NO_FATAL_FAILURE(runQueued(overlay));
            for (const char* command : {"MenuUnitsMetric", "MenuUnitsEnglish"}) {
                ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", command));
                ASSERT_NO_FATAL_FAILURE(runQueued(overlay));
            }
            ASSERT_NO_FATAL_FAILURE(closeHelpBy(overlay, kvtest::Closing::Ok));
            ASSERT_TRUE(waitUntil([&] { return !isOpen("OvUP"); }));
            ASSERT_NO_FATAL_FAILURE(runQueued(tab));
        } else {
            ASSERT_NO_FATAL_FAILURE(clickButton(tab, c.focused));
        }
        ASSERT_TRUE(waitUntil(
            [&] { return QApplication::focusWidget() == tab->controlByName(c.focused); }));
        ASSERT_NO_FATAL_FAILURE(clickTab(tab, TabForm::LifeCycleCosting));
        ASSERT_EQ(boxOf(tab, "InterestRate")->text(), "8.00");
        ASSERT_NO_FATAL_FAILURE(clickButton(tab, "oLcA1"));
        ASSERT_NO_FATAL_FAILURE(clickButton(tab, kv::shell::kCostsOkControl));
        ASSERT_NE(waitFor(kv::lcca::kPavementPageName), nullptr);
        EXPECT_EQ(storedText("InterestRate"), "8");
        EXPECT_EQ(storedText("InflationRate"), "4");
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
        dialogs_.calls.clear();
    }
}

}  // namespace
