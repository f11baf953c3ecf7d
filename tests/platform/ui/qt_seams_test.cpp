/*
 * Checks the Qt side of the kv::sys seams. Pure mapping helpers turn filter text, button sets,
 * icons and message text into their QMessageBox and name-filter forms, and the tests call them
 * directly without showing a widget. QtBusyPointer must keep QApplication's override cursor
 * balanced. InstallQtSeams must put the Qt implementations into the global seam slots. The last
 * two tests work on application-wide state: the override cursor and the installed seams.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>

#include "platform/ui/qt_dialogs.h"

namespace kv::ui {
namespace {

using kv::sys::Answer;
using kv::sys::Buttons;
using kv::sys::Icon;
using B = QMessageBox;

// A filter is a run of description|pattern pairs. A pattern's ';' separators become blanks and
// "*.*" becomes "*". A description without parentheses gets its pattern appended in them, and a
// lone pattern passes as it is. A description with no pattern after it is dropped, so "Nothing|"
// gives an empty list.
TEST(QtDialogsTest, FilterTextBecomesQtNameFilters) {
    struct Case {
        std::string filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"Karvel Files (*.kvl)|*.kvl|All Files (*.*)|*.*",
         {"Karvel Files (*.kvl)", "All Files (*)"}},
        {"Text (*.txt;*.csv)|*.txt;*.csv", {"Text (*.txt *.csv)"}},
        {"Reports|*.rtf", {"Reports (*.rtf)"}},
        {"*.kvl", {"*.kvl"}},
        {"", {}},
        {"Dangling|*.kvl|Lonely", {"Dangling (*.kvl)"}},
        {"Nothing|", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(NameFilters(c.filter), c.expected) << c.filter;
}

// For every Buttons value, the Qt buttons must come out in the listed order and each must map back
// to its Answer. Escape goes to Cancel, or to the only OK. AbortRetryIgnore and YesNo have
// neither, so they get NoButton. A button outside every set, such as Help, answers None.
TEST(QtDialogsTest, ButtonsMapInOrderWithFirstAsDefaultAndAnswersRoundTrip) {
    struct Case {
        Buttons buttons;
        std::vector<B::StandardButton> expected;
        std::vector<Answer> answers;
        B::StandardButton escape;
    };
    const Case cases[] = {
        {Buttons::OK, {B::Ok}, {Answer::OK}, B::Ok},
        {Buttons::OKCancel, {B::Ok, B::Cancel}, {Answer::OK, Answer::Cancel}, B::Cancel},
        {Buttons::AbortRetryIgnore,
         {B::Abort, B::Retry, B::Ignore},
         {Answer::Abort, Answer::Retry, Answer::Ignore},
         B::NoButton},
        {Buttons::YesNoCancel,
         {B::Yes, B::No, B::Cancel},
         {Answer::Yes, Answer::No, Answer::Cancel},
         B::Cancel},
        {Buttons::YesNo, {B::Yes, B::No}, {Answer::Yes, Answer::No}, B::NoButton},
        {Buttons::RetryCancel, {B::Retry, B::Cancel}, {Answer::Retry, Answer::Cancel}, B::Cancel},
    };
    for (const auto& c : cases) {
        const auto buttons = MessageButtons(c.buttons);
        EXPECT_EQ(buttons, c.expected);
        ASSERT_EQ(buttons.size(), c.answers.size());
        for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(AnswerOf(buttons[i]), c.answers[i]);
        EXPECT_EQ(EscapeButton(c.buttons), c.escape);
    }
    EXPECT_EQ(AnswerOf(B::Help), Answer::None);
}

TEST(QtDialogsTest, IconsAndLineBreaks) {
    EXPECT_EQ(MessageIcon(Icon::None), B::NoIcon);
    EXPECT_EQ(MessageIcon(Icon::Critical), B::Critical);
    EXPECT_EQ(MessageIcon(Icon::Question), B::Question);
    EXPECT_EQ(MessageIcon(Icon::Exclamation), B::Warning);
    EXPECT_EQ(MessageIcon(Icon::Information), B::Information);

    // Both "\n\r" and "\r\n" pairs, and a lone '\r' or '\n', each become one '\n'. The text is
    // read as UTF-8, so multi-byte characters come through unchanged.
    EXPECT_EQ(MessageText("Error in X\n\rbad\n\r Error Number : 5"),
              QString("Error in X\nbad\n Error Number : 5"));
    EXPECT_EQ(MessageText("a\r\nb\rc\nd"), QString("a\nb\nc\nd"));
    EXPECT_EQ(MessageText("m\xC2\xB2"), QString::fromUtf8("m\xC2\xB2"));
}

// SetBusy keeps at most one override pushed. A second true pushes nothing more, and false restores
// only while busy, so the override stack ends empty either way.
TEST(QtSeamsTest, BusyPointerStaysBalanced) {
    QtBusyPointer busy;
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    busy.SetBusy(true);
    busy.SetBusy(true);  // already busy: no second override
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    busy.SetBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    busy.SetBusy(false);  // not busy: nothing to restore
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtSeamsTest, InstallPutsTheQtSeamsInForce) {
    // Each Set function hands back the implementation it replaces. Taking the current ones out
    // here lets the test put them back at its end, so later tests see the same seams.
    kv::sys::Dialogs* dialogs = kv::sys::SetDialogs(nullptr);
    kv::sys::BusyPointer* busy = kv::sys::SetBusyPointer(nullptr);
    kv::sys::ProcessStarter* starter = kv::sys::SetProcessStarter(nullptr);

    InstallQtSeams();
    EXPECT_NE(dynamic_cast<QtDialogs*>(&kv::sys::dialogs()), nullptr);
    EXPECT_NE(dynamic_cast<QtBusyPointer*>(&kv::sys::busyPointer()), nullptr);
    EXPECT_NE(dynamic_cast<QtProcessStarter*>(&kv::sys::processStarter()), nullptr);
    // Starting a program that does not exist must report false rather than throw.
    EXPECT_FALSE(kv::sys::processStarter().Start("/no/such/program-here", {}));

    kv::sys::SetDialogs(dialogs);
    kv::sys::SetBusyPointer(busy);
    kv::sys::SetProcessStarter(starter);
}

}  // namespace
}  // namespace kv::ui
