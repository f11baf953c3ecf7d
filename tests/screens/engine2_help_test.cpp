// The field help window and the help hand-over.
#include <QMdiSubWindow>
#include <QTest>
#include <optional>

#include "engine2_fixture.h"
#include "screens/solve_for.h"

using kv::screens::HelpForm;
using kv::screens::WindowRegistry;
using kv::vb::Null;
using kv::vb::Variant;
using kvtest::FixtureSingleScreen;

namespace {

// Fixture for the field help tests. SetUp registers a single-field screen and a combined design
// screen. The helpers open the single screen, focus a field, find the help window and close it.
class HelpTest : public kvtest::Engine2Test {
  protected:
    // The help state is reset after the base setup, so help left over from an earlier test does
    // not carry into this one.
    void SetUp() override {
        Engine2Test::SetUp();
        kv::screens::ResetHelpState();
        auto& reg = WindowRegistry::instance();
        reg.registerWindow("E2Single", [] { return new FixtureSingleScreen("E2Single"); });
        // The combined screen has two inputs and two status labels. The combined-screen test
        // expects RIGREL to warn on SolveFor and FLEXREL on SolveFor2.
        reg.registerWindow("DeS", [] {
            auto* f = new kv::screens::ScreenForm("DeS");
            auto* layout = new QVBoxLayout(f);
            layout->addWidget(f->addInput("RIGREL"));
            layout->addWidget(f->addInput("FLEXREL"));
            layout->addWidget(f->addStatusLabel("SolveFor"));
            layout->addWidget(f->addStatusLabel("SolveFor2"));
            f->setSolvable(true);
            return f;
        });
    }
    // The optional dim2 text is set on the screen before it is shown, so the screen serves that
    // row. For example, "2" makes E2DEPTH read row (1, 2) instead of the scalar row. Pump lets
    // pending events settle before the caller acts.
    FixtureSingleScreen* Single(const char* dim2 = nullptr) {
        auto& reg = WindowRegistry::instance();
        auto* f = static_cast<FixtureSingleScreen*>(reg.load("E2Single"));
        if (dim2) f->addDim2()->setText(dim2);
        reg.show("E2Single");
        Pump();
        return f;
    }
    // Focusing the control and then pumping is how these tests make a field the one the help
    // button serves.
    void Select(kv::screens::Form* f, const char* field) {
        f->setFocusTo(f->controlByName(field));
        Pump();
    }
    // Returns null when no "HelpForm" window is registered as open, or when the one found is not a
    // HelpForm.
    HelpForm* Help() {
        return dynamic_cast<HelpForm*>(WindowRegistry::instance().find("HelpForm"));
    }
    // If the help is missing, the fatal assertion returns only from this helper and not from the
    // test. Pumping after the unload lets the hand-over into the caller finish before the test
    // checks stored values.
    void CloseHelp() {
        ASSERT_NE(Help(), nullptr);
        Help()->unloadForm();
        Pump();
    }
};

// Both an empty solve-for field and "12" count as no selected field. Each one gives exactly one
// dialog, and no help window opens.
TEST_F(HelpTest, HelpButtonWithoutASelectedFieldAsksForOne) {
    FixtureSingleScreen* f = Single();
    for (const char* solveField : {"", "12"}) {
        dialogs().calls.clear();
        f->setSolveForField(solveField);
        kv::screens::DefaultHelpButton(*f);
        ASSERT_EQ(dialogs().calls.size(), 1u) << solveField;
        EXPECT_EQ(dialogs().calls[0].text, "Please select field first.");
        EXPECT_EQ(dialogs().calls[0].title, "Help");
        EXPECT_EQ(Help(), nullptr);
    }
}

// A stored 8.25 is shown with one decimal as "8.3". The shared FieldName, FormName and
// HelpSavedValue1 values record what was served, and HelpSavedValue1 keeps the shown text rather
// than the stored number.
TEST_F(HelpTest, FieldHelpShowsTheVariableAndItsValue) {
    Put("E2DEPTH", Null, Null, Variant(8.25));
    FixtureSingleScreen* f = Single();
    Select(f, "E2DEPTH");
    kv::screens::DefaultHelpButton(*f);
    Pump();
    HelpForm* h = Help();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(dialogs().calls.empty());
    EXPECT_EQ(h->helpHead->text(), "Help Screen for the Slab Thickness");
    EXPECT_EQ(h->helpText->text(), "Depth help");
    EXPECT_EQ(h->label->text(), "Slab thickness");
    EXPECT_EQ(h->textBox->text(), "8.3");
    EXPECT_EQ(h->units->text(), "in");
    EXPECT_FALSE(h->axleMode());
    EXPECT_EQ(S("FieldName").toString(), "E2DEPTH");
    EXPECT_EQ(S("FormName").toString(), "E2Single");
    EXPECT_EQ(kv::screens::CurrentForm.data(), h);
    EXPECT_EQ(kv::screens::HelpSavedValue1.toString(), "8.3");

    // A field without help text gets a message and no window refill.
    CloseHelp();
    // E2NOHELP has no help text, so the button tells the field's label in the message and opens no
    // window.
    Select(f, "E2NOHELP");
    dialogs().calls.clear();
    kv::screens::DefaultHelpButton(*f);
    ASSERT_EQ(dialogs().calls.size(), 1u);
    EXPECT_EQ(dialogs().calls[0].text, "No Help Available for Field without help.");
    EXPECT_EQ(dialogs().calls[0].title, "Help");
    EXPECT_EQ(Help(), nullptr);
}

// One hand-over scenario: whether a warning is pending on entry, what is typed, and what the
// caller should show and store afterwards.
struct HandOverCase {
    const char* label;
    bool pendingWarning;
    const char* typed;             // nullptr: the value is left as it is
    bool warned;                   // the caller shows the warning once it is active again
    std::optional<double> stored;  // nullopt: the field is emptied
};

// The help's value goes into the field as typed there and left: a change warns through the
// field's own entry, an untouched help carries only a warning that was pending, and an emptied
// value empties the field as typing does.
TEST_F(HelpTest, HandOverReportsAChangeOrAPendingWarning) {
    // 8.33 is shown as "8.3". The unchanged rows expect 8.33 back, not 8.3, so closing an
    // untouched help must not store the rounded text.
    const HandOverCase cases[] = {
        {"unchanged, nothing pending", false, nullptr, false, 8.33},
        {"changed", false, "9.5", true, 9.5},
        {"unchanged with a pending warning", true, nullptr, true, 8.33},
        {"changed with a pending warning", true, "9.5", true, 9.5},
        {"emptied: the field empties as typed", false, "", true, std::nullopt},
    };
    for (const HandOverCase& c : cases) {
        SCOPED_TRACE(c.label);
        Put("E2DEPTH", Null, Null, Variant(8.33));
        FixtureSingleScreen* f = Single();
        Select(f, "E2DEPTH");
        kv::screens::ShowSolveForStatus(*f, c.pendingWarning ? 1 : 0, "", Variant(""), "", "",
                                        Variant(1));
        kv::screens::DefaultHelpButton(*f);
        Pump();
        ASSERT_NE(Help(), nullptr);
        EXPECT_EQ(kv::screens::InputChangedWarning, c.pendingWarning);
        // The text is selected and deleted before typing, so an empty typed string leaves the box
        // empty. This is the emptied case.
        if (c.typed) {
            Help()->textBox->setFocus(Qt::MouseFocusReason);
            Help()->textBox->selectAll();
            QTest::keyClick(Help()->textBox, Qt::Key_Delete);
            QTest::keyClicks(Help()->textBox, c.typed);
        }
        CloseHelp();
        // FieldChanged is -1 when a warning is carried back and 0 when nothing is.
        if (!c.typed) {
            // Untouched: only a pending warning is carried back.
            EXPECT_EQ(kv::store::GetProjectRValue("FieldChanged"), c.warned ? -1 : 0);
            EXPECT_EQ(kv::screens::InputChangedWarning, c.warned);
            EXPECT_EQ(kv::screens::InputChangedWarning2, c.warned);
        }
        // Never a rounded round trip of an unchanged value.
        if (c.stored) {
            EXPECT_EQ(R("E2DEPTH").toDouble(), *c.stored);
        } else {
            EXPECT_TRUE(R("E2DEPTH").isNull());
        }
        // The caller shows the warning at its next activation.
        WindowRegistry::instance().activate(f);
        Pump();
        EXPECT_EQ(f->solve->text().startsWith("WARNING!"), c.warned);
        EXPECT_EQ(f->box("E2DEPTH")->text(),
                  c.stored ? QString::number(*c.stored, 'f', 1) : QString());
        // Closing every window and resetting the engine state lets the next case start from its
        // own Put of 8.33.
        WindowRegistry::instance().closeAll();
        Pump();
        kv::screens::ResetEngineState();
    }
}

// For each field, the warnings on both labels before the hand-over are recorded. The side that
// does not own the field is expected to keep whatever state it already had.
TEST_F(HelpTest, CombinedDesignScreenWarnsTheSideOfTheField) {
    struct Case {
        const char* field;
        bool first, second;
    };
    for (const Case& c : {Case{"FLEXREL", false, true}, Case{"RIGREL", true, false}}) {
        SCOPED_TRACE(c.field);
        Put(c.field, Null, Null, Variant(90.0));
        auto* des = WindowRegistry::instance().show("DeS");
        Pump();
        Select(des, c.field);
        auto warns = [&](const char* status) {
            auto* label = qobject_cast<QLabel*>(des->controlByName(status));
            return label && label->text().startsWith("WARNING!");
        };
        const bool firstBefore = warns("SolveFor"), secondBefore = warns("SolveFor2");
        kv::screens::DefaultHelpButton(*des);
        Pump();
        ASSERT_NE(Help(), nullptr);
        EXPECT_EQ(Help()->textBox->text(), "90.0");
        // The text is set directly, without leaving the box, and the close still hands 95 into the
        // field.
        Help()->textBox->setText("95");
        CloseHelp();
        EXPECT_EQ(R(c.field).toDouble(), 95);
        // The field's own entry warns the side the field belongs to; the other side stays as it
        // was.
        WindowRegistry::instance().activate(des);
        Pump();
        EXPECT_EQ(warns("SolveFor"), c.first || firstBefore);
        EXPECT_EQ(warns("SolveFor2"), c.second || secondBefore);
        WindowRegistry::instance().closeAll();
        Pump();
        kv::screens::ResetEngineState();
    }
}

// A warning on the second display alone is not handed to the help window: an unchanged help
// reports no change, so the first display of the caller does not turn to the warning.
TEST_F(HelpTest, SecondDisplayWarningIsNotCarriedIntoTheHelp) {
    // ShowSolveForStatus with Variant(2) puts the warning on the second display only. Neither
    // warning flag reaches the help, and FieldChanged stays 0 after an untouched close.
    for (const char* field : {"FLEXREL", "RIGREL"}) {
        SCOPED_TRACE(field);
        Put(field, Null, Null, Variant(90.0));
        auto* des = WindowRegistry::instance().show("DeS");
        Pump();
        Select(des, field);
        kv::screens::ShowSolveForStatus(*des, 1, "", Variant(""), "", "", Variant(2));
        kv::screens::DefaultHelpButton(*des);
        Pump();
        ASSERT_NE(Help(), nullptr);
        EXPECT_FALSE(kv::screens::InputChangedWarning);
        EXPECT_FALSE(kv::screens::InputChangedWarning2);
        CloseHelp();
        EXPECT_EQ(kv::store::GetProjectRValue("FieldChanged"), 0);
        WindowRegistry::instance().closeAll();
        Pump();
        kv::screens::ResetEngineState();
    }
}

// The stored code 2.0 shows as "Tandem" in the list. The edit text "s" completes to Single, whose
// code "1" fills the box. The caller's box shows "1", not "1.0".
TEST_F(HelpTest, AxleTypeFieldsUseTheListAndStoreTheCode) {
    Put("AT51", Null, Null, Variant(2.0));
    FixtureSingleScreen* f = Single();
    Select(f, "AT51");
    kv::screens::DefaultHelpButton(*f);
    Pump();
    HelpForm* h = Help();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->axleMode());
    EXPECT_EQ(h->comboBox->currentText(), "Tandem");
    h->comboBox->setEditText("s");  // completed to Single
    EXPECT_EQ(h->comboBox->currentText(), "Single");
    EXPECT_EQ(h->textBox->text(), "1");
    CloseHelp();
    EXPECT_EQ(R("AT51").toDouble(), 1);
    EXPECT_EQ(f->box("AT51")->text(), "1") << "the caller shows the code stored";

    // Opened and closed without a change: no change reported.
    kv::screens::ResetEngineState();
    // FieldChanged is set to 0 before the second pass, so a 0 afterwards comes from the untouched
    // help alone.
    kv::store::SetProjectRValue("FieldChanged", 0);
    WindowRegistry::instance().activate(f);
    Pump();
    Select(f, "AT51");
    kv::screens::ShowSolveForStatus(*f, 0, "", Variant(""), "", "", Variant(1));
    kv::screens::DefaultHelpButton(*f);
    Pump();
    CloseHelp();
    EXPECT_EQ(R("AT51").toDouble(), 1);
    EXPECT_EQ(kv::store::GetProjectRValue("FieldChanged"), 0);
}

TEST_F(HelpTest, AStoredZeroShowsTheProposalItsSubsystemRegistered) {
    // A stored zero shows the registered proposal, and closing stores it read whole: "4,387,500"
    // becomes 4387500. A stored 5e6 is shown with grouping and stored unchanged. The proposal is
    // unregistered at the end with nullptr.
    kv::screens::RegisterHelpProposal("EC", [] { return QString("4,387,500"); });
    struct Case {
        const char* what;
        double stored;
        const char* shown;
        double after;
    };
    const Case cases[] = {{"a zero is proposed for", 0.0, "4,387,500", 4387500},
                          {"any other value is shown", 5e6, "5,000,000", 5e6}};
    FixtureSingleScreen* f = Single();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("EC", Null, Null, Variant(c.stored));
        WindowRegistry::instance().activate(f);
        Pump();
        Select(f, "EC");
        kv::screens::DefaultHelpButton(*f);
        Pump();
        ASSERT_NE(Help(), nullptr);
        EXPECT_EQ(Help()->textBox->text(), c.shown);
        CloseHelp();
        EXPECT_EQ(R("EC").toDouble(), c.after);
    }
    kv::screens::RegisterHelpProposal("EC", nullptr);
}

// The (1, 2) row holds 6 and the scalar row holds 11. The screen with dim2 "2" shows 6.0 and
// writes 7 only into (1, 2).
TEST_F(HelpTest, AScreenWithDim2IsServedAtItsOwnRow) {
    Put("E2DEPTH", 1, 2, Variant(6.0));
    Put("E2DEPTH", Null, Null, Variant(11.0));
    FixtureSingleScreen* f = Single("2");
    Select(f, "E2DEPTH");
    kv::screens::DefaultHelpButton(*f);
    Pump();
    ASSERT_NE(Help(), nullptr);
    EXPECT_EQ(Help()->textBox->text(), "6.0");
    Help()->textBox->setText("7");
    CloseHelp();
    EXPECT_EQ(R("E2DEPTH", 1, 2).toDouble(), 7);
    EXPECT_EQ(R("E2DEPTH").toDouble(), 11) << "the scalar row is not the field of this screen";
}

// The help's box checks nothing itself: what it holds at its close goes into the field, whose own
// entry checks, tells and stores it as typed there.
TEST_F(HelpTest, FocusingTheBoxEmptiesAZeroAndAnEditIsCheckedAndStoredWhenLeft) {
    // A stored zero is shown, then focus moves to command1 and back, so the box gains focus
    // afresh. On entry the box is emptied.
    Put("E2DEPTH", Null, Null, Variant(0.0));
    FixtureSingleScreen* f = Single();
    Select(f, "E2DEPTH");
    kv::screens::DefaultHelpButton(*f);
    Pump();
    HelpForm* h = Help();
    ASSERT_NE(h, nullptr);
    h->setFocusTo(h->command1);
    Pump();
    h->setFocusTo(h->textBox);
    Pump();
    EXPECT_EQ(h->textBox->text(), "");
    // A refused entry is told as the box is left, and the stored value stays.
    struct Case {
        const char* what;
        const char* typed;
        const char* message;  // nullptr: none
        double stored;
    };
    // The cases run in order and share the stored value. After 12.5 is stored, the refused "1,25"
    // leaves 12.5 in place.
    const Case cases[] = {
        {"out of range: the stored value stays", "25",
         "Warning: Input out of range. Enter value between 0 and 20", 0.0},
        {"a valid value is stored", "12.5", nullptr, 12.5},
        {"a decimal comma is no number, not 125: the stored value stays", "1,25",
         "Please enter valid numeric value.", 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().calls.clear();
        // The help is closed at the end of each case, so every case after the first reopens it
        // from the caller.
        if (!Help()) {
            WindowRegistry::instance().activate(f);
            Pump();
            Select(f, "E2DEPTH");
            kv::screens::DefaultHelpButton(*f);
            Pump();
        }
        h = Help();
        ASSERT_NE(h, nullptr);
        h->textBox->setFocus(Qt::MouseFocusReason);
        h->textBox->selectAll();
        QTest::keyClick(h->textBox, Qt::Key_Delete);
        QTest::keyClicks(h->textBox, c.typed);
        // Leaving the box for command1 is what triggers the field's check and any message.
        h->setFocusTo(h->command1);
        Pump();
        if (c.message) {
            ASSERT_EQ(dialogs().calls.size(), 1u);
            EXPECT_EQ(dialogs().calls[0].text, c.message);
        } else {
            EXPECT_TRUE(dialogs().calls.empty());
        }
        dialogs().calls.clear();
        CloseHelp();
        // Closing after a told refusal adds no second message.
        EXPECT_TRUE(dialogs().calls.empty());
        EXPECT_EQ(R("E2DEPTH").toDouble(), c.stored);
    }
}

// A value the field refuses is refused in the help with the same message: the help stays open
// and the field keeps its value.
TEST_F(HelpTest, AValueItCannotStoreIsToldAndHandedBackAsNoChange) {
    // The first half records what the field itself tells for "1e999" typed and tabbed out of. The
    // help must later tell exactly the same messages.
    Put("E2DEPTH", Null, Null, Variant(8.33));
    FixtureSingleScreen* f = Single();
    Select(f, "E2DEPTH");
    // Typed into the field and left.
    QLineEdit* box = f->box("E2DEPTH");
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, "1e999");
    QTest::keyClick(box, Qt::Key_Tab);
    Pump();
    const std::vector<std::string> typedMessages = dialogs().Messages();
    ASSERT_FALSE(typedMessages.empty()) << "the field refuses the value";

    // 8.33 is restored and the screen reopened, so the help half starts from the same state as the
    // typed half.
    Put("E2DEPTH", Null, Null, Variant(8.33));
    WindowRegistry::instance().closeAll();
    Pump();
    f = Single();
    Select(f, "E2DEPTH");
    // F1 in the field's box opens the help here, in place of the help button.
    QTest::keyClick(f->box("E2DEPTH"), Qt::Key_F1);
    Pump();
    HelpForm* h = Help();
    ASSERT_NE(h, nullptr);
    h->textBox->setFocus(Qt::MouseFocusReason);
    h->textBox->selectAll();
    QTest::keyClicks(h->textBox, "1e999");
    dialogs().calls.clear();
    ASSERT_NE(h->subWindow(), nullptr);
    // Closing through the sub window is refused with the field's messages, so the same help stays
    // open. The second close goes through, and 8.33 is kept both times.
    h->subWindow()->close();
    Pump();
    EXPECT_EQ(Help(), h);
    EXPECT_EQ(dialogs().Messages(), typedMessages);
    EXPECT_EQ(R("E2DEPTH").toDouble(), 8.33);
    h->subWindow()->close();
    Pump();
    EXPECT_EQ(Help(), nullptr);
    EXPECT_EQ(R("E2DEPTH").toDouble(), 8.33);
}

}  // namespace
