// The existing rigid, composite and flexible pavement screens and the condition survey
// calculator, driven field by field and cell by cell.
#include "evaluation/existing_pavement.h"

#include <QAbstractButton>
#include <QHeaderView>

#include "evaluation/evaluation_fixture.h"
#include "evaluation/evaluation_texts.h"
#include "screens/grid.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "shell/tab_form.h"

namespace {

using kv::screens::Grid;
using kv::screens::InputChangedWarning;
using kv::screens::WindowRegistry;
using kv::vb::Null;
using kv::vb::Variant;
using kvtest::EvaluationTest;

std::string Cell(const char* name, int row) {
    return kv::store::GetProjectValueText(name, Variant(row), Null);
}

// Selects the cell and edits it as a user does; true when it was written.
bool EditCell(Grid* grid, long row, int column, const QString& text) {
    grid->setCurrentCell(row, column);
    const bool written = grid->editCell(row, column, text);
    QApplication::processEvents();
    return written;
}

// --- existing rigid and composite pavement -----------------------------------------------------

TEST_F(EvaluationTest, ElasticModulusHelpProposesFromTheModulusOfRupture) {
    const struct {
        const char* screen;
        const char *mr, *ec;   // typed before the help press ("" leaves the box empty)
        const char* storedEc;  // shown by the store afterwards
        bool metric = false;
    } cases[] = {
        {"ExR", "650", "", "4,387,500"},
        {"ExC", "650", "", "4,387,500"},
        {"ExR", "", "", ""},  // no modulus of rupture: nothing is proposed
        {"ExC", "", "", ""},
        {"ExR", "650", "4,000,000", "4,000,000"},
        {"ExC", "4.5", "", "30,375", true},  // MPa
    };
    for (const auto& c : cases) {
        kv::store::MetricFlag = c.metric ? -1 : 0;
        setScalar("EXISTMR", "");
        setScalar("EXISTEC", "");
        auto* s = open(c.screen);
        ASSERT_NE(s, nullptr);
        enter(s, "EXISTMR", c.mr);
        enter(s, "EXISTEC", c.ec);
        clickInto(s, "EXISTEC");
        press(s, "SSHelp");
        EXPECT_EQ(shown("EXISTEC"), c.storedEc) << c.screen << " MR " << c.mr;
        EXPECT_NE(WindowRegistry::instance().find("HelpForm"), nullptr) << "field help opened";
        close("HelpForm");
        WindowRegistry::instance().activate(s);
        EXPECT_EQ(text(s, "EXISTEC"), c.storedEc) << "shown after the help closed";
        for (const auto& call : dialogs_.calls) ADD_FAILURE() << call.text;
        dialogs_.calls.clear();
        close(c.screen);
    }
}

TEST_F(EvaluationTest, KValueHelpIsHandedTheExistingK) {
    const struct {
        const char* screen;
        const char* dim2After;
    } cases[] = {{"ExR", ""}, {"ExC", nullptr}};
    for (const auto& c : cases) {
        auto* hk = open("H_K");
        ASSERT_NE(hk, nullptr);
        hk->hiddenText("Dim2")->setText("1");
        auto* s = open(c.screen);
        clickInto(s, "EXISTK");
        press(s, "SSHelp");
        EXPECT_EQ(WindowRegistry::instance().find("HelpForm"), nullptr) << c.screen;
        EXPECT_EQ(hk->hiddenText("FieldName")->text(), "EXISTK");
        EXPECT_EQ(hk->hiddenText("FormName")->text(), c.screen);
        if (c.dim2After) {
            EXPECT_EQ(hk->hiddenText("Dim2")->text(), c.dim2After) << c.screen;
        }
        EXPECT_EQ(storedText("FieldName"), "EXISTK");
        EXPECT_EQ(storedText("FormName"), c.screen);
        close("H_K");
        close(c.screen);
    }
}

TEST_F(EvaluationTest, ClosingAnExistingPavementScreenUpdatesTheOverlayLaunchers) {
    kv::shell::RegisterProjectWindow();
    auto* tab = open<kv::shell::TabForm>("TabForm");
    ASSERT_NE(tab, nullptr);
    auto* s = open("ExR");
    for (const auto& [name, value] :
         std::vector<std::pair<const char*, QString>>{{"EXISTDEPTH", "9"},
                                                      {"EXISTMR", "650"},
                                                      {"EXISTEC", "4,000,000"},
                                                      {"EXISTJ", "3.2"},
                                                      {"EXISTK", "200"}})
        enter(s, name, value);
    close("ExR");
    EXPECT_TRUE(tab->button("oOvBP")->isEnabled());
    EXPECT_TRUE(tab->button("oOvUP")->isEnabled());
    EXPECT_FALSE(tab->button("oOvAA")->isEnabled()) << "needs the subgrade modulus";
    s = open("ExR");
    enter(s, "EXISTK", "");
    close("ExR");
    EXPECT_FALSE(tab->button("oOvBP")->isEnabled());
}

// --- existing flexible pavement ----------------------------------------------------------------

TEST_F(EvaluationTest, FlexibleLayersGetTheirStructuralNumbersAndTheirSum) {
    auto* s = open<kv::evaluation::ExistingFlexibleScreen>("ExF");
    ASSERT_NE(s, nullptr);
    Grid* g = s->grid();
    EXPECT_EQ(g->cellText(1, 0), "Flexible Surface");
    EXPECT_EQ(g->cellText(1, 2), "1.00");
    for (int row = 2; row <= 6; ++row) EXPECT_EQ(g->cellText(row, 0), "") << row;

    EXPECT_TRUE(EditCell(g, 1, 1, "4"));
    EXPECT_TRUE(EditCell(g, 1, 3, "0.44"));
    EXPECT_TRUE(EditCell(g, 2, 1, "6"));
    EXPECT_EQ(g->cellText(2, 2), "1.00") << "m = 1 for a layer without one";
    EXPECT_TRUE(EditCell(g, 2, 3, "0.14"));
    EXPECT_EQ(g->cellText(1, 4), "1.76");
    EXPECT_EQ(g->cellText(2, 4), "0.84");
    EXPECT_EQ(text(s, "EXISTEFSNSUM"), "2.60");

    dialogs_.answers.push_back(kv::sys::Answer::No);
    EXPECT_FALSE(g->deleteRow(1));
    EXPECT_EQ(text(s, "EXISTEFSNSUM"), "2.60");
    dialogs_.answers.push_back(kv::sys::Answer::Yes);
    EXPECT_TRUE(g->deleteRow(1));
    QApplication::processEvents();
    EXPECT_EQ(g->cellText(1, 1), "6.00");
    EXPECT_EQ(text(s, "EXISTEFSNSUM"), "0.84");
    ASSERT_EQ(dialogs_.calls.size(), 2u);
    EXPECT_EQ(dialogs_.calls[0].text, "Do you want to delete this row?");
}

// Opening the screen presets only a new, empty first layer ("Flexible Surface", m 1); a first
// layer with anything entered keeps it, also one that a delete moved up without a material:
// 8 in x 0.80 x 0.12 = 0.77.
TEST_F(EvaluationTest, OpeningPresetsOnlyAnEmptyFirstLayer) {
    const struct {
        const char* what;
        bool deleteFirst;                     // row 1 entered, then deleted with Yes
        std::vector<const char*> firstLayer;  // shown after reopening: material, D, m, a, SN
    } cases[] = {
        {"new project", false, {"Flexible Surface", "", "1.00", "", ""}},
        {"row 2 moved up by a delete", true, {"", "8.00", "0.80", "0.12", "0.77"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int row = 1; row <= 6; ++row) {
            for (const char* v : {"EXISTLT", "EXISTDC", "ACSURFLC", "EXISTEFSN", "EXISTMAT"})
                kv::store::SetProjectValue(v, Variant(row), Null, Null);
        }
        auto* s = open<kv::evaluation::ExistingFlexibleScreen>("ExF");
        ASSERT_NE(s, nullptr);
        Grid* g = s->grid();
        if (c.deleteFirst) {
            EXPECT_TRUE(EditCell(g, 1, 1, "6"));
            EXPECT_TRUE(EditCell(g, 1, 3, "0.14"));
            EXPECT_TRUE(EditCell(g, 2, 1, "8"));
            EXPECT_TRUE(EditCell(g, 2, 2, "0.80"));
            EXPECT_TRUE(EditCell(g, 2, 3, "0.12"));
            ASSERT_EQ(g->cellText(2, 0), "");
            // The first row selected by a click on its heading, then the Delete key, Yes.
            QHeaderView* rows = g->verticalHeader();
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                              QPoint(rows->width() / 2,
                                     rows->sectionViewportPosition(0) + rows->sectionSize(0) / 2));
            QApplication::processEvents();
            dialogs_.answers.push_back(kv::sys::Answer::Yes);
            QTest::keyClick(g, Qt::Key_Delete);
            QApplication::processEvents();
            ASSERT_EQ(g->cellText(1, 1), "8.00");
        }
        press(s, "cmdClose");
        ASSERT_EQ(WindowRegistry::instance().find("ExF"), nullptr);
        s = open<kv::evaluation::ExistingFlexibleScreen>("ExF");
        ASSERT_NE(s, nullptr);
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(s->grid()->cellText(1, column), c.firstLayer[column]) << column;
        EXPECT_EQ(Cell("EXISTMAT", 1), c.firstLayer[0]);
        EXPECT_EQ(Cell("EXISTDC", 1), c.firstLayer[2]);
        close("ExF");
    }
}

// A total that cannot be computed again after a layer is deleted (two layers whose structural
// numbers add up beyond any number) is told with the screen's caption and not shown: the total
// shown before counted the deleted layer.
TEST_F(EvaluationTest, FlexibleTotalThatCannotBeComputedAfterADeleteIsToldAndNotShown) {
    for (int row = 1; row <= 3; ++row) {
        const double big = row < 3 ? 1e154 : 2;
        kv::store::SetProjectValue("EXISTMAT", Variant(row), Null, Variant("Flexible Surface"));
        kv::store::SetProjectRValueAt("EXISTLT", Variant(row), Null, big);
        kv::store::SetProjectRValueAt("EXISTDC", Variant(row), Null, 1);
        kv::store::SetProjectRValueAt("ACSURFLC", Variant(row), Null, big);
        kv::store::SetProjectRValueAt("EXISTEFSN", Variant(row), Null, big * big);
    }
    auto* s = open<kv::evaluation::ExistingFlexibleScreen>("ExF");
    ASSERT_NE(s, nullptr);
    Grid* g = s->grid();
    ASSERT_EQ(g->cellText(3, 4), "4.00");
    // The third row selected by a click on its heading, then the Delete key.
    QHeaderView* rows = g->verticalHeader();
    QTest::mouseClick(
        rows->viewport(), Qt::LeftButton, {},
        QPoint(rows->width() / 2, rows->sectionViewportPosition(2) + rows->sectionSize(2) / 2));
    QApplication::processEvents();
    dialogs_.calls.clear();
    dialogs_.answers.push_back(kv::sys::Answer::Yes);
    QTest::keyClick(g, Qt::Key_Delete);
    QApplication::processEvents();
    const std::vector<std::string> told = dialogs_.Messages();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "Do you want to delete this row?");
    EXPECT_EQ(told[1], std::string("The results of ") + kv::evaluation::kExFCaption +
                           " could not be brought up to date: Overflow.");
    EXPECT_EQ(g->cellText(3, 1), "") << "the layer is deleted";
    EXPECT_EQ(text(s, "EXISTEFSNSUM"), "");
}

TEST_F(EvaluationTest, FlexibleGridRefusesALetterButNotAMaterial) {
    auto* s = open<kv::evaluation::ExistingFlexibleScreen>("ExF");
    Grid* g = s->grid();
    EXPECT_TRUE(EditCell(g, 2, 1, "5"));
    EXPECT_FALSE(EditCell(g, 2, 1, "x"));
    ASSERT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(dialogs_.calls[0].text, "Please enter valid numeric value.");
    EXPECT_EQ(g->cellText(2, 1), "5.00");
    EXPECT_TRUE(EditCell(g, 2, 0, "Granular Subbase"));
    EXPECT_EQ(Cell("EXISTMAT", 2), "Granular Subbase");
    EXPECT_EQ(Cell("ACSURFLC", 2), "") << "ExF presets no coefficient";
}

TEST_F(EvaluationTest, FlexibleHelpOpensTheSoilModulusCalculatorSeededFromTheBox) {
    const struct {
        const char* rm;
        const char* v;
    } cases[] = {{"", "0"}, {"7,500", "7,500"}};
    for (const auto& c : cases) {
        auto* s = open("ExF");
        enter(s, "EXISTRM", c.rm);
        clickInto(s, "EXISTRM");
        press(s, "SSHelp");
        kv::screens::Form* srm = WindowRegistry::instance().find("H_SRM");
        ASSERT_NE(srm, nullptr);
        EXPECT_EQ(srm->hiddenText("FieldName")->text(), "EXISTRM");
        EXPECT_EQ(kv::screens::HelpTargetVariable.toString(), "EXISTRM");
        EXPECT_EQ(storedText("FieldName"), "EXISTRM");
        EXPECT_EQ(kv::store::GetProjectRValue("V"), c.v == std::string("0") ? 0 : 7500) << c.rm;
        close("H_SRM");
        close("ExF");
    }
}

// The help of a grid's selected cell opens on its input columns and, read-only, on its computed
// column (the layers' structural numbers), as on every grid.
TEST_F(EvaluationTest, GridHelpServesTheInputAndComputedColumns) {
    const struct {
        const char* screen;
        int column;
        bool cellHelp;  // the help of the selected cell opens
    } cases[] = {{"ExF", 1, true},
                 {"ExF", 3, true},
                 {"ExF", 4, true},
                 {"SNCHELP", 2, true},
                 {"SNCHELP", 4, true}};
    for (const auto& c : cases) {
        auto* s = open(c.screen);
        auto* g = qobject_cast<Grid*>(s->controlByName("Grid"));
        s->setFocusTo(g);
        QApplication::processEvents();
        g->setCurrentCell(1, c.column);
        QApplication::processEvents();
        press(s, "SSHelp");
        EXPECT_EQ(WindowRegistry::instance().find("HelpGrid") != nullptr, c.cellHelp)
            << c.screen << " column " << c.column;
        close("HelpGrid");
        close("HelpForm");
        close(c.screen);
    }
}

// The help of the material column names where the list of materials is kept: the list on the
// project window's Lists tab, not a menu the program does not have.
TEST_F(EvaluationTest, MaterialHelpNamesTheListsTab) {
    auto* s = open<kv::evaluation::ExistingFlexibleScreen>("ExF");
    ASSERT_NE(s, nullptr);
    s->setFocusTo(s->grid());
    QApplication::processEvents();
    s->grid()->setCurrentCell(1, 0);
    QApplication::processEvents();
    press(s, "SSHelp");
    auto* help = dynamic_cast<kv::screens::HelpGrid*>(WindowRegistry::instance().find("HelpGrid"));
    ASSERT_NE(help, nullptr);
    const QString text = help->helpText->text();
    EXPECT_TRUE(text.contains("\"Existing Layer Materials\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("Lists tab")) << text.toStdString();
    EXPECT_FALSE(text.contains("menu", Qt::CaseInsensitive)) << text.toStdString();
    close("HelpGrid");
    close("ExF");
}

// --- condition survey ----------------------------------------------------------------------

class ConditionSurveyTest : public EvaluationTest {
  protected:
    // The AC on AC overlay screen opens the calculator for CONDEFFSN.
    kv::evaluation::ConditionSurveyHelp* openFromOverlay(bool callerWarning = false) {
        open("OvAA");
        InputChangedWarning = callerWarning;
        kv::screens::InputChangedWarning2 = false;
        setScalar("FieldName", "CONDEFFSN");
        auto* h = open<kv::evaluation::ConditionSurveyHelp>("SNCHELP");
        // As the overlay screen names itself and the field served.
        if (h) {
            h->hiddenText("FormName")->setText("OvAA");
            h->hiddenText("FieldName")->setText("CONDEFFSN");
        }
        return h;
    }
};

TEST_F(ConditionSurveyTest, MaterialPresetsTheCoefficientAndOkHandsTheTotalBack) {
    auto* h = openFromOverlay();
    ASSERT_NE(h, nullptr);
    Grid* g = h->grid();
    EXPECT_TRUE(EditCell(g, 1, 1, "4"));
    EXPECT_TRUE(EditCell(g, 1, 2, "1"));
    EXPECT_TRUE(EditCell(g, 1, 3, "0.44"));
    EXPECT_TRUE(EditCell(g, 2, 1, "6"));
    EXPECT_TRUE(EditCell(g, 2, 2, "1"));
    EXPECT_TRUE(EditCell(g, 2, 0, "Graded Stone Base"));
    EXPECT_EQ(g->cellText(2, 3), "0.14");
    EXPECT_EQ(g->cellText(2, 4), "0.84");
    EXPECT_EQ(text(h, "SNEFFTOT"), "2.60");
    EXPECT_TRUE(EditCell(g, 3, 0, "Flexible Surface"));
    EXPECT_EQ(Cell("ACSURFLC", 3), "0.00");
    press(h, kv::evaluation::kConditionSurveyOkControl);
    EXPECT_EQ(WindowRegistry::instance().find("SNCHELP"), nullptr);
    EXPECT_NEAR(kv::store::GetProjectRValue("CONDEFFSN"), 2.6, 1e-9);
    // Through the field's own entry: nothing carried beside it, the caller shows the total.
    EXPECT_EQ(fieldChanged(), 0);
    EXPECT_EQ(text(WindowRegistry::instance().find("OvAA"), "CONDEFFSN"), "2.60");
    // The same layers on the existing flexible pavement screen.
    auto* exf = open<kv::evaluation::ExistingFlexibleScreen>("ExF");
    EXPECT_EQ(exf->grid()->cellText(2, 0), "Graded Stone Base");
    EXPECT_EQ(exf->grid()->cellText(2, 4), "0.84");
}

// Layers entered on the existing flexible pavement screen: the calculator opens showing the
// total of all the listed layers, 4 x 1 x 0.44 + 6 x 1 x 0.14 = 2.60, not the field's older
// value, and OK hands that total back; a layer changed in it gives a new total, 4 x 1 x 0.44 +
// 6 x 1 x 0.15 = 2.66, which OK hands back.
TEST_F(ConditionSurveyTest, TotalOfTheListedLayersIsShownAsItOpens) {
    auto* exf = open<kv::evaluation::ExistingFlexibleScreen>("ExF");
    ASSERT_NE(exf, nullptr);
    Grid* layers = exf->grid();
    EXPECT_TRUE(EditCell(layers, 1, 1, "4"));
    EXPECT_TRUE(EditCell(layers, 1, 2, "1"));
    EXPECT_TRUE(EditCell(layers, 1, 3, "0.44"));
    EXPECT_TRUE(EditCell(layers, 2, 1, "6"));
    EXPECT_TRUE(EditCell(layers, 2, 2, "1"));
    EXPECT_TRUE(EditCell(layers, 2, 3, "0.14"));
    close("ExF");

    setScalar("CONDEFFSN", "1.5");
    auto* h = openFromOverlay();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(text(h, "SNEFFTOT"), "2.60");
    press(h, kv::evaluation::kConditionSurveyOkControl);
    EXPECT_NEAR(kv::store::GetProjectRValue("CONDEFFSN"), 2.6, 1e-9);

    h = openFromOverlay();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(EditCell(h->grid(), 2, 3, "0.15"));
    EXPECT_EQ(text(h, "SNEFFTOT"), "2.66");
    press(h, kv::evaluation::kConditionSurveyOkControl);
    EXPECT_NEAR(kv::store::GetProjectRValue("CONDEFFSN"), 2.66, 1e-9);
}

// A layer added in the calculator while the existing flexible pavement screen stays open: back
// on that screen, the total counts the rows it shows. 1.60 + 0.84 + 0.80 = 3.24.
TEST_F(ConditionSurveyTest, ALayerAddedInTheCalculatorReachesTheExistingPavementTotal) {
    auto* exf = open<kv::evaluation::ExistingFlexibleScreen>("ExF");
    ASSERT_NE(exf, nullptr);
    const char* layers[][3] = {{"4", "1", "0.40"}, {"6", "1", "0.14"}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) enterCell(exf->grid(), r + 1, c + 1, layers[r][c]);
    }
    ASSERT_EQ(text(exf, "EXISTEFSNSUM"), "2.44");

    auto* h = openFromOverlay();
    ASSERT_NE(h, nullptr);
    for (const auto& [column, typed] : {std::pair{1, "8"}, {2, "1"}, {3, "0.10"}})
        enterCell(h->grid(), 3, column, typed);
    EXPECT_EQ(text(h, "SNEFFTOT"), "3.24");
    press(h, kv::evaluation::kConditionSurveyOkControl);
    ASSERT_EQ(WindowRegistry::instance().find("SNCHELP"), nullptr);

    clickInto(exf->grid());
    ASSERT_EQ(WindowRegistry::instance().activeForm(), exf);
    EXPECT_EQ(exf->grid()->cellText(3, 4), "0.80");
    EXPECT_EQ(text(exf, "EXISTEFSNSUM"), "3.24");
}

// The total shown in metric units (MSN) is handed back as the structural number computed.
TEST_F(ConditionSurveyTest, MetricTotalIsHandedBackInEnglishUnits) {
    kv::store::MetricFlag = -1;
    auto* h = openFromOverlay();
    ASSERT_NE(h, nullptr);
    Grid* g = h->grid();
    EXPECT_TRUE(EditCell(g, 1, 1, "101.6"));  // mm
    EXPECT_TRUE(EditCell(g, 1, 2, "1"));
    EXPECT_TRUE(EditCell(g, 1, 3, "0.44"));
    EXPECT_EQ(text(h, "SNEFFTOT"), "44.70");
    press(h, kv::evaluation::kConditionSurveyOkControl);
    // 101.6 mm is 4 in: 4 x 1 x 0.44, every digit, not the 44.70 shown read back.
    EXPECT_NEAR(kv::store::GetProjectRValue("CONDEFFSN"), 4 * 1 * 0.44, 1e-12);
    kv::store::MetricFlag = 0;
}

TEST_F(ConditionSurveyTest, TypingDoesNotStartAnEditOfTheMaterial) {
    auto* h = openFromOverlay();
    Grid* g = h->grid();
    WindowRegistry::instance().activate(h);
    h->setFocusTo(g);
    QApplication::processEvents();
    g->setCurrentCell(1, 1);
    QApplication::processEvents();
    QTest::keyClick(g, Qt::Key_5);
    QApplication::processEvents();
    EXPECT_TRUE(g->isEditing()) << "a number starts an edit of the thickness";
    // Tab ends the edit; Esc would close the help as its close box does.
    key(Qt::Key_Tab);
    h->setFocusTo(g);
    g->setCurrentCell(1, 0);
    QApplication::processEvents();
    QTest::keyClick(g, Qt::Key_G);
    QApplication::processEvents();
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(Cell("EXISTMAT", 1), "");
}

// An empty grid or an unchanged total hands nothing back and keeps a pending warning.
TEST_F(ConditionSurveyTest, NothingChangedHandsNothingBack) {
    const struct {
        const char* what;
        bool layers;
        bool pending;
        Variant condBefore;
    } cases[] = {
        {"empty grid", false, false, Null},
        {"empty grid, pending warning", false, true, Null},
        {"same total, pending warning", true, true, Variant(1.76)},
        {"same total", true, false, Variant(1.76)},
    };
    for (const auto& c : cases) {
        for (int row = 1; row <= 6; ++row)
            for (const char* v : {"EXISTLT", "EXISTDC", "ACSURFLC", "EXISTEFSN", "EXISTMAT"})
                kv::store::SetProjectValue(v, Variant(row), Null, Null);
        if (c.layers) {
            kv::store::SetProjectValue("EXISTLT", Variant(1), Null, Variant(4));
            kv::store::SetProjectValue("EXISTDC", Variant(1), Null, Variant(1));
            kv::store::SetProjectValue("ACSURFLC", Variant(1), Null, Variant(0.44));
            kv::store::SetProjectRValueAt("EXISTEFSN", Variant(1), Null, 1.76);
        }
        kv::store::SetProjectValue("CONDEFFSN", Null, Null, Null);
        if (!c.condBefore.isNull()) kv::store::SetProjectRValue("CONDEFFSN", 1.76);
        auto* h = openFromOverlay(c.pending);
        ASSERT_NE(h, nullptr);
        press(h, kv::evaluation::kConditionSurveyOkControl);
        EXPECT_EQ(storedNumber("CONDEFFSN").isNull(), c.condBefore.isNull()) << c.what;
        EXPECT_EQ(InputChangedWarning, c.pending) << c.what;
        EXPECT_EQ(fieldChanged(), c.pending ? -1 : 0) << c.what;
    }
}

// Layer results that cannot be brought up to date as the window comes to the front are told with
// its caption; the condition survey calculator then shows no total and hands none back, so that
// the caller keeps the structural number it was solved with.
TEST_F(ConditionSurveyTest, LayersThatCannotBeComputedAreToldAndNoTotalIsHandedBack) {
    kv::store::SetProjectValue("EXISTLT", Variant(1), Null, Variant(4));
    kv::store::SetProjectValue("EXISTDC", Variant(1), Null, Variant(1));
    kv::store::SetProjectValue("ACSURFLC", Variant(1), Null, Variant(0.44));
    kv::store::SetProjectRValueAt("EXISTEFSN", Variant(1), Null, 1.76);
    kv::store::SetProjectRValue("CONDEFFSN", 2.2);
    kvtest::LostProgramColumn lost("Field", "Equation");
    const struct {
        const char* window;
        const char* caption;
    } cases[] = {{"ExF", kv::evaluation::kExFCaption}, {"SNCHELP", kv::evaluation::kSncCaption}};
    for (const auto& c : cases) {
        dialogs_.calls.clear();
        auto* s = c.window == std::string("SNCHELP") ? openFromOverlay() : open(c.window);
        ASSERT_NE(s, nullptr) << c.window;
        ASSERT_EQ(dialogs_.Messages().size(), 1u) << c.window;
        EXPECT_EQ(dialogs_.Messages()[0].rfind(std::string("The results of ") + c.caption +
                                                   " could not be brought up to date: ",
                                               0),
                  0u)
            << dialogs_.Messages()[0];
    }
    auto* h = qobject_cast<kv::evaluation::ConditionSurveyHelp*>(
        WindowRegistry::instance().find("SNCHELP"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(text(h, "SNEFFTOT"), "2.20") << "no total: the field's own value";
    press(h, kv::evaluation::kConditionSurveyOkControl);
    EXPECT_EQ(WindowRegistry::instance().find("SNCHELP"), nullptr);
    EXPECT_DOUBLE_EQ(kv::store::GetProjectRValue("CONDEFFSN"), 2.2);
    EXPECT_EQ(fieldChanged(), 0);
    EXPECT_FALSE(InputChangedWarning);
}

}  // namespace
