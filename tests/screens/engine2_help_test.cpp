// The field help window and the help hand-over.
#include <QMdiSubWindow>
#include <QTest>

#include "engine2_fixture.h"
#include "screens/solve_for.h"

using kv::screens::HelpForm;
using kv::screens::WindowRegistry;
using kv::vb::Null;
using kv::vb::Variant;
using kvtest::FixtureSingleScreen;

namespace {

class HelpTest : public kvtest::Engine2Test {
  protected:
    void SetUp() override {
        Engine2Test::SetUp();
        kv::screens::ResetHelpState();
        auto& reg = WindowRegistry::instance();
        reg.registerWindow("E2Single", [] { return new FixtureSingleScreen("E2Single"); });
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
    FixtureSingleScreen* Single(const char* dim2 = nullptr) {
        auto& reg = WindowRegistry::instance();
        auto* f = static_cast<FixtureSingleScreen*>(reg.load("E2Single"));
        if (dim2) f->addDim2()->setText(dim2);
        reg.show("E2Single");
        Pump();
        return f;
    }
    void Select(kv::screens::Form* f, const char* field) {
        f->setFocusTo(f->controlByName(field));
        Pump();
    }
    HelpForm* Help() {
        return dynamic_cast<HelpForm*>(WindowRegistry::instance().find("HelpForm"));
    }
    void CloseHelp() {
        ASSERT_NE(Help(), nullptr);
        Help()->unloadForm();
        Pump();
    }
};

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
    Select(f, "E2NOHELP");
    dialogs().calls.clear();
    kv::screens::DefaultHelpButton(*f);
    ASSERT_EQ(dialogs().calls.size(), 1u);
    EXPECT_EQ(dialogs().calls[0].text, "No Help Available for Field without help.");
    EXPECT_EQ(dialogs().calls[0].title, "Help");
    EXPECT_EQ(Help(), nullptr);
}

struct HandOverCase {
    const char* label;
    bool pendingWarning;
    const char* typed;  // nullptr: the value is left as it is
    int fieldChanged;
    double stored;
};

TEST_F(HelpTest, HandOverReportsAChangeOrAPendingWarning) {
    const HandOverCase cases[] = {
        {"unchanged, nothing pending", false, nullptr, 0, 8.33},
        {"changed", false, "9.5", -1, 9.5},
        {"unchanged with a pending warning", true, nullptr, -1, 8.33},
        {"changed with a pending warning", true, "9.5", -1, 9.5},
        {"emptied: nothing is stored", false, "", -1, 8.33},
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
        if (c.typed) Help()->textBox->setText(c.typed);
        CloseHelp();
        EXPECT_EQ(kv::store::GetProjectRValue("FieldChanged"), c.fieldChanged);
        EXPECT_EQ(kv::screens::InputChangedWarning, c.fieldChanged == -1);
        EXPECT_EQ(kv::screens::InputChangedWarning2, c.fieldChanged == -1);
        // Never a rounded round trip of an unchanged value.
        EXPECT_EQ(R("E2DEPTH").toDouble(), c.stored);
        // The caller shows the warning at its next activation when the hand-over reported one.
        WindowRegistry::instance().activate(f);
        Pump();
        EXPECT_EQ(f->solve->text().startsWith("WARNING!"), c.fieldChanged == -1);
        EXPECT_EQ(f->box("E2DEPTH")->text(), QString::number(c.stored, 'f', 1));
        WindowRegistry::instance().closeAll();
        Pump();
        kv::screens::ResetEngineState();
    }
}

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
        kv::screens::DefaultHelpButton(*des);
        Pump();
        ASSERT_NE(Help(), nullptr);
        EXPECT_EQ(Help()->textBox->text(), "90.0");
        Help()->textBox->setText("95");
        CloseHelp();
        EXPECT_EQ(kv::screens::InputChangedWarning, c.first);
        EXPECT_EQ(kv::screens::InputChangedWarning2, c.second);
        EXPECT_EQ(R(c.field).toDouble(), 95);
        WindowRegistry::instance().closeAll();
        Pump();
        kv::screens::ResetEngineState();
    }
}

// A warning on the second display alone is not handed to the help window: an unchanged help
// reports no change, so the first display of the caller does not turn to the warning.
TEST_F(HelpTest, SecondDisplayWarningIsNotCarriedIntoTheHelp) {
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
    EXPECT_EQ(kv::store::GetProjectRValue("FieldChanged"), -1);

    // Opened and closed without a change: no change reported.
    kv::screens::ResetEngineState();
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

TEST_F(HelpTest, FocusingTheBoxEmptiesAZeroAndAnEditIsCheckedAndStoredWhenLeft) {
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
    h->textBox->setText("25");
    h->setFocusTo(h->command1);
    Pump();
    ASSERT_EQ(dialogs().calls.size(), 1u);
    EXPECT_EQ(dialogs().calls[0].text, "Warning: Input out of range. Enter value between 0 and 20");
    EXPECT_NE(R("E2DEPTH").toDoubleOr(0), 25) << "the refused entry is not stored";
    h->textBox->setText("12.5");
    h->setFocusTo(h->command1);
    Pump();
    EXPECT_EQ(R("E2DEPTH").toDouble(), 12.5);

    // A decimal comma is no number: refused, not read as 125.
    dialogs().calls.clear();
    h->setFocusTo(h->textBox);
    Pump();
    h->textBox->setText("1,25");
    h->setFocusTo(h->command1);
    Pump();
    ASSERT_EQ(dialogs().calls.size(), 1u);
    EXPECT_EQ(dialogs().calls[0].text, "Please enter valid numeric value.");
    EXPECT_NE(R("E2DEPTH").toDoubleOr(0), 125);
}

// A value the help cannot store is told when its window is closed and handed back as no change:
// the field keeps its value and the caller is not warned of a change that was not made.
TEST_F(HelpTest, AValueItCannotStoreIsToldAndHandedBackAsNoChange) {
    Put("E2DEPTH", Null, Null, Variant(8.33));
    FixtureSingleScreen* f = Single();
    Select(f, "E2DEPTH");
    QTest::keyClick(f->box("E2DEPTH"), Qt::Key_F1);
    Pump();
    HelpForm* h = Help();
    ASSERT_NE(h, nullptr);
    h->textBox->setFocus(Qt::MouseFocusReason);
    h->textBox->selectAll();
    QTest::keyClicks(h->textBox, "1e999");
    dialogs().calls.clear();
    ASSERT_NE(h->subWindow(), nullptr);
    h->subWindow()->close();
    Pump();
    EXPECT_EQ(Help(), nullptr);
    ASSERT_EQ(dialogs().calls.size(), 1u);
    EXPECT_EQ(dialogs().calls[0].text.rfind("The value of E2DEPTH could not be stored: ", 0), 0u)
        << dialogs().calls[0].text;
    EXPECT_EQ(R("E2DEPTH").toDouble(), 8.33);
    EXPECT_EQ(kv::store::GetProjectRValue("FieldChanged"), 0);
    EXPECT_FALSE(kv::screens::InputChangedWarning);
}

}  // namespace
