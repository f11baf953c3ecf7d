// The kinds of box a row can hold, as a user meets them on the real windows: a click puts the
// cursor in every box but a locked one, and what is typed stays only in input boxes (grey
// inputs included).
#include <QLineEdit>
#include <QTest>

#include "shell/gestures_fixture.h"
#include "support/case_names.h"

namespace kvtest {
namespace {

struct BoxCase {
    const char* what;
    const char* window;
    const char* box;
    bool takesClick;
    bool takesTyping;
};

const BoxCase kBoxCases[] = {
    {"an input box of a design screen", "DeR", "DEPTH", true, true},
    {"an input box of an overlay screen", "OvAA", "ACACREL", true, true},
    {"a carried value on an overlay screen", "OvAA", "EXISTRM", true, false},
    {"a computed value on an overlay screen", "OvAA", "ACACTHICK", true, false},
    {"a carried value on a traffic screen", "TrTr", "LIFE", true, false},
    {"a locked value on a deflection screen", "ReDfC", "EXISTDEPTH", false, false},
    {"a grey input on a deflection screen", "ReDfC", "ACACPCACT", true, true},
    // The screen's Load lets a click reach every output its rows name, locked or not.
    {"a locked result that Load marks as an output", "FjcHelp", "APDETTOT", true, false},
};

class BoxKindsTest : public GesturesTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxKindsTest, ClickAndTyping) {
    const BoxCase& c = GetParam();
    kv::screens::Form* form = open(c.window);
    ASSERT_NE(form, nullptr);
    auto* box = qobject_cast<QLineEdit*>(form->controlByName(c.box));
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget() == box, c.takesClick);
    const QString before = box->text();
    QTest::keyClicks(box, "7");
    QApplication::processEvents();
    EXPECT_EQ(box->text() != before, c.takesTyping) << box->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, BoxKindsTest, ::testing::ValuesIn(kBoxCases), kv::test::WhatName);

}  // namespace
}  // namespace kvtest
