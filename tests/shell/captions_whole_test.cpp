// A caption beside a number box shows its whole text whatever figure the box shows: every
// window of the registry opened over a project whose values are the widest figures the boxes
// show whole (15 whole digits, each in its variable's own format), every caption seen whole;
// and every window already open when its boxes get those figures, or grow as a user types or
// another window hands figures over, keeps its captions whole and its place.
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "main_window_fixture.h"
#include "platform/db/database.h"
#include "screens/in_sight.h"
#include "store/globals.h"
#include "support/gestures.h"

namespace {

using kv::vb::Variant;

class CaptionsWholeTest : public kvtest::MainWindowTest {
  protected:
    // Stores the widest figure into every scalar number variable of the screen's fields; the
    // number of variables.
    static int storeWidestFigures(const QString& screen) {
        int stored = 0;
        auto rows = kv::store::ProgramDatabase->OpenRecordset(
            "SELECT v.Name FROM Field f JOIN Variable v ON v.Name = f.Name WHERE f.Screen = ? "
            "AND v.Dim1 IS NULL AND v.Dim2 IS NULL AND ifnull(v.Format, '') <> '@'",
            kv::db::RecordsetType::Snapshot, {Variant(screen.toStdString())});
        for (; !rows->Eof(); rows->MoveNext()) {
            kv::store::SetProjectRValue(rows->Field("Name").toString(), 999999999999999.0);
            ++stored;
        }
        rows->Close();
        return stored;
    }
    // Lets the window take in what its boxes now show: the steps that showing posted (a box
    // widened, its window grown) have run once a step posted after them has, and the layouts
    // they asked for are done.
    void settle(kv::screens::Form* form) {
        for (int step = 0; step < 2; ++step) ASSERT_NO_FATAL_FAILURE(runQueued(form));
        QApplication::processEvents();
    }
    // True when a box of the window shows one of the widest figures.
    static bool shownWidest(kv::screens::Form* form) {
        for (QLineEdit* box : form->findChildren<QLineEdit*>())
            if (box->isVisible() && box->text().remove(',').contains("999999999999999"))
                return true;
        return false;
    }
    // The captions beside a number box that do not show their whole text.
    static std::string cutCaptions(kv::screens::Form* form) {
        std::string cut;
        for (QLabel* label : form->findChildren<QLabel*>()) {
            auto* box = qobject_cast<QLineEdit*>(label->buddy());
            if (!box || !label->isVisible() || label->text().isEmpty()) continue;
            const int need =
                label->wordWrap() ? label->minimumSizeHint().width() : label->sizeHint().width();
            const bool tall =
                !label->wordWrap() || label->height() >= label->heightForWidth(label->width());
            if (label->width() < need || !tall) {
                cut += "\"" + label->text().toStdString() + "\" " + std::to_string(label->width()) +
                       " of " + std::to_string(need) + " px; ";
            }
        }
        return cut;
    }
};

TEST_F(CaptionsWholeTest, CaptionsStayWholeBesideTheWidestFigures) {
    auto& registry = kv::screens::WindowRegistry::instance();
    int captions = 0;
    for (const QString& name : registry.registeredNames()) {
        SCOPED_TRACE(name.toStdString());
        dialogs_.answers.assign(20, kv::sys::Answer::Yes);
        kv::screens::Form* probe = open(name);
        const QString screen = probe ? probe->screenName() : QString();
        registry.closeAll();
        QApplication::processEvents();
        if (screen.isEmpty()) continue;
        ASSERT_TRUE(kv::store::NewProject());
        storeWidestFigures(screen);
        dialogs_.answers.assign(20, kv::sys::Answer::Yes);
        kv::screens::Form* form = open(name);
        if (!form || !registry.find(name)) continue;
        // The window grows to its boxes once its queued steps have run.
        QApplication::processEvents();
        runQueued(form);
        for (QLabel* label : form->findChildren<QLabel*>())
            captions += qobject_cast<QLineEdit*>(label->buddy()) && label->isVisible();
        const std::string cut = cutCaptions(form);
        EXPECT_TRUE(cut.empty()) << cut;
        registry.closeAll();
        QApplication::processEvents();
    }
    EXPECT_GT(captions, 0);
}

// The place a grown frame keeps: its top-left, moved only as far as the frame must to stay
// within the area.
QPoint KeptPlace(QPoint before, const QMdiSubWindow& frame) {
    const QSize host = frame.mdiArea()->viewport()->size();
    return {std::max(0, std::min(before.x(), host.width() - frame.width())),
            std::max(0, std::min(before.y(), host.height() - frame.height()))};
}

// Every window of the registry already open, in sight behind the project window, gets the widest
// figures as another window's change (written to the project while the project window is the
// active one) and shows every caption beside a box whole, its frame grown where it stood.
TEST_F(CaptionsWholeTest, CaptionsStayWholeWhenAnOpenWindowGetsTheWidestFigures) {
    auto& registry = kv::screens::WindowRegistry::instance();
    int windows = 0;
    for (const QString& name : registry.registeredNames()) {
        if (name == kv::shell::kTabFormName) continue;
        SCOPED_TRACE(name.toStdString());
        registry.closeAll();
        QApplication::processEvents();
        ASSERT_TRUE(kv::store::NewProject());
        dialogs_.answers.assign(20, kv::sys::Answer::Yes);
        kv::screens::Form* form = open(name);
        if (!form || !registry.find(name) || form->screenName().isEmpty()) continue;
        runQueued(form);
        // The project window comes to the front; the window stays in sight behind it.
        kv::screens::Form* front = open(kv::shell::kTabFormName);
        ASSERT_NE(front, nullptr);
        runQueued(front);
        if (!registry.find(name) || !kv::screens::InSight(*form)) continue;
        QMdiSubWindow* frame = form->subWindow();
        ASSERT_NE(frame, nullptr);
        const QPoint before = frame->pos();
        if (storeWidestFigures(form->screenName()) == 0) continue;
        // The windows in sight are shown again once the writes' event is over.
        runQueued(front);
        if (!shownWidest(form)) continue;
        ++windows;
        ASSERT_NO_FATAL_FAILURE(settle(form));
        EXPECT_TRUE(cutCaptions(form).empty()) << cutCaptions(form);
        EXPECT_EQ(frame->pos(), KeptPlace(before, *frame));
    }
    EXPECT_GT(windows, 0);
}

// The reported windows, each open before its boxes grow: a number of future ESALs typed into the
// AC overlay of AC and its structural number computed, and the totals of the ESAL by axle data
// (a single axle of 30 kips counted 100,000,000 a day over 35 years: above 1e13 rigid, 8e12
// flexible) handed over by OK to the combined design window behind it.
TEST_F(CaptionsWholeTest, CaptionsStayWholeWhenTypedOrHandedOverFiguresGrow) {
    struct Case {
        const char* what;
        const char* window;  // the window whose captions are checked
        std::function<void(kv::screens::Form*)> grow;
    };
    const std::vector<Case> cases = {
        {"future ESALs typed", "OvAA",
         [this](kv::screens::Form* form) {
             ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(form, "FLEXE18"), "1000000000"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             ASSERT_TRUE(waitUntil([] { return storedNumber("FLEXE18").toDoubleOr(0) == 1e9; }));
         }},
        {"ESAL totals handed over", "DeS",
         [this](kv::screens::Form*) {
             for (const auto& [name, value] : {std::pair{"TRAFFICDEPTH", 9.0},
                                               {"TRAFFICSN", 5.0},
                                               {"PT", 2.5},
                                               {"LIFE", 35.0},
                                               {"GROWTHRATE", 0.0},
                                               {"TrPer", 1.0}})
                 kv::store::SetProjectRValue(name, value);
             kv::screens::Form* axles = open("TrAx");
             ASSERT_NE(axles, nullptr);
             runQueued(axles);
             kv::screens::Grid* grid = gridOf(axles);
             ASSERT_NE(grid, nullptr);
             for (const auto& [column, text] :
                  {std::pair{0, "Single"}, {1, "30"}, {2, "100000000"}})
                 ASSERT_NO_FATAL_FAILURE(kvtest::Gestures::enterCell(grid, 1, column, text));
             ASSERT_GT(kv::store::GetProjectRValue("RIGE18"), 1e13);
             ASSERT_GT(kv::store::GetProjectRValue("FLEXE18"), 8e12);
             dialogs_.answers.assign(5, kv::sys::Answer::OK);
             auto* ok = qobject_cast<QPushButton*>(axles->controlByName("cmdClose"));
             ASSERT_NE(ok, nullptr);
             QTest::mouseClick(ok, Qt::LeftButton);
             ASSERT_TRUE(waitUntil([] { return !isOpen("TrAx"); }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::screens::WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        ASSERT_TRUE(kv::store::NewProject());
        // The design inputs of the AC overlay's future structural number.
        for (const auto& [name, value] : {std::pair{"ACACREL", 95.0},
                                          {"ACACDEV", 0.45},
                                          {"EXISTRM", 5000.0},
                                          {"ACACPO", 4.2},
                                          {"ACACPT", 2.5}})
            kv::store::SetProjectRValue(name, value);
        kv::screens::Form* form = open(c.window);
        ASSERT_NE(form, nullptr);
        runQueued(form);
        ASSERT_TRUE(cutCaptions(form).empty()) << "at opening: " << cutCaptions(form);
        const QPoint before = form->subWindow()->pos();
        ASSERT_NO_FATAL_FAILURE(c.grow(form));
        ASSERT_NO_FATAL_FAILURE(settle(form));
        EXPECT_TRUE(cutCaptions(form).empty()) << cutCaptions(form);
        EXPECT_EQ(form->subWindow()->pos(), KeptPlace(before, *form->subWindow()));
    }
}

}  // namespace
