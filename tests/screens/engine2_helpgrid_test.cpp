// The grid-cell help window: opened for a cell, checked, written back into the cell's row.
#include <QMdiSubWindow>
#include <QTest>

#include "engine2_fixture.h"
#include "support/skipped_failures.h"

using kv::screens::HelpGrid;
using kv::screens::WindowRegistry;
using kv::vb::Null;
using kv::vb::Variant;
using kvtest::FixtureGridScreen;
using kvtest::kLayerColumns;

namespace {

class HelpGridTest : public kvtest::Engine2Test {
  protected:
    void SetUp() override {
        Engine2Test::SetUp();
        kv::screens::ResetHelpState();
        auto& reg = WindowRegistry::instance();
        // "ExF" is registered as a caller whose grid the help recalculates; "E2Grid" is not.
        for (const char* name : {"ExF", "E2Grid"}) {
            reg.registerWindow(name, [name] {
                auto* f = new FixtureGridScreen(name, kLayerColumns, 6, 0);
                f->setScreenName("E2Grid");
                f->routeHelp = true;
                return f;
            });
        }
    }
    FixtureGridScreen* Caller(const char* name = "ExF") {
        auto* f = static_cast<FixtureGridScreen*>(WindowRegistry::instance().show(name));
        Pump();
        return f;
    }
    // Help for (row, column) as the help button gives it.
    HelpGrid* HelpFor(FixtureGridScreen* f, long row, int column) {
        f->setFocusTo(f->grid);
        f->grid->setCurrentCell(row, column);
        Pump();
        kv::screens::DefaultHelpButton(*f);
        Pump();
        return dynamic_cast<HelpGrid*>(WindowRegistry::instance().find("HelpGrid"));
    }
    // Types over the box's text as a user does, then leaves the box.
    void Type(HelpGrid* h, const char* text) {
        h->setFocusTo(h->textBox);
        Pump();
        h->textBox->selectAll();
        QTest::keyClick(h->textBox, Qt::Key_Delete);
        QTest::keyClicks(h->textBox, text);
        h->setFocusTo(h->command1);
        Pump();
    }
    void Close(HelpGrid* h) {
        h->unloadForm();
        Pump();
    }
};

TEST_F(HelpGridTest, RoundTripWritesTheCellRecalculatesTheRowAndReturnsToTheColumn) {
    Put("EXISTLT", 3, Null, Variant(4.0));
    Put("EXISTDC", 3, Null, Variant(1.0));
    Put("ACSURFLC", 3, Null, Variant(0.4));
    FixtureGridScreen* f = Caller();
    HelpGrid* h = HelpFor(f, 3, 1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->textBox->text(), "4.0");
    EXPECT_EQ(h->helpHead->text(), "Help Screen for the Layer Thickness");
    EXPECT_EQ(h->helpText->text(), "Thickness help");
    EXPECT_EQ(h->units->text(), "in");
    EXPECT_EQ(S("FieldName").toString(), "EXISTLT");
    EXPECT_EQ(S("FormName").toString(), "ExF");
    EXPECT_EQ(R("Dim1").toDoubleOr(-7), 3);
    EXPECT_EQ(kv::screens::CurrentForm.data(), h);

    Type(h, "6");
    EXPECT_EQ(h->textBox->text(), "6") << "the help's box checks and formats nothing itself";
    Close(h);
    EXPECT_EQ(R("EXISTLT", 3).toDoubleOr(-7), 6);
    EXPECT_TRUE(R("EXISTLT").isNull()) << "the scalar row is not the cell";
    EXPECT_NEAR(R("EXISTEFSN", 3).toDoubleOr(-7), 2.4, 1e-9);
    EXPECT_EQ(f->grid->cellText(3, 1), "6.0") << "the cell shows the entry formatted";
    EXPECT_EQ(f->grid->cellText(3, 5), "2.40");
    EXPECT_TRUE(kv::store::ProjectChanged);
    // Back in the caller's grid, at the served row and column.
    EXPECT_EQ(f->grid->bookmark().toDoubleOr(-7), 3);
    EXPECT_EQ(f->grid->col(), 1);
}

TEST_F(HelpGridTest, AGridScreenItsSubsystemRegisteredIsRecalculated) {
    WindowRegistry::instance().registerWindow("E2Layers", [] {
        auto* f = new FixtureGridScreen("E2Layers", kLayerColumns, 6, 0);
        f->setScreenName("E2Grid");
        f->routeHelp = true;
        return f;
    });
    kv::screens::RegisterGridHelpCaller("E2Layers");
    Put("EXISTDC", 2, Null, Variant(1.0));
    Put("ACSURFLC", 2, Null, Variant(0.4));
    FixtureGridScreen* f = Caller("E2Layers");
    HelpGrid* h = HelpFor(f, 2, 1);
    ASSERT_NE(h, nullptr);
    Type(h, "5");
    Close(h);
    EXPECT_NEAR(R("EXISTEFSN", 2).toDoubleOr(-7), 2.0, 1e-9);
    EXPECT_EQ(f->grid->cellText(2, 5), "2.00");
}

TEST_F(HelpGridTest, EntriesAreCheckedAndAnUntouchedCellKeepsItsValue) {
    struct Case {
        const char* label;
        int column;
        Variant before;
        const char* typed;  // nullptr: opened and closed
        const char* message;
        Variant after;  // Null: the cell is empty
    };
    const Case cases[] = {
        {"opened and closed", 1, Variant(8.33), nullptr, "", Variant(8.33)},
        {"a stored zero opened and closed", 1, Variant(0.0), nullptr, "", Variant(0.0)},
        {"emptied by the user", 1, Variant(8.33), "", "", Null},
        {"not a number", 1, Variant(8.33), "abc", "Please enter valid numeric value.",
         Variant(8.33)},
        {"a decimal comma", 1, Variant(8.33), "8,5", "Please enter valid numeric value.",
         Variant(8.33)},
        {"above the range", 1, Variant(8.33), "25",
         "Warning: Input out of range. Enter value between 0 and 20", Variant(8.33)},
        {"a bound", 1, Variant(8.33), "20", "", Variant(20.0)},
        {"digit grouping read whole", 4, Variant(2000.0), "1,500", "", Variant(1500.0)},
        {"digit grouping above the range", 4, Variant(2000.0), "60,000",
         "Warning: Input out of range. Enter value between 1000 and 50000", Variant(2000.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name = kLayerColumns[c.column].toStdString();
        Put(name, 2, Null, c.before);
        FixtureGridScreen* f = Caller();
        dialogs().calls.clear();
        HelpGrid* h = HelpFor(f, 2, c.column);
        ASSERT_NE(h, nullptr);
        if (c.typed) Type(h, c.typed);
        // Leaving the box checks it as the cell's own entry would: a refused entry is told
        // then, and the box shows the cell's value again.
        if (*c.message) {
            ASSERT_EQ(dialogs().calls.size(), 1u);
            EXPECT_EQ(dialogs().calls[0].text, c.message);
        } else {
            EXPECT_TRUE(dialogs().calls.empty());
        }
        dialogs().calls.clear();
        Close(h);
        EXPECT_TRUE(dialogs().calls.empty());
        const Variant got = R(name, 2);
        EXPECT_EQ(got.isNull(), c.after.isNull());
        if (!c.after.isNull() && !got.isNull()) {
            EXPECT_EQ(got.toDouble(), c.after.toDouble());
        }
        WindowRegistry::instance().closeAll();
        Pump();
    }
}

TEST_F(HelpGridTest, LayerCoefficientExplainsItselfWithTheChartHelp) {
    FixtureGridScreen* f = Caller();
    struct Case {
        const char* field;
        const char* help;
        const char* label;
    };
    for (const Case& c : {Case{"ACsurfLC", "Chart help", "Coefficient from the chart"},
                          Case{"ACSURFLC", "Coefficient help", "Layer coefficient"}}) {
        f->setSolveForField(c.field);
        kv::screens::ShowGridScreenHelp(*f, 1, 3);
        Pump();
        auto* h = dynamic_cast<HelpGrid*>(WindowRegistry::instance().find("HelpGrid"));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->helpText->text(), c.help);
        EXPECT_EQ(h->label->text(), c.label);
        EXPECT_EQ(h->helpHead->text(), "Help Screen for the Layer Coefficient");
    }
}

TEST_F(HelpGridTest, TextColumnsTakeTextAndAxleTypesUseTheList) {
    Put("AxleType", 2, Null, Null, Variant("Tandem"));
    FixtureGridScreen* f = Caller();
    HelpGrid* h = HelpFor(f, 2, 6);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->axleMode());
    EXPECT_EQ(h->comboBox->currentText(), "Tandem");
    h->comboBox->setEditText("r");
    EXPECT_EQ(h->textBox->text(), "Tridem");
    dialogs().calls.clear();
    Close(h);
    // The chosen type goes into the cell as typed there: this grid's axle column takes numbers
    // only, so its own entry refuses the word and the cell keeps its type, as typing "Tridem"
    // into the cell does.
    const std::vector<std::string> handed = dialogs().Messages();
    const std::string afterHelp = S("AxleType", 2).toString();
    dialogs().calls.clear();
    f->grid->editCell(2, 6, "Tridem");
    EXPECT_EQ(handed, dialogs().Messages());
    EXPECT_EQ(afterHelp, S("AxleType", 2).toString());
    EXPECT_EQ(afterHelp, "Tandem");

    // The grid's exempt (material) column passes text through.
    h = HelpFor(f, 1, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->axleMode());
    dialogs().calls.clear();
    Type(h, "Granular Subbase");
    EXPECT_TRUE(dialogs().calls.empty());
    Close(h);
    EXPECT_EQ(S("EXISTMAT", 1).toString(), "Granular Subbase");
}

TEST_F(HelpGridTest, CellWithoutHelpAndCallerOutsideTheGridCallers) {
    FixtureGridScreen* f = Caller("E2Grid");
    f->setSolveForField("EXISTEFSN");
    dialogs().calls.clear();
    kv::screens::ShowGridScreenHelp(*f, 1, 5);
    ASSERT_EQ(dialogs().calls.size(), 1u);
    EXPECT_EQ(dialogs().calls[0].text, "No Help Available for Layer SN.");
    EXPECT_EQ(dialogs().calls[0].title, "Help");
    EXPECT_EQ(WindowRegistry::instance().find("HelpGrid"), nullptr);

    // The value goes into the cell of any caller through the cell's own entry, which
    // recalculates the row as typing there does.
    Put("EXISTDC", 1, Null, Variant(1.0));
    Put("ACSURFLC", 1, Null, Variant(0.4));
    HelpGrid* h = HelpFor(f, 1, 1);
    ASSERT_NE(h, nullptr);
    Type(h, "5");
    Close(h);
    EXPECT_EQ(R("EXISTLT", 1).toDouble(), 5);
    EXPECT_NEAR(R("EXISTEFSN", 1).toDoubleOr(-7), 2.0, 1e-9);
}

TEST_F(HelpGridTest, DedicatedCalculatorsAreFilledByControlName) {
    Put("ACSURFLC", 2, Null, Variant(0.44));
    FixtureGridScreen* f = Caller();
    f->setSolveForField("ACSURFLC");
    // A calculator window with the controls the fillers reach by name.
    kv::screens::HelpGrid calc;
    kv::screens::ShowFieldHelpGrid(*f, calc, 2, 3);
    EXPECT_EQ(calc.hidden("FormName"), "ExF");
    EXPECT_EQ(calc.hidden("Dim1"), "2");
    EXPECT_EQ(calc.hidden("Column"), "3");
    EXPECT_EQ(calc.helpText->text(), "Coefficient help");
    EXPECT_EQ(calc.helpHead->text(), "Help Screen for the Layer Coefficient");
    EXPECT_EQ(calc.textBox->text(), "0.44");

    Put("E2DEPTH", Null, Null, Variant(8.25));
    f->setSolveForField("E2DEPTH");
    kv::screens::HelpForm calc2;
    kv::screens::ShowFieldHelpCalculator(*f, calc2);
    EXPECT_EQ(calc2.hidden("FieldName"), "E2DEPTH");
    EXPECT_EQ(kv::screens::Form::tagOf(calc2.units), "uE2DEPTH");
    EXPECT_EQ(kv::screens::Form::tagOf(calc2.textBox), "E2DEPTH");
    EXPECT_EQ(calc2.units->text(), "in");
    EXPECT_EQ(calc2.textBox->text(), "8.3");
}

// Without its range an entry cannot be checked: the user is told, the box is emptied and the
// cell keeps its value.
TEST_F(HelpGridTest, AnEntryWhoseRangeCannotBeReadIsToldAndNotStored) {
    Put("EXISTLT", 3, Null, Variant(4.0));
    FixtureGridScreen* f = Caller();
    HelpGrid* h = HelpFor(f, 3, 1);
    ASSERT_NE(h, nullptr);
    kv::store::ProgramDatabase->Execute("ALTER TABLE Variable RENAME COLUMN High TO Top");
    kv::store::VariableTable = kv::store::ProgramDatabase->OpenTable("Variable");
    kv::store::VariableTable->SetIndex("Name");
    dialogs().calls.clear();
    h->textBox->setFocus(Qt::MouseFocusReason);
    h->textBox->selectAll();
    QTest::keyClicks(h->textBox, "6");
    QTest::keyClick(h->textBox, Qt::Key_Tab);
    Pump();
    EXPECT_TRUE(dialogs().calls.empty()) << "a range that cannot be read is the cell's to tell";
    Close(h);
    ASSERT_EQ(dialogs().calls.size(), 1u);
    EXPECT_EQ(dialogs().calls[0].text,
              "The value of EXISTLT could not be stored: Item not found in this collection: "
              "field 'High'.");
    EXPECT_EQ(R("EXISTLT", 3).toDoubleOr(-7), 4);
}

// A cell handed back to a screen whose rows cannot be read is told, and the cell and its row keep
// their values.
TEST_F(HelpGridTest, ARowThatCannotBeRecalculatedIsTold) {
    Put("EXISTLT", 3, Null, Variant(4.0));
    Put("EXISTDC", 3, Null, Variant(1.0));
    Put("ACSURFLC", 3, Null, Variant(0.4));
    Put("EXISTEFSN", 3, Null, Variant(1.6));
    FixtureGridScreen* f = Caller();
    HelpGrid* h = HelpFor(f, 3, 1);
    ASSERT_NE(h, nullptr);
    h->textBox->setFocus(Qt::MouseFocusReason);
    h->textBox->selectAll();
    QTest::keyClicks(h->textBox, "6");
    QTest::keyClick(h->textBox, Qt::Key_Tab);
    Pump();
    dialogs().calls.clear();
    // The caller, active again at once, cannot read its field rows either.
    const kv::test::ExpectSkippedFailure reload("screen: show the stored values");
    kv::store::ProgramDatabase->Execute("ALTER TABLE Field RENAME COLUMN Type TO Kind");
    ASSERT_NE(h->subWindow(), nullptr);
    h->subWindow()->close();
    kv::store::ProgramDatabase->Execute("ALTER TABLE Field RENAME COLUMN Kind TO Type");
    Pump();
    ASSERT_EQ(dialogs().calls.size(), 1u);
    EXPECT_EQ(dialogs().calls[0].text.rfind("The value of EXISTLT could not be stored: ", 0), 0u)
        << dialogs().calls[0].text;
    EXPECT_EQ(R("EXISTLT", 3).toDoubleOr(-7), 4);
    EXPECT_NEAR(R("EXISTEFSN", 3).toDoubleOr(-7), 1.6, 1e-9);
}

// A cell typed into a grid whose row cannot be recalculated is told: the row's results would be
// those of the old cell.
TEST_F(HelpGridTest, ARowTypedIntoThatCannotBeRecalculatedIsTold) {
    Put("EXISTLT", 3, Null, Variant(4.0));
    Put("EXISTDC", 3, Null, Variant(1.0));
    Put("ACSURFLC", 3, Null, Variant(0.4));
    Put("EXISTEFSN", 3, Null, Variant(1.6));
    FixtureGridScreen* f = Caller();
    f->setWindowTitle("Existing Layers");  // the message names the window by its caption
    dialogs().calls.clear();
    kv::store::ProgramDatabase->Execute("ALTER TABLE Field RENAME COLUMN Type TO Kind");
    f->grid->editCell(3, 1, "6");
    kv::store::ProgramDatabase->Execute("ALTER TABLE Field RENAME COLUMN Kind TO Type");
    Pump();
    ASSERT_EQ(dialogs().calls.size(), 1u);
    EXPECT_EQ(dialogs().calls[0].text.rfind(
                  "The results of Existing Layers could not be brought up to date: ", 0),
              0u)
        << dialogs().calls[0].text;
    EXPECT_EQ(R("EXISTLT", 3).toDoubleOr(-7), 6);
}

}  // namespace
