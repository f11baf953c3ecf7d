// How the overlay screens look: their grey, and unit captions that show whole in both systems.
#include "overlay_window_fixture.h"
#include "screens/output_box.h"

namespace {

using kv::overlay::OverlayScreen;
using kvtest::OverlayWindowTest;

const char* const kOverlayScreens[] = {"OvAA", "OvAFP", "OvAAP", "OvAP", "OvBP", "OvUP", "OvWT"};

TEST_F(OverlayWindowTest, OverlayScreensStandOnTheWindowGrey) {
    for (const char* name : kOverlayScreens) {
        SCOPED_TRACE(name);
        OverlayScreen* s = open(name);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->autoFillBackground());
        EXPECT_EQ(s->palette().color(QPalette::Window), kv::screens::WindowGrey());
        ASSERT_TRUE(kv::screens::WindowRegistry::instance().close(name));
        QApplication::processEvents();
    }
}

// The design traffic's units, "18 kip ESAL's" in English units and "80kN ESAL's" in metric
// units, are left unsaid as every screen leaves them.
TEST_F(OverlayWindowTest, TheEsalUnitsAreBlankInBothSystems) {
    for (const char* name : {"OvBP", "OvUP", "OvWT"}) {
        for (const bool metric : {false, true}) {
            SCOPED_TRACE(std::string(name) + (metric ? " metric" : " English"));
            kv::store::MetricFlag = metric ? -1 : 0;
            OverlayScreen* s = open(name);
            ASSERT_NE(s, nullptr);
            auto* caption = qobject_cast<QLabel*>(s->controlByName("uRIGE18"));
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->text(), "");
            ASSERT_TRUE(kv::screens::WindowRegistry::instance().close(name));
            QApplication::processEvents();
            takeMessages();
        }
    }
}

}  // namespace
