// A help in sight keeps what it shows when its window is maximised and given back its size: no
// value it showed before is put back in its boxes, and closing it untouched hands nothing back.
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include "help_fixture.h"
#include "screens/engine_state.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace {

using kvtest::Closing;

class HelpResizeTest : public kvtest::HelpHandBackTest {
  protected:
    void TearDown() override {
        kv::store::MetricFlag = 0;
        HelpHandBackTest::TearDown();
    }
    // Clicks a button of the window's title bar, as the close box is clicked.
    static void clickTitleButton(kv::screens::Form* form, QStyle::SubControl button) {
        QMdiSubWindow* frame = form->subWindow();
        ASSERT_NE(frame, nullptr);
        QStyleOptionTitleBar opt;
        opt.initFrom(frame);
        opt.subControls = QStyle::SC_All;
        opt.titleBarFlags = frame->windowFlags();
        opt.titleBarState = frame->windowState();
        opt.text = frame->windowTitle();
        QStyle* style = frame->style();
        const int border = style->styleHint(QStyle::SH_TitleBar_NoBorder, &opt, frame) ? 0 : 4;
        const int height = style->pixelMetric(QStyle::PM_TitleBarHeight, &opt, frame) - border;
        opt.rect = QRect(border, border, frame->width() - 2 * border, height);
        const QRect box = style->subControlRect(QStyle::CC_TitleBar, &opt, button, frame);
        ASSERT_TRUE(box.isValid()) << "the frame shows the button";
        const QPoint at = box.center();
        QMouseEvent hover(QEvent::MouseMove, at, frame->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(frame, &hover);
        QTest::mouseClick(frame, Qt::LeftButton, {}, at);
    }
};

// The soil modulus calculator opened on a typed modulus shows it, not the modulus it computed
// itself earlier: also once maximised, and Esc then hands nothing back.
TEST_F(HelpResizeTest, TheSoilModulusCalculatorKeepsWhatItShowsWhenMaximised) {
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "English");
        ASSERT_NO_FATAL_FAILURE(closeAll());
        kv::store::MetricFlag = 0;
        kv::screens::ResetEngineState();
        // The calculator's own earlier result, 9,388.5 psi (64.733 MPa).
        store("V", "9388.5");
        store("CBR", "");
        store("RVAL", "");
        kv::store::MetricFlag = metric ? -1 : 0;
        store("RM", metric ? "64.7335" : "9388.54");
        const std::string typed = metric ? "64.7335" : "9,388.54";
        const std::string raw = HelpHandBackTest::raw("RM");
        kv::screens::Form* design = open("DeF");
        ASSERT_NE(design, nullptr);
        kv::screens::Form* help = openHelpOf(design, "RM", false, "H_SRM");
        ASSERT_NE(help, nullptr);
        ASSERT_EQ(boxOf(help, "V")->text().toStdString(), typed);
        ASSERT_NO_FATAL_FAILURE(clickTitleButton(help, QStyle::SC_TitleBarMaxButton));
        ASSERT_TRUE(waitUntil([&] { return help->subWindow()->isMaximized(); }));
        ASSERT_NO_FATAL_FAILURE(runQueued(help));
        EXPECT_EQ(boxOf(help, "V")->text().toStdString(), typed) << "maximised";
        help->subWindow()->showNormal();
        ASSERT_TRUE(waitUntil([&] { return !help->subWindow()->isMaximized(); }));
        ASSERT_NO_FATAL_FAILURE(runQueued(help));
        EXPECT_EQ(boxOf(help, "V")->text().toStdString(), typed) << "given back its size";
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, Closing::Esc));
        ASSERT_TRUE(waitUntil([&] { return !isOpen("H_SRM"); }));
        EXPECT_EQ(HelpHandBackTest::raw("RM"), raw);
        EXPECT_EQ(boxOf(design, "RM")->text().toStdString(), typed);
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
    }
}

}  // namespace
