// A help hands back what it shows, to the field that opened it: the target is fixed when the
// help opens, another help opened meanwhile never changes it, an empty value stays empty, and a
// help that hands nothing back says why. The helps are opened from their fields with F1 and
// closed by their OK buttons or their close boxes, under the program's main window.
#include <QLabel>
#include <QPushButton>

#include "evaluation/evaluation_texts.h"
#include "help_fixture.h"
#include "screens/grid.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
using kvtest::HelpHandBackTest;

// The condition survey help, opened for CONDEFFSN, a layer entered and left open, keeps its
// target while another help is opened and closed: closing it hands the total to CONDEFFSN, and
// the field the other help served keeps its value.
TEST_F(HelpHandBackTest, TheConditionSurveyHelpKeepsItsTargetWhileAnotherHelpComesAndGoes) {
    const struct {
        const char* what;
        bool onCell;  // the other help serves a cell of the survey's grid, else the reliability
    } cases[] = {
        {"field help of the overlay's reliability", false},
        {"grid help of a layer thickness", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeTwoLayers();
        store("ACACREL", "90");
        store("CONDEFFSN", "");
        kv::screens::Form* overlay = open("OvAA");
        ASSERT_NO_FATAL_FAILURE(helpOn(overlay, "CONDEFFSN"));
        kv::screens::Form* survey = waitFor("SNCHELP");
        ASSERT_NE(survey, nullptr) << "SNCHELP";
        // The survey shows the total of its rows as it opens, and again once a layer is entered.
        ASSERT_TRUE(
            waitUntil([&] { return boxOf(survey, "SNEFFTOT")->text() == QString("2.44"); }));
        kv::screens::Grid* layers = gridOf(survey);
        ASSERT_NE(layers, nullptr);
        ASSERT_NO_FATAL_FAILURE(enterCell(layers, 1, columnOf(layers, "EXISTLT"), "4"));
        ASSERT_TRUE(
            waitUntil([&] { return boxOf(survey, "SNEFFTOT")->text() == QString("2.44"); }));

        if (c.onCell) {
            ASSERT_NO_FATAL_FAILURE(clickCell(survey, "EXISTLT", 1));
            ASSERT_NO_FATAL_FAILURE(click(survey, "SSHelp"));
            kv::screens::Form* help = waitFor("HelpGrid");
            ASSERT_NE(help, nullptr) << "HelpGrid";
            ASSERT_NO_FATAL_FAILURE(click(help, "Command1"));
            ASSERT_TRUE(waitUntil([&] { return !isOpen("HelpGrid"); }));
        } else {
            kv::screens::WindowRegistry::instance().activate(overlay);
            ASSERT_NO_FATAL_FAILURE(helpOn(overlay, "ACACREL"));
            kv::screens::Form* help = waitFor("HelpForm");
            ASSERT_NE(help, nullptr) << "HelpForm";
            ASSERT_NO_FATAL_FAILURE(click(help, "Command1"));
            ASSERT_TRUE(waitUntil([&] { return !isOpen("HelpForm"); }));
            ASSERT_NO_FATAL_FAILURE(chooseWindow(survey->windowTitle()));
        }
        dialogs_.calls.clear();
        ASSERT_NO_FATAL_FAILURE(closeByBox(survey));

        EXPECT_NEAR(storedNumber("CONDEFFSN").toDoubleOr(-1), 2.44, 1e-9);
        EXPECT_NEAR(storedNumber("ACACREL").toDoubleOr(-1), 90, 1e-9);
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
        dialogs_.answers = {kv::sys::Answer::Yes, kv::sys::Answer::Yes};
        kv::screens::WindowRegistry::instance().close("OvAA");
        dialogs_.answers.clear();
    }
}

// How a help is closed: the OK button, the close box on its frame or Esc.
using kvtest::Closing;

class ConditionSurveyRowsTest : public HelpHandBackTest {
  protected:
    void closeBy(kv::screens::Form* help, Closing closing) {
        const QString name = help->windowName();
        auto* ok = qobject_cast<QPushButton*>(
            help->controlByName(kv::evaluation::kConditionSurveyOkControl));
        ASSERT_NE(ok, nullptr);
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, closing, ok));
        ASSERT_TRUE(waitUntil(
            [&] { return kv::screens::WindowRegistry::instance().find(name) == nullptr; }));
    }
    // Layer 3, 5 in with m 1.0 and a 0.12, typed into the existing flexible pavement screen,
    // which is closed again.
    void addThirdLayer() {
        kv::screens::Form* existing = open("ExF");
        ASSERT_NE(existing, nullptr);
        kv::screens::Grid* layers = gridOf(existing);
        ASSERT_NE(layers, nullptr);
        const std::pair<const char*, const char*> cells[] = {
            {"EXISTLT", "5"}, {"EXISTDC", "1.0"}, {"ACSURFLC", "0.12"}};
        for (const auto& [column, text] : cells)
            ASSERT_NO_FATAL_FAILURE(enterCell(layers, 3, columnOf(layers, column), text));
        ASSERT_NO_FATAL_FAILURE(closeByBox(existing));
    }
    // The condition survey help opened from the AC overlay of AC pavement's estimate.
    kv::screens::Form* openSurvey(kv::screens::Form* overlay) {
        helpOn(overlay, "CONDEFFSN");
        kv::screens::Form* survey = waitFor("SNCHELP");
        if (survey) runQueued(survey);
        return survey;
    }
};

// The estimate handed back from two layers (2.44), then a third layer added on the existing
// flexible pavement screen: the help opened again shows the total of its three rows, 2.44 + 5 x
// 1.0 x 0.12 = 3.04, and OK hands that total back; closed by its close box or Esc, with no layer
// changed in it, it hands nothing back.
TEST_F(ConditionSurveyRowsTest, ReopenedAfterTheLayersChangedItShowsAndHandsBackTheirTotal) {
    const struct {
        Closing closing;
        const char* how;
        const char* handedBack;
    } closings[] = {{Closing::Ok, "OK", "3.04"},
                    {Closing::CloseBox, "close box", "2.44"},
                    {Closing::Esc, "Esc", "2.44"}};
    for (const auto& c : closings) {
        const char* handedBack = c.handedBack;
        SCOPED_TRACE(std::string("closed by ") + c.how);
        storeTwoLayers();
        for (const char* column : {"EXISTMAT", "EXISTLT", "EXISTDC", "ACSURFLC", "EXISTEFSN"})
            kv::store::SetProjectValue(column, Variant(3), Null, Null);
        store("CONDEFFSN", "2.44");
        ASSERT_NO_FATAL_FAILURE(addThirdLayer());
        kv::screens::Form* overlay = open("OvAA");
        ASSERT_NE(overlay, nullptr);
        ASSERT_EQ(boxOf(overlay, "CONDEFFSN")->text(), "2.44");
        kv::screens::Form* survey = openSurvey(overlay);
        ASSERT_NE(survey, nullptr) << "SNCHELP";
        EXPECT_TRUE(waitUntil([&] { return boxOf(survey, "SNEFFTOT")->text() == "3.04"; }))
            << boxOf(survey, "SNEFFTOT")->text().toStdString();
        dialogs_.calls.clear();

        ASSERT_NO_FATAL_FAILURE(closeBy(survey, c.closing));

        EXPECT_NEAR(storedNumber("CONDEFFSN").toDoubleOr(-1), QString(handedBack).toDouble(), 1e-9);
        EXPECT_TRUE(waitUntil([&] { return boxOf(overlay, "CONDEFFSN")->text() == handedBack; }))
            << boxOf(overlay, "CONDEFFSN")->text().toStdString();
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
        ASSERT_NO_FATAL_FAILURE(closeAll());
    }
}

// A solved AC overlay of AC pavement whose deflection estimate is typed afterwards (the
// thickness follows, the status stays solved): the condition survey help, whose rows give the
// estimate it serves, opened and closed untouched changes nothing, its status included.
TEST_F(ConditionSurveyRowsTest, OpenedAndClosedUntouchedAfterATypedEstimateItChangesNothing) {
    const std::pair<Closing, const char*> closings[] = {
        {Closing::Ok, "OK"}, {Closing::CloseBox, "close box"}, {Closing::Esc, "Esc"}};
    for (const auto& [closing, how] : closings) {
        SCOPED_TRACE(std::string("closed by ") + how);
        storeTwoLayers();
        // The published flexible design: SN 5 carries 2,838,600 ESAL at 95 %, S0 0.45, MR 5,000
        // psi, Po 4.2, Pt 2.5.
        const std::pair<const char*, const char*> inputs[] = {
            {"EXISTRM", "5000"},  {"FLEXE18", "2838600"}, {"ACACREL", "95"},
            {"ACACDEV", "0.45"},  {"ACACPO", "4.2"},      {"ACACPT", "2.5"},
            {"ACACOLLC", "0.44"}, {"NDTEFFSN", "3.6"},    {"CONDEFFSN", "2.44"}};
        for (const auto& [name, text] : inputs) store(name, text);
        kv::screens::Form* overlay = open("OvAA");
        ASSERT_NE(overlay, nullptr);
        ASSERT_NO_FATAL_FAILURE(clickOn(boxOf(overlay, "ACACFUTSN")));
        ASSERT_NO_FATAL_FAILURE(click(overlay, "Command1"));
        auto* status = qobject_cast<QLabel*>(overlay->controlByName("SolveFor"));
        ASSERT_NE(status, nullptr);
        ASSERT_TRUE(waitUntil([&] {
            return !status->text().isEmpty() && !status->text().startsWith("WARNING");
        })) << status->text().toStdString();
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(overlay, "NDTEFFSN"), "2.2"));
        keyAtWindow(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(runQueued(overlay));
        ASSERT_FALSE(status->text().startsWith("WARNING")) << "typing the estimate keeps it";
        const QString solved = status->text();
        const QString thickness = boxOf(overlay, "ACACTHICK")->text();
        kv::screens::Form* survey = openSurvey(overlay);
        ASSERT_NE(survey, nullptr) << "SNCHELP";
        EXPECT_EQ(boxOf(survey, "SNEFFTOT")->text(), "2.44");
        dialogs_.calls.clear();

        ASSERT_NO_FATAL_FAILURE(closeBy(survey, closing));

        ASSERT_NO_FATAL_FAILURE(runQueued(overlay));
        EXPECT_EQ(status->text(), solved);
        EXPECT_EQ(boxOf(overlay, "ACACTHICK")->text(), thickness);
        EXPECT_NEAR(storedNumber("CONDEFFSN").toDoubleOr(-1), 2.44, 1e-9);
        EXPECT_NEAR(storedNumber("NDTEFFSN").toDoubleOr(-1), 2.2, 1e-9);
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
        ASSERT_NO_FATAL_FAILURE(closeAll());
    }
}

// An estimate typed on the AC overlay of AC pavement (2.37) over layers whose total is 2.44: the
// condition survey help closed by its close box or Esc with nothing done in it changes nothing,
// the estimate, the overlay thickness and the status included; OK hands the total back; a layer
// entered in the help and Esc hand back the new total (2.44 + 5 x 1.0 x 0.12 = 3.04).
TEST_F(ConditionSurveyRowsTest, ClosedUntouchedByEscItKeepsAnEstimateTypedOnTheOverlay) {
    const struct {
        const char* what;
        Closing closing;
        bool layerEntered;
        double estimate;  // CONDEFFSN afterwards
    } cases[] = {
        {"Esc, untouched", Closing::Esc, false, 2.37},
        {"close box, untouched", Closing::CloseBox, false, 2.37},
        {"OK, untouched", Closing::Ok, false, 2.44},
        {"Esc after a layer entered", Closing::Esc, true, 3.04},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeTwoLayers();
        for (const char* column : {"EXISTMAT", "EXISTLT", "EXISTDC", "ACSURFLC", "EXISTEFSN"})
            kv::store::SetProjectValue(column, Variant(3), Null, Null);
        const std::pair<const char*, const char*> inputs[] = {
            {"EXISTRM", "5000"},  {"FLEXE18", "2838600"}, {"ACACREL", "95"},
            {"ACACDEV", "0.45"},  {"ACACPO", "4.2"},      {"ACACPT", "2.5"},
            {"ACACOLLC", "0.44"}, {"NDTEFFSN", ""},       {"CONDEFFSN", "3"}};
        for (const auto& [name, text] : inputs) store(name, text);
        kv::screens::Form* overlay = open("OvAA");
        ASSERT_NE(overlay, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(overlay, "CONDEFFSN"), "2.37"));
        keyAtWindow(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(runQueued(overlay));
        ASSERT_NEAR(storedNumber("CONDEFFSN").toDoubleOr(-1), 2.37, 1e-9);
        auto* status = qobject_cast<QLabel*>(overlay->controlByName("SolveFor"));
        ASSERT_NE(status, nullptr);
        const QString statusBefore = status->text();
        const QString thickness = boxOf(overlay, "ACACTHICK")->text();
        kv::screens::Form* survey = openSurvey(overlay);
        ASSERT_NE(survey, nullptr) << "SNCHELP";
        EXPECT_TRUE(waitUntil([&] { return boxOf(survey, "SNEFFTOT")->text() == "2.44"; }));
        if (c.layerEntered) {
            kv::screens::Grid* layers = gridOf(survey);
            ASSERT_NE(layers, nullptr);
            const std::pair<const char*, const char*> cells[] = {
                {"EXISTLT", "5"}, {"EXISTDC", "1.0"}, {"ACSURFLC", "0.12"}};
            for (const auto& [column, text] : cells)
                ASSERT_NO_FATAL_FAILURE(enterCell(layers, 3, columnOf(layers, column), text));
        }
        dialogs_.calls.clear();

        ASSERT_NO_FATAL_FAILURE(closeBy(survey, c.closing));

        ASSERT_NO_FATAL_FAILURE(runQueued(overlay));
        EXPECT_NEAR(storedNumber("CONDEFFSN").toDoubleOr(-1), c.estimate, 1e-9);
        if (c.estimate == 2.37) {
            EXPECT_EQ(status->text(), statusBefore);
            EXPECT_EQ(boxOf(overlay, "ACACTHICK")->text(), thickness);
            EXPECT_EQ(boxOf(overlay, "CONDEFFSN")->text(), "2.37");
        }
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
        ASSERT_NO_FATAL_FAILURE(closeAll());
    }
}

// Help pressed in the condition survey's grid before a cell of it is chosen, on its first
// opening and when it is opened again after a cell's help: the help asks for a field first and
// opens nothing.
TEST_F(ConditionSurveyRowsTest, HelpBeforeACellIsChosenAsksForAFieldFirst) {
    storeTwoLayers();
    store("CONDEFFSN", "2.44");
    kv::screens::Form* overlay = open("OvAA");
    ASSERT_NE(overlay, nullptr);
    for (const char* when : {"first opening", "opened again"}) {
        SCOPED_TRACE(when);
        kv::screens::Form* survey = openSurvey(overlay);
        ASSERT_NE(survey, nullptr) << "SNCHELP";
        dialogs_.calls.clear();

        ASSERT_NO_FATAL_FAILURE(click(survey, "SSHelp"));

        ASSERT_TRUE(waitUntil([&] { return !dialogs_.Messages().empty(); }));
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kv::screens::kMsgSelectFieldFirst});
        EXPECT_FALSE(isOpen("HelpGrid"));
        EXPECT_FALSE(isOpen("HelpForm"));
        // A cell chosen, its help opened and closed, then the survey closed by OK.
        ASSERT_NO_FATAL_FAILURE(clickCell(survey, "EXISTLT", 1));
        ASSERT_NO_FATAL_FAILURE(click(survey, "SSHelp"));
        kv::screens::Form* help = waitFor("HelpGrid");
        ASSERT_NE(help, nullptr) << "HelpGrid";
        ASSERT_NO_FATAL_FAILURE(click(help, "Command1"));
        ASSERT_TRUE(waitUntil([&] { return !isOpen("HelpGrid"); }));
        ASSERT_NO_FATAL_FAILURE(closeBy(survey, Closing::Ok));
    }
}

// The joint and crack help hands back the factor it shows, whatever was typed in it: the factor
// of counts entered from another overlay screen, and 1.00 once the counts are erased. The field
// keeps the factor computed, every digit (bonded 1 - 0.00232 x total, unbonded 1 - 0.00106 x
// total).
TEST_F(HelpHandBackTest, TheJointAndCrackHelpHandsBackTheFactorItShows) {
    // Counts 10, 5 and 2 typed from the bonded overlay; that screen stays open, so they stay.
    kv::screens::Form* bonded = open("OvBP");
    ASSERT_NO_FATAL_FAILURE(helpOn(bonded, "BOLFJC"));
    kv::screens::Form* fjc = waitFor("FjcHelp");
    ASSERT_NE(fjc, nullptr) << "FjcHelp";
    ASSERT_NO_FATAL_FAILURE(
        enterAll(fjc, {{"APDETJTS", "10"}, {"APDETCRKS", "5"}, {"APDETEXP", "2"}}));
    ASSERT_TRUE(waitUntil([&] { return boxOf(fjc, "APBOLFJC")->text() == QString("0.96"); }));
    ASSERT_NO_FATAL_FAILURE(click(fjc, "CmdClose"));
    ASSERT_TRUE(waitUntil([&] { return !isOpen("FjcHelp"); }));
    EXPECT_DOUBLE_EQ(storedNumber("BOLFJC").toDoubleOr(-1), 1 - 0.00232 * 17);

    // The unbonded overlay leaves the punchouts out: the joints entered again give 17 per mile,
    // 0.98, handed back.
    kv::screens::Form* unbonded = open("OvUP");
    ASSERT_NO_FATAL_FAILURE(helpOn(unbonded, "UBOLFJCU"));
    fjc = waitFor("FjcHelp");
    ASSERT_NE(fjc, nullptr) << "FjcHelp";
    ASSERT_NO_FATAL_FAILURE(enterAll(fjc, {{"APDETJTS", "10"}}));
    ASSERT_TRUE(waitUntil([&] { return boxOf(fjc, "APBOLFJC")->text() == QString("0.98"); }));
    EXPECT_EQ(boxOf(fjc, "APDETTOT")->text(), "17");
    ASSERT_NO_FATAL_FAILURE(click(fjc, "CmdClose"));
    ASSERT_TRUE(waitUntil([&] { return !isOpen("FjcHelp"); }));
    EXPECT_DOUBLE_EQ(storedNumber("UBOLFJCU").toDoubleOr(-1), 1 - 0.00106 * 17);

    // The AC overlay of PCC: joints 20 give 0.95; erased again, the help shows and hands 1.00.
    kv::screens::Form* acOnPcc = open("OvAP");
    for (const char* joints : {"20", ""}) {
        SCOPED_TRACE(std::string("joints '") + joints + "'");
        ASSERT_NO_FATAL_FAILURE(helpOn(acOnPcc, "ACPCFJC"));
        fjc = waitFor("FjcHelp");
        ASSERT_NE(fjc, nullptr) << "FjcHelp";
        ASSERT_NO_FATAL_FAILURE(
            enterAll(fjc, {{"APDETJTS", joints}, {"APDETCRKS", ""}, {"APDETEXP", ""}}));
        const QString shown = boxOf(fjc, "APBOLFJC")->text();
        EXPECT_EQ(shown, *joints ? "0.95" : "1.00");
        ASSERT_NO_FATAL_FAILURE(click(fjc, "CmdClose"));
        ASSERT_TRUE(waitUntil([&] { return !isOpen("FjcHelp"); }));
        EXPECT_DOUBLE_EQ(storedNumber("ACPCFJC").toDoubleOr(-1), *joints ? 1 - 0.00232 * 20 : 1);
    }
}

// The SNeff from deflection, handed back once, is the same number when the help is opened and
// closed untouched in either unit system: the help shows the field's value and hands nothing
// back, so that nothing is stored in its rounded form.
TEST_F(HelpHandBackTest, TheDeflectionSNeffClosedUntouchedInMetricUnitsChangesNothing) {
    store("NDTEFFD", "12");
    store("NDTEFFEP2", "100000");
    kv::store::SetProjectRValue("NDTEFFSN", 2.50646);
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "English");
        if (metric) ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", "MenuUnitsMetric"));
        kv::screens::Form* overlay = open("OvAA");
        ASSERT_NO_FATAL_FAILURE(helpOn(overlay, "NDTEFFSN"));
        kv::screens::Form* help = waitFor("SNHelp");
        ASSERT_NE(help, nullptr) << "SNHelp";
        ASSERT_TRUE(waitUntil([&] {
            return boxOf(help, "NDTEFFSN")->text() == QString(metric ? "63.66" : "2.51");
        })) << boxOf(help, "NDTEFFSN")->text().toStdString();
        ASSERT_NO_FATAL_FAILURE(click(help, "CmdClose"));
        ASSERT_TRUE(waitUntil([&] { return !isOpen("SNHelp"); }));
        EXPECT_EQ(storedNumber("NDTEFFSN").toDoubleOr(-1), 2.50646) << "the same number";
        dialogs_.answers = {kv::sys::Answer::Yes, kv::sys::Answer::Yes};
        kv::screens::WindowRegistry::instance().close("OvAA");
        dialogs_.answers.clear();
    }
    ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", "MenuUnitsEnglish"));
}

// The AC overlay layer coefficient chart over an empty coefficient shows it empty, and OK leaves
// it empty: no coefficient of 0, no thickness, no message.
TEST_F(HelpHandBackTest, TheLayerCoefficientChartLeavesAnEmptyCoefficientEmpty) {
    store("ACACOLLC", "");
    kv::screens::Form* overlay = open("OvAA");
    ASSERT_NO_FATAL_FAILURE(helpOn(overlay, "ACACOLLC"));
    kv::screens::Form* chart = waitFor("H_ACACOLLC");
    ASSERT_NE(chart, nullptr) << "H_ACACOLLC";
    EXPECT_EQ(boxOf(chart, "TextBox")->text(), "");
    dialogs_.calls.clear();
    ASSERT_NO_FATAL_FAILURE(click(chart, kv::evaluation::kCoefChartOkControl));
    ASSERT_TRUE(waitUntil([&] { return !isOpen("H_ACACOLLC"); }));
    EXPECT_TRUE(storedNumber("ACACOLLC").isNull());
    EXPECT_TRUE(storedNumber("ACACTHICK").isNull());
    EXPECT_EQ(boxOf(overlay, "ACACOLLC")->text(), "");
    for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
}

// The k-value help, opened from K, shows K's own value and closed untouched hands nothing back;
// a subgrade modulus entered in it hands back the k it then shows, and when its inputs give no k
// it hands nothing back and says so.
TEST_F(HelpHandBackTest, TheKValueHelpHandsBackTheKItShowsOrSaysWhyNot) {
    const struct {
        const char* what;
        const char* entered;  // the subgrade modulus entered in the help; nullptr: untouched
        const char* shownK;
        const char* k;  // K afterwards, as shown
        bool told;
    } cases[] = {
        {"untouched", nullptr, "72.0", "72.0", false},
        {"a k from the modulus entered", "3000", "154.6", "154.6", false},
        {"no k without a subgrade modulus", "", "", "72.0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store("K", "72");
        store("MRSG", "3000");
        kv::screens::Form* rigid = open("DeR");
        ASSERT_NO_FATAL_FAILURE(helpOn(rigid, "K"));
        kv::screens::Form* help = waitFor("H_K");
        ASSERT_NE(help, nullptr) << "H_K";
        ASSERT_TRUE(waitUntil([&] { return boxOf(help, "K")->text() == QString("72.0"); }));
        if (c.entered) ASSERT_NO_FATAL_FAILURE(enterAll(help, {{"MRSG", c.entered}}));
        ASSERT_TRUE(waitUntil([&] { return boxOf(help, "K")->text() == QString(c.shownK); }))
            << boxOf(help, "K")->text().toStdString();
        dialogs_.calls.clear();
        ASSERT_NO_FATAL_FAILURE(click(help, "cmdClose"));
        ASSERT_TRUE(waitUntil([&] { return !isOpen("H_K"); }));
        EXPECT_EQ(shownValue("K"), c.k);
        ASSERT_EQ(dialogs_.Messages().size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(dialogs_.Messages()[0],
                      "No k-value is computed from these inputs, so K keeps 72.0.");
        }
        dialogs_.answers = {kv::sys::Answer::Yes, kv::sys::Answer::Yes};
        kv::screens::WindowRegistry::instance().close("DeR");
        dialogs_.answers.clear();
    }
}

// A calculator several screens open, used from one of them (an input typed and left) and then
// opened from another while it is still open: it shows the second caller's value, and OK with
// nothing typed for that caller changes nothing there, its status included.
TEST_F(HelpHandBackTest, ACalculatorOpenedFromAnotherCallerShowsThatCallersValue) {
    const struct {
        const char* what;
        const char* window;
        const char* first;
        const char* firstField;
        const char* second;
        const char* secondField;
        std::vector<std::pair<const char*, const char*>> stored;
        const char* input;  // typed and left for the first caller
        const char* typed;
        const char* result;  // the box showing what the calculator hands back
    } cases[] = {
        {"k-value, unbonded overlay then whitetopping",
         "H_K",
         "OvUP",
         "EXISTK",
         "OvWT",
         "EXISTK",
         {{"EXISTK", "1139.45"}, {"MRSG", "3000"}, {"SGD", ""}, {"LS", "0"}},
         "MRSG",
         "6000",
         "K"},
        {"k-value, rigid design then existing rigid pavement",
         "H_K",
         "DeR",
         "K",
         "ExR",
         "EXISTK",
         {{"K", "72"}, {"EXISTK", "250"}, {"MRSG", "3000"}, {"SGD", ""}, {"LS", "0"}},
         "MRSG",
         "6000",
         "K"},
        {"joint and crack factor, AC on PCC then bonded overlay",
         "FjcHelp",
         "OvAP",
         "ACPCFJC",
         "OvBP",
         "BOLFJC",
         {{"ACPCFJC", "0.9"},
          {"BOLFJC", "0.97"},
          {"APDETJTS", ""},
          {"APDETCRKS", ""},
          {"APDETPNCH", ""},
          {"APDETEXP", ""}},
         "APDETJTS",
         "20",
         "APBOLFJC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, text] : c.stored) store(name, text);
        kv::screens::Form* first = open(c.first);
        ASSERT_NE(first, nullptr);
        ASSERT_NO_FATAL_FAILURE(helpOn(first, c.firstField));
        kv::screens::Form* calculator = waitFor(c.window);
        ASSERT_NE(calculator, nullptr) << c.window;
        ASSERT_NO_FATAL_FAILURE(runQueued(calculator));
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(calculator, c.input), c.typed));
        keyAtWindow(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(runQueued(calculator));
        kv::screens::Form* second = open(c.second);
        ASSERT_NE(second, nullptr);
        const std::string value = kv::store::GetProjectValueText(c.secondField, Null, Null);
        const std::string stored = storedNumber(c.secondField).toString();
        auto* statusLabel = qobject_cast<QLabel*>(second->controlByName("SolveFor"));
        const QString status = statusLabel ? statusLabel->text() : QString();

        ASSERT_NO_FATAL_FAILURE(helpOn(second, c.secondField));
        ASSERT_TRUE(waitUntil(
            [&] { return kv::screens::WindowRegistry::instance().activeForm() == calculator; }));
        ASSERT_NO_FATAL_FAILURE(runQueued(calculator));
        EXPECT_EQ(boxOf(calculator, c.result)->text().toStdString(), value)
            << "the second caller's value";
        dialogs_.calls.clear();
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(calculator, Closing::Ok));
        ASSERT_TRUE(waitUntil([&] { return !isOpen(c.window); }));
        ASSERT_NO_FATAL_FAILURE(runQueued(second));

        EXPECT_EQ(storedNumber(c.secondField).toString(), stored) << "closed untouched";
        if (statusLabel) EXPECT_EQ(statusLabel->text(), status);
        for (const std::string& m : dialogs_.Messages()) ADD_FAILURE() << "message: " << m;
        ASSERT_NO_FATAL_FAILURE(closeAll());
    }
}

// Help on a grid cell: an input cell opens its own help, also when it was already the current
// cell as its window came back (the grid then is the field in use), and so does a cell of a
// column the screen computes (its value read-only); a column that only separates has none:
// "Please select field first." alone, no empty help window and never an internal name.
TEST_F(HelpHandBackTest, HelpOnAGridCellOpensItsHelpOrAsksForAField) {
    const struct {
        const char* what;
        const char* screen;
        const char* column;
        bool clickedBefore;  // the cell clicked, the project window brought to the front, then
                             // the same cell clicked again
        const char* help;    // the window that opens; nullptr: the message alone
    } cases[] = {
        {"existing flexible material, current as the window opened", "ExF", "EXISTMAT", false,
         "HelpGrid"},
        {"existing flexible material, already current", "ExF", "EXISTMAT", true, "HelpGrid"},
        {"existing flexible structural number", "ExF", "EXISTEFSN", false, "HelpGrid"},
        {"rigid deflection basin area", "ReDfR", "AREA", false, "HelpGrid"},
        {"flexible deflection separator", "ReDfF", "Msg", false, nullptr},
        {"flexible deflection subgrade modulus", "ReDfF", "NDTRM", false, "HelpGrid"},
        {"flexible deflection subgrade modulus, already current", "ReDfF", "NDTRM", true,
         "HelpGrid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::screens::Form* form = open(c.screen);
        ASSERT_NE(form, nullptr);
        if (c.clickedBefore) {
            ASSERT_NO_FATAL_FAILURE(clickCell(form, c.column, 1));
            kv::screens::WindowRegistry::instance().activate(open(kv::shell::kTabFormName));
            ASSERT_TRUE(waitUntil(
                [&] { return kv::screens::WindowRegistry::instance().activeForm() != form; }));
        }
        dialogs_.calls.clear();
        ASSERT_NO_FATAL_FAILURE(helpOnCell(form, c.column, 1));
        if (c.help) {
            ASSERT_TRUE(waitUntil([&] { return isOpen(c.help); }));
            EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{});
            kv::screens::Form* help = kv::screens::WindowRegistry::instance().find(c.help);
            ASSERT_NE(help, nullptr);
            EXPECT_EQ(help->hiddenText("FieldName")->text(), c.column);
            kv::screens::WindowRegistry::instance().close(c.help);
        } else {
            ASSERT_TRUE(waitUntil([&] { return dialogs_.Messages().size() == size_t{1}; }));
            EXPECT_EQ(dialogs_.Messages()[0], kv::screens::kMsgSelectFieldFirst);
            EXPECT_FALSE(isOpen("HelpForm"));
            EXPECT_FALSE(isOpen("HelpGrid"));
        }
        kv::screens::WindowRegistry::instance().close(c.screen);
    }
}

}  // namespace
