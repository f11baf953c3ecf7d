/*
 * ShowErrorMessage must show every error in one OK-only box titled "Error", with no icon, and the
 * text "Error in <source>\n\r<message>\n\r Error Number : <number>". The scripted dialogs record
 * each call instead of showing it, only while the guard is in scope. A Null source and an empty
 * message leave their fields empty, and 3.5 is printed as written.
 */
#include "common/errors.h"

#include <gtest/gtest.h>

#include "platform/sys/dialogs.h"

namespace kv::common {
namespace {

TEST(ErrorMessageTest, ShowsTheCommonErrorBox) {
    kv::sys::ScriptedDialogs scripted;
    kv::sys::ScopedDialogs guard(&scripted);

    ShowErrorMessage("MainFunction", "File not found", 53);
    ShowErrorMessage("Check OCX form", vb::VbError(429, "ActiveX component can't create object"));
    ShowErrorMessage(vb::Null, vb::Variant(), 3.5);

    ASSERT_EQ(scripted.calls.size(), 3u);
    for (const auto& call : scripted.calls) {
        EXPECT_EQ(call.title, "Error");
        EXPECT_EQ(call.buttons, kv::sys::Buttons::OK);
        EXPECT_EQ(call.icon, kv::sys::Icon::None);
    }
    EXPECT_EQ(scripted.calls[0].text,
              "Error in MainFunction\n\rFile not found\n\r Error Number : 53");
    EXPECT_EQ(scripted.calls[1].text,
              "Error in Check OCX form\n\rActiveX component can't create object\n\r"
              " Error Number : 429");
    EXPECT_EQ(scripted.calls[2].text, "Error in \n\r\n\r Error Number : 3.5");
}

}  // namespace
}  // namespace kv::common
