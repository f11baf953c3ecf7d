/*
 * Checks MsgBox and dialogs() with a ScriptedDialogs installed by ScopedDialogs: scripted answers
 * and inputs are consumed in call order, every call is recorded, and an unscripted box takes its
 * default or first button. ScopedDialogs puts back whatever was installed before it. With none
 * installed, boxes still answer while text and file dialogs cancel.
 */
#include <gtest/gtest.h>

#include "platform/sys/dialogs.h"

namespace kv::sys {
namespace {

// With nothing scripted, each button set answers with its first button.
TEST(ScriptedDialogsTest, UnscriptedBoxGetsItsFirstButton) {
    struct Case {
        Buttons buttons;
        Answer expected;
    };
    const Case cases[] = {
        {Buttons::OK, Answer::OK},
        {Buttons::OKCancel, Answer::OK},
        {Buttons::AbortRetryIgnore, Answer::Abort},
        {Buttons::YesNoCancel, Answer::Yes},
        {Buttons::YesNo, Answer::Yes},
        {Buttons::RetryCancel, Answer::Retry},
    };
    ScriptedDialogs scripted;
    ScopedDialogs guard(&scripted);
    for (const auto& c : cases) EXPECT_EQ(MsgBox("q", c.buttons), c.expected);
}

// The last argument is a zero-based default button: 1 picks the second, 2 the third, and 5 on
// YesNo gives No, its last.
TEST(ScriptedDialogsTest, UnscriptedBoxGetsTheButtonItNamesAsDefault) {
    ScriptedDialogs scripted;
    ScopedDialogs guard(&scripted);
    EXPECT_EQ(MsgBox("q", Buttons::YesNo, Icon::Question, "t", 1), Answer::No);
    EXPECT_EQ(MsgBox("q", Buttons::YesNoCancel, Icon::None, "t", 2), Answer::Cancel);
    EXPECT_EQ(MsgBox("q", Buttons::YesNo, Icon::None, "t", 5), Answer::No);  // past the end
    ASSERT_EQ(scripted.calls.size(), 3u);
    EXPECT_EQ(scripted.calls[0].defaultButton, 1);
}

// Once the two answers are used, a box answers as if unscripted. A call without a title records
// the program's default title.
TEST(ScriptedDialogsTest, RecordsShownTitleAndAnswersInOrder) {
    ScriptedDialogs scripted;
    scripted.answers = {Answer::No, Answer::Cancel};
    ScopedDialogs guard(&scripted);

    EXPECT_EQ(MsgBox("Save changes?", Buttons::YesNoCancel, Icon::Question), Answer::No);
    EXPECT_EQ(MsgBox("Really?", Buttons::OKCancel, Icon::Exclamation, "Delete"), Answer::Cancel);
    EXPECT_EQ(MsgBox("Done"), Answer::OK);  // script used up

    ASSERT_EQ(scripted.calls.size(), 3u);
    EXPECT_EQ(scripted.calls[0].title, "Karvel");
    EXPECT_EQ(scripted.calls[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(scripted.calls[0].icon, Icon::Question);
    EXPECT_EQ(scripted.calls[1].title, "Delete");
    EXPECT_EQ(scripted.calls[1].icon, Icon::Exclamation);
    EXPECT_EQ(scripted.Messages(), (std::vector<std::string>{"Save changes?", "Really?", "Done"}));
    ASSERT_NE(scripted.LastMessage(), nullptr);
    EXPECT_EQ(scripted.LastMessage()->text, "Done");
}

// inputs is one queue for InputBox, OpenFile and SaveFile in call order. A nullopt entry cancels,
// and an empty queue cancels too.
TEST(ScriptedDialogsTest, InputAndFileDialogsTakeScriptedTextsOrCancel) {
    ScriptedDialogs scripted;
    scripted.inputs = {std::string("New list"), std::nullopt, std::string("/tmp/a.kvl")};
    ScopedDialogs guard(&scripted);

    EXPECT_EQ(dialogs().InputBox("Name?", "", "x"), std::optional<std::string>("New list"));
    EXPECT_EQ(dialogs().OpenFile({"Open", "*.kvl", "", "", ""}), std::nullopt);
    EXPECT_EQ(dialogs().SaveFile({"Save", "*.kvl", "", "", "kvl"}),
              std::optional<std::string>("/tmp/a.kvl"));
    EXPECT_EQ(dialogs().OpenFile({}), std::nullopt);

    ASSERT_EQ(scripted.calls.size(), 4u);
    EXPECT_EQ(scripted.calls[0].kind, ScriptedDialogs::Call::Kind::InputBox);
    EXPECT_EQ(scripted.calls[0].text, "Name?");
    EXPECT_EQ(scripted.calls[0].title, "Karvel");
    EXPECT_EQ(scripted.calls[2].kind, ScriptedDialogs::Call::Kind::SaveFile);
    EXPECT_EQ(scripted.calls[2].file.defaultExt, "kvl");
    EXPECT_EQ(scripted.LastMessage(), nullptr);  // no message boxes among them
}

// Each guard restores the previous dialogs when it ends, so outer is active again after inner's
// block.
TEST(ScriptedDialogsTest, GuardRestoresThePreviousDialogs) {
    ScriptedDialogs outer, inner;
    ScopedDialogs a(&outer);
    {
        ScopedDialogs b(&inner);
        MsgBox("inner");
    }
    MsgBox("outer");
    EXPECT_EQ(inner.Messages(), std::vector<std::string>{"inner"});
    EXPECT_EQ(outer.Messages(), std::vector<std::string>{"outer"});
}

// SetDialogs returns what it replaced so the test can restore it. With none installed, the box
// takes its first button.
TEST(DefaultDialogsTest, WithoutInstalledDialogsBoxesAnswerFirstButtonAndFilesCancel) {
    Dialogs* previous = SetDialogs(nullptr);
    EXPECT_EQ(MsgBox("x", Buttons::RetryCancel), Answer::Retry);
    EXPECT_EQ(dialogs().InputBox("p", "t", "d"), std::nullopt);
    EXPECT_EQ(dialogs().SaveFile({}), std::nullopt);
    SetDialogs(previous);
}

}  // namespace
}  // namespace kv::sys
