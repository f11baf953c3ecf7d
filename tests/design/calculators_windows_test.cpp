// The design help calculators as windows: their arithmetic on screen, what they hand back to
// their caller and the warning state they leave it in.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "design/calculator_texts.h"
#include "design/calculators_fixture.h"
#include "design/soil_modulus.h"
#include "screens/grid.h"
#include "screens/help_state.h"
#include "screens/unit_switch.h"
#include "support/waits.h"

namespace {

using namespace kv::design;
using kv::screens::InputChangedWarning;
using kv::screens::InputChangedWarning2;
using kv::vb::Null;
using kv::vb::Variant;
using kvtest::CalculatorTest;
using kvtest::StandInCaller;

QLineEdit* Box(kv::screens::Form* f, const char* name) {
    return qobject_cast<QLineEdit*>(f->controlByName(name));
}

// --- soil resilient modulus ------------------------------------------------------------------

TEST_F(CalculatorTest, SoilModulusShowsAndStoresItsCorrelations) {
    auto* srm = open<SoilModulusHelp>("H_SRM");
    ASSERT_NE(srm, nullptr);
    const struct {
        const char *cbr, *r, *ocbr, *orval, *v;
    } cases[] = {
        {"10", "0", "9,388.7", "0.0", "9,388.7"},
        {"0", "20", "0.0", "4,305.4", "4,305.4"},
        {"10", "20", "9,388.7", "4,305.4", "4,305.4"},
        {"5", "50", "5,842.0", "12,065.9", "5,842.0"},
        {"0.5", "0", "1,208.1", "0.0", "0.0"},
        {"", "", "0.0", "0.0", "0.0"},
    };
    for (const auto& c : cases) {
        enter(srm, "CBR", c.cbr);
        enter(srm, "RVAL", c.r);
        EXPECT_EQ(Box(srm, "OCBR")->text(), c.ocbr) << c.cbr << "/" << c.r;
        EXPECT_EQ(Box(srm, "ORVAL")->text(), c.orval) << c.cbr << "/" << c.r;
        EXPECT_EQ(Box(srm, "V")->text(), c.v) << c.cbr << "/" << c.r;
        EXPECT_EQ(shown("V"), c.v) << "stored";
    }
    EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(CalculatorTest, SoilModulusInMetricUnits) {
    kv::store::MetricFlag = -1;
    auto* srm = open<SoilModulusHelp>("H_SRM");
    enter(srm, "CBR", "10");
    EXPECT_EQ(Box(srm, "OCBR")->text(), "64.733");
    // the shown text goes to the store, back in psi, with the digits of the English figure
    EXPECT_NEAR(kv::store::GetProjectRValue("OCBR"), 9388.7, 0.05);
}

// In metric units the captions stay whole too: the wider unit captions the window takes when it
// shows its values leave room for "Subgrade Resilient Modulus:".
TEST_F(CalculatorTest, SoilModulusCaptionsStayWholeInMetricUnits) {
    kv::store::MetricFlag = -1;
    auto* srm = open<SoilModulusHelp>("H_SRM");
    ASSERT_NE(srm, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return srm->isVisible(); }, kvtest::kEventTimeoutMs));
    QApplication::processEvents();
    bool seen = false;
    for (QLabel* l : srm->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty()) continue;
        SCOPED_TRACE(l->text().toStdString());
        seen = seen || l->text() == "Subgrade Resilient Modulus:";
        EXPECT_GE(l->width(), l->sizeHint().width());
    }
    EXPECT_TRUE(seen);
}

// The caption of the modulus from the R-value names the unit its box shows, and every caption
// stays whole, whether the calculator opens in metric units or the units change while it is
// open.
TEST_F(CalculatorTest, SoilModulusCaptionsNameTheirUnitsAndStayWhole) {
    const struct {
        const char* what;
        bool openMetric;
        const char* switchTo;  // Units menu while open: "M", "E" or none
        const char* caption;
    } cases[] = {
        {"English", false, nullptr, "Resilient Modulus, psi:"},
        {"metric", true, nullptr, "Resilient Modulus, MPa:"},
        {"English, then Units > Metric", false, "M", "Resilient Modulus, MPa:"},
        {"metric, then Units > English", true, "E", "Resilient Modulus, psi:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::store::MetricFlag = c.openMetric ? -1 : 0;
        auto* srm = open<SoilModulusHelp>("H_SRM");
        ASSERT_NE(srm, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return srm->isVisible(); }, kvtest::kEventTimeoutMs));
        QApplication::processEvents();
        if (c.switchTo) kv::screens::ApplyUnitsToCurrentForm(c.switchTo);
        QApplication::processEvents();
        bool seen = false;
        for (QLabel* l : srm->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->wordWrap() || l->text().isEmpty()) continue;
            SCOPED_TRACE(l->text().toStdString());
            // In metric units no caption speaks of psi.
            if (std::string(c.caption).find("MPa") != std::string::npos)
                EXPECT_FALSE(l->text().contains("psi"));
            seen = seen || l->text() == c.caption;
            EXPECT_GE(l->width(), l->sizeHint().width());
        }
        EXPECT_TRUE(seen);
        close("H_SRM");
    }
}

// The k-value calculator's captions and its table of typical moduli name the units of the
// system in force, whether it opens in metric units or the units change while it is open, and
// every caption stays whole.
TEST_F(CalculatorTest, KValueCaptionsNameTheirUnitsAndStayWhole) {
    const struct {
        const char* what;
        bool openMetric;
        const char* switchTo;  // Units menu while open: "M", "E" or none
        bool metric;           // the units shown at the end
    } cases[] = {
        {"English", false, nullptr, false},
        {"metric", true, nullptr, true},
        {"English, then Units > Metric", false, "M", true},
        {"metric, then Units > English", true, "E", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::store::MetricFlag = c.openMetric ? -1 : 0;
        auto* k = open<KValueHelp>("H_K");
        ASSERT_NE(k, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return k->isVisible(); }, kvtest::kEventTimeoutMs));
        QApplication::processEvents();
        if (c.switchTo) kv::screens::ApplyUnitsToCurrentForm(c.switchTo);
        QApplication::processEvents();
        const QStringList expected =
            c.metric ? QStringList{kKLabelSBDMetric, kKNoteDepthMetric, "Resilient Modulus (MPa)",
                                   "6,895   -   13,790", "21   -   276"}
                     : QStringList{kKLabelSBD, kKNoteDepth, "Resilient Modulus (psi)",
                                   "1,000,000   -   2,000,000"};
        QStringList shown;
        for (QLabel* l : k->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->wordWrap() || l->text().isEmpty()) continue;
            SCOPED_TRACE(l->text().toStdString());
            shown << l->text();
            // In metric units no caption speaks of English units but the conversion note.
            if (c.metric && l->text() != kKNoteMPa) {
                for (const char* english : {"psi", "inches", "feet"})
                    EXPECT_FALSE(l->text().contains(english)) << english;
            }
            EXPECT_GE(l->width(), l->sizeHint().width());
        }
        const QString all = shown.join("\n");
        for (const QString& text : expected) EXPECT_TRUE(all.contains(text)) << text.toStdString();
        close("H_K");
    }
}

// A failed computation shows no modulus of the inputs before it, also once the calculator is the
// active window again, and OK then hands nothing back.
TEST_F(CalculatorTest, SoilModulusOverflowLeavesNoEarlierResult) {
    const struct {
        const char* what;
        const char* box;
        const char* typed;
    } cases[] = {
        {"an R-value beyond the range of a double", "RVAL", "30000"},
        {"a negative CBR", "CBR", "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setScalar("RM", "5000");
        auto* caller = open<StandInCaller>("DeF");
        auto* srm = open<SoilModulusHelp>("H_SRM");
        srm->hiddenText("FieldName")->setText("RM");
        kv::screens::HelpTargetVariable = Variant("RM");
        enter(srm, "CBR", "5");
        enter(srm, "RVAL", "50");
        ASSERT_EQ(Box(srm, "V")->text(), "5,842.0");
        dialogs_.calls.clear();
        enter(srm, c.box, c.typed);
        EXPECT_EQ(dialogs_.Messages(), std::vector<std::string>{kMsgMathOverflow});
        // The caller and then the calculator come to the front again: its activation shows
        // no modulus either.
        kv::screens::WindowRegistry::instance().activate(caller);
        ASSERT_EQ(open<SoilModulusHelp>("H_SRM"), srm);
        for (const char* output : {"OCBR", "ORVAL", "V"}) {
            EXPECT_EQ(Box(srm, output)->text(), "") << output;
            EXPECT_EQ(shown(output), "") << output << " stored";
        }
        ASSERT_TRUE(close("H_SRM"));
        EXPECT_EQ(shown("RM"), "5,000.0") << "handed back";
        EXPECT_FALSE(caller->status("SolveFor").startsWith("WARNING!"));
        ASSERT_TRUE(close("DeF"));
    }
}

// What goes back to the resilient modulus of the calling design screen.
TEST_F(CalculatorTest, SoilModulusHandsBackOnlyItsOwnEstimate) {
    const struct {
        const char* caller;
        const char* cbr;  // nullptr: closed untouched
        bool pendingFirst;
        const char* rm;
        double fieldChanged;
        bool first, second;
    } cases[] = {
        {"DeF", "10", false, "9,388.7", 0, true, false},
        {"DeS", "10", false, "9,388.7", 0, false, true},
        {"DeF", nullptr, false, "5,000.0", 0, false, false},
        {"DeF", nullptr, true, "5,000.0", -1, true, false},
        {"DeF", "0.5", false, "5,000.0", 0, false, false},  // 0.0 below a CBR of 1, refused
    };
    for (const auto& c : cases) {
        setScalar("RM", "5000");
        setScalar("V", "7000");
        auto* caller = open<StandInCaller>(c.caller);
        InputChangedWarning = c.pendingFirst;
        InputChangedWarning2 = false;
        auto* srm = open<SoilModulusHelp>("H_SRM");
        srm->hiddenText("FieldName")->setText("RM");
        kv::screens::HelpTargetVariable = kv::vb::Variant("RM");
        EXPECT_EQ(srm->caller(), c.caller);
        if (c.cbr) {
            enter(srm, "CBR", c.cbr);
            enter(srm, "RVAL", "0");
        }
        ASSERT_TRUE(close("H_SRM"));
        const std::string what = std::string(c.caller) + " " + (c.cbr ? c.cbr : "untouched");
        EXPECT_EQ(shown("RM"), c.rm) << what;
        // A handed-back estimate warns through the field's own entry; only a pending warning is
        // carried back.
        EXPECT_EQ(fieldChanged(), c.fieldChanged) << what;
        EXPECT_EQ(active(), caller) << what;
        EXPECT_EQ(caller->status("SolveFor").startsWith("WARNING!"), c.first) << what;
        EXPECT_EQ(caller->status("SolveFor2").startsWith("WARNING!"), c.second) << what;
        ASSERT_TRUE(close(c.caller));
    }
}

// --- composite k-value -----------------------------------------------------------------------

TEST_F(CalculatorTest, CompositeKOnEveryChange) {
    // Metric boxes (MPa, mm, m) give the English procedure's k in MPa/m: 3,000 psi = 20.684 MPa
    // gives 154.6 pci = 41.98 MPa/m, shown with the two decimals of the metric k box (no
    // fewer significant digits than the English figure).
    const struct {
        bool metric;
        const char *mrsg, *mrsb, *sbd, *sgd, *ls, *k;
    } cases[] = {
        {false, "3000", "", "", "", "", "154.6"},
        {false, "1940", "", "", "", "1", "38.9"},
        {false, "1940", "", "", "", "3", "8.7"},
        {false, "", "", "", "", "", ""},
        {false, "7000", "20000", "6", "5", "1", "125.1"},
        {true, "20.684", "", "", "", "", "41.98"},
        {true, "30", "", "", "", "", "60.88"},
        {true, "48.263", "137.895", "152.4", "1.524", "1", "33.96"},
    };
    for (const auto& c : cases) {
        kv::store::MetricFlag = c.metric ? -1 : 0;
        auto* hk = open<KValueHelp>("H_K");
        const std::pair<const char*, const char*> inputs[] = {
            {"MRSG", c.mrsg}, {"MRSB", c.mrsb}, {"SBD", c.sbd}, {"SGD", c.sgd}, {"LS", c.ls}};
        for (const auto& [name, text] : inputs) enter(hk, name, text);
        EXPECT_EQ(hk->box("K")->text(), c.k) << c.mrsg << " ls " << c.ls;
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.Messages().front();
        hk->hiddenText("FieldName")->clear();
        ASSERT_TRUE(close("H_K"));
    }
}

TEST_F(CalculatorTest, CompositeKHandBack) {
    const struct {
        const char* what;
        const char* caller;
        const char* storedMrsg;
        const char* typedMrsg;  // nullptr: untouched
        bool pendingFirst;
        const char* k;
        double fieldChanged;
        bool first, second;
    } cases[] = {
        {"computed", "DeR", "", "3000", false, "154.6", 0, true, false},
        {"combined screen: its rigid side", "DeS", "", "3000", false, "154.6", 0, true, false},
        {"untouched leaves K as it is", "DeR", "3000", nullptr, false, "200.0", 0, false, false},
        {"untouched with a pending warning", "DeR", "3000", nullptr, true, "200.0", -1, true,
         false},
        {"an empty subgrade modulus keeps K and says why", "DeR", "3000", "", false, "200.0", 0,
         false, false},
        {"above the range of k", "DeR", "", "100000", false, "2,000.0", 0, true, false},
    };
    for (const auto& c : cases) {
        setScalar("K", "200");
        setScalar("MRSG", c.storedMrsg);
        auto* caller = open<StandInCaller>(c.caller);
        InputChangedWarning = c.pendingFirst;
        InputChangedWarning2 = false;
        auto* hk = open<KValueHelp>("H_K");
        hk->hiddenText("FieldName")->setText("K");
        hk->hiddenText("FormName")->setText(c.caller);
        if (c.typedMrsg) enter(hk, "MRSG", c.typedMrsg);
        ASSERT_TRUE(close("H_K"));
        EXPECT_EQ(shown("K"), c.k) << c.what;
        EXPECT_EQ(fieldChanged(), c.fieldChanged) << c.what;
        EXPECT_EQ(active(), caller) << c.what;
        EXPECT_EQ(caller->status("SolveFor").startsWith("WARNING!"), c.first) << c.what;
        EXPECT_EQ(caller->status("SolveFor2").startsWith("WARNING!"), c.second) << c.what;
        EXPECT_EQ(QApplication::focusWidget(), caller->controlByName("K")) << c.what;
        ASSERT_TRUE(close(c.caller));
    }
}

// Retargeted to another window's field, the calculator shows that field's value, and hands a k
// entered for it to that field alone, through that window's own entry: the first caller is not
// warned of a change it did not ask for, and shows what is stored.
TEST_F(CalculatorTest, CompositeKRetargetedWritesOnlyTheLastTarget) {
    setScalar("K", "200");
    auto* first = open<StandInCaller>("DeR");
    auto* last = open<StandInCaller>("DeS");
    auto* hk = open<KValueHelp>("H_K");
    hk->hiddenText("FieldName")->setText("RM");
    hk->hiddenText("FormName")->setText("DeR");
    enter(hk, "MRSG", "3000");
    hk->hiddenText("FieldName")->setText("K");
    hk->hiddenText("FormName")->setText("DeS");
    EXPECT_EQ(hk->box("K")->text(), "200.0") << "the last caller's own value";
    enter(hk, "MRSG", "3000");
    ASSERT_TRUE(close("H_K"));
    EXPECT_EQ(shown("K"), "154.6");
    EXPECT_TRUE(last->status("SolveFor").startsWith("WARNING!"));
    EXPECT_FALSE(last->status("SolveFor2").startsWith("WARNING!"));
    EXPECT_FALSE(first->status("SolveFor").startsWith("WARNING!"));
    EXPECT_EQ(first->box("K")->text(), "154.6");
}

// The second-level help serves the variable asked for last, and hands back a number.
TEST_F(CalculatorTest, SecondLevelHelpFollowsTheLastVariable) {
    open("H_K");
    InitHelpScreenLabels2("SBD");
    auto* second =
        qobject_cast<DataHelpScreen*>(kv::screens::WindowRegistry::instance().find("H_SRMII"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->label("Title")->text(), "Base Thickness");
    EXPECT_EQ(second->textBox()->text(), "");
    setScalar("LS", "1");
    InitHelpScreenLabels2("LS");
    EXPECT_EQ(second->label("Title")->text(), "Loss of Support");
    EXPECT_EQ(second->textBox()->text(), "1");
    typeInto(second->textBox(), "2");
    ASSERT_TRUE(close("H_SRMII"));
    EXPECT_EQ(kv::store::GetProjectRValue("LS"), 2);
    EXPECT_EQ(shown("SBD"), "");  // the first variable is left alone
    EXPECT_EQ(active()->windowName(), "H_K");
    EXPECT_EQ(qobject_cast<KValueHelp*>(active())->box("LS")->text(), "2");
}

// A number too large to be one is not handed back in silence: the user is told as typing it
// into the calculator tells, the variable keeps its value and the help stays open.
TEST_F(CalculatorTest, SecondLevelHelpTellsANumberItCannotStore) {
    open("H_K");
    setScalar("LS", "1");
    InitHelpScreenLabels2("LS");
    auto* second =
        qobject_cast<DataHelpScreen*>(kv::screens::WindowRegistry::instance().find("H_SRMII"));
    ASSERT_NE(second, nullptr);
    second->textBox()->setFocus(Qt::MouseFocusReason);
    second->textBox()->selectAll();
    QTest::keyClicks(second->textBox(), "1e999");
    dialogs_.calls.clear();
    EXPECT_FALSE(close("H_SRMII"));
    const std::vector<std::string> handed = dialogs_.Messages();
    EXPECT_EQ(second->textBox()->text(), "1");
    ASSERT_TRUE(close("H_SRMII"));
    const Variant afterHelp = kv::store::GetProjectRawRValueAt("LS", Null, Null);
    // The same typed into the calculator's own box and left.
    setScalar("LS", "1");
    auto* hk = open<KValueHelp>("H_K");
    dialogs_.calls.clear();
    enter(hk, "LS", "1e999");
    EXPECT_FALSE(dialogs_.Messages().empty()) << "the value is not taken in silence";
    EXPECT_EQ(handed, dialogs_.Messages());
    EXPECT_EQ(afterHelp.isNull(), kv::store::GetProjectRawRValueAt("LS", Null, Null).isNull());
    EXPECT_NE(kv::store::GetProjectRawRValueAt("LS", Null, Null).toDoubleOr(0), 1e300);
}

// The k computation knows the losses of support 0, 1, 2 and 3 only: any other value typed into
// the calculator or handed back by its help is refused and the values told, and the stored value
// stays; a code is taken and reduces k (1,940 psi gives 100.0 pci, 16.6 with a loss of 2).
TEST_F(CalculatorTest, LossOfSupportTakesOnlyItsCodes) {
    const std::string told = "Warning: Input not taken. Enter one of the values 0, 1, 2 or 3";
    const struct {
        const char* what;
        const char* typed;
        bool byHelp;
        const char* message;  // nullptr: taken
        const char* k;
    } cases[] = {
        {"a half", "1.5", false, told.c_str(), "100.0"},
        {"a fraction near a code", "2.01", false, told.c_str(), "100.0"},
        {"a half handed back by the help", "1.5", true, told.c_str(), "100.0"},
        // Told the codes rather than the range 0 to 3, which holds values no code.
        {"beyond the codes", "4", false, told.c_str(), "100.0"},
        {"a code", "2", false, nullptr, "16.6"},
        {"a code handed back by the help", "3", true, nullptr, "8.7"},
        {"no loss", "0", false, nullptr, "100.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setScalar("LS", "");
        auto* hk = open<KValueHelp>("H_K");
        hk->hiddenText("FieldName")->clear();
        enter(hk, "MRSG", "1940");
        dialogs_.calls.clear();
        if (c.byHelp) {
            InitHelpScreenLabels2("LS");
            auto* second = qobject_cast<DataHelpScreen*>(
                kv::screens::WindowRegistry::instance().find("H_SRMII"));
            ASSERT_NE(second, nullptr);
            typeInto(second->textBox(), c.typed);
            const bool closed = close("H_SRMII");
            if (c.message) {
                EXPECT_FALSE(closed) << "the help holds a value it cannot hand back";
                second->textBox()->clear();
                ASSERT_TRUE(close("H_SRMII"));
            }
        } else {
            enter(hk, "LS", c.typed);
        }
        const std::vector<std::string> messages = dialogs_.Messages();
        if (c.message) {
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.front(), c.message);
            EXPECT_TRUE(kv::store::GetProjectRawRValueAt("LS", Null, Null).isNull());
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{});
            EXPECT_EQ(shown("LS"), c.typed);
        }
        EXPECT_EQ(hk->box("K")->text(), c.k);
        ASSERT_TRUE(close("H_K"));
    }
}

// --- structural number help ------------------------------------------------------------------

TEST_F(CalculatorTest, StructuralNumberHelp) {
    const struct {
        const char* typed;  // nullptr: untouched
        bool pending;
        const char* sn;
        double fieldChanged;
        bool flags;
    } cases[] = {
        {nullptr, false, "4.50", 0, false},
        {nullptr, true, "4.50", -1, true},
        {"5", false, "5.00", 0, true},
    };
    for (const auto& c : cases) {
        setScalar("SN", "4.5");
        auto* def = open<StandInCaller>("DeF");
        InputChangedWarning = c.pending;
        InputChangedWarning2 = false;
        auto* sn = open<DataHelpScreen>("H_SN");
        EXPECT_EQ(sn->textBox()->text(), "4.50");
        EXPECT_EQ(sn->label("Title")->text(), "Structural Number");
        if (c.typed) enter(sn->textBox(), c.typed);
        ASSERT_TRUE(close("H_SN"));
        EXPECT_EQ(shown("SN"), c.sn);
        EXPECT_EQ(fieldChanged(), c.fieldChanged);
        EXPECT_EQ(active(), def);
        EXPECT_EQ(def->status("SolveFor").startsWith("WARNING!"), c.flags);
        ASSERT_TRUE(close("DeF"));
    }
}

// --- layer thickness determination -----------------------------------------------------------

TEST_F(CalculatorTest, LayerThicknessStructureAndHandBack) {
    setScalar("SN", "3.5");
    auto* def = open<StandInCaller>("DeF");
    setScalar("SNCarry", "SN");
    InputChangedWarning = false;
    auto* lay = open<LayerThicknessScreen>("LayDet");
    ASSERT_NE(lay, nullptr);
    EXPECT_EQ(lay->caller(), "DeF");
    auto* grid = lay->grid();
    const struct {
        long row;
        const char *a, *m, *d;
    } layers[] = {{1, "0.44", "1", "4"}, {2, "0.14", "1", "6"}};
    for (const auto& l : layers) {
        EXPECT_TRUE(grid->editCell(l.row, 1, l.a));
        EXPECT_TRUE(grid->editCell(l.row, 2, l.m));
        EXPECT_TRUE(grid->editCell(l.row, 3, l.d));
    }
    auto cell = [](const char* name, long row) {
        return kv::store::GetProjectValueText(name, Variant(row), Null);
    };
    EXPECT_EQ(cell("LDLayerStructNo", 1), "1.76");
    EXPECT_EQ(cell("LDLayerStructNo", 2), "0.84");
    EXPECT_EQ(lay->box("SSN")->text(), "2.60");
    EXPECT_EQ(cell("LDAdditThick", 2), "6.43");
    EXPECT_EQ(cell("LDAdditThick", 1), "");
    auto* res = lay->box("Res");
    EXPECT_EQ(res->text(), "Selected Structure is Less Than Required.");
    EXPECT_EQ(res->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(grid->cellText(2, 5), "6.43");

    dialogs_.answers.push_back(kv::sys::Answer::Yes);
    ASSERT_TRUE(close("LayDet"));
    ASSERT_FALSE(dialogs_.calls.empty());
    EXPECT_EQ(dialogs_.calls.back().text, kMsgUseStructuralNumber);
    EXPECT_EQ(dialogs_.calls.back().title, kTitleStructuralNumber);
    EXPECT_EQ(shown("SN"), "2.60");
    EXPECT_EQ(active(), def);
    EXPECT_TRUE(def->status("SolveFor").startsWith("WARNING!"));
}

// A material longer than its column widens it only as far as the grid has room: every column's
// heading stays in sight, and the whole name shows in the cell's tooltip.
TEST_F(CalculatorTest, LayerThicknessKeepsItsHeadingsInSightBesideALongMaterial) {
    open<StandInCaller>("DeF");
    auto* lay = open<LayerThicknessScreen>("LayDet");
    ASSERT_NE(lay, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lay->isVisible(); }, kvtest::kEventTimeoutMs));
    const QString material =
        "PolymerModifiedAsphaltConcreteWearingCourseWithHighRecycledContentAndWarmMixAdditives";
    kv::screens::Grid* grid = lay->grid();
    grid->setCurrentCell(1, 0);
    ASSERT_TRUE(grid->editCell(1, 0, material));
    for (int i = 0; i < 3; ++i) {
        grid->viewport()->repaint();  // the cells shown ask their columns for room
        QApplication::processEvents();
    }
    QHeaderView* header = grid->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(header->sectionViewportPosition(c), 0);
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c),
                  header->viewport()->width());
    }
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0), Qt::ToolTipRole).toString(),
              material);
    ASSERT_TRUE(close("LayDet"));
}

// Yes to the structural number when no design field named itself to receive it: the number goes
// nowhere, and the user is told instead of finding the caller unchanged.
TEST_F(CalculatorTest, LayerThicknessWithoutAReceivingFieldTellsTheNumberWasNotStored) {
    setScalar("SN", "3.5");
    open<StandInCaller>("DeF");
    setScalar("SNCarry", "");
    auto* lay = open<LayerThicknessScreen>("LayDet");
    ASSERT_NE(lay, nullptr);
    EXPECT_TRUE(lay->grid()->editCell(1, 1, "0.44"));
    EXPECT_TRUE(lay->grid()->editCell(1, 2, "1"));
    EXPECT_TRUE(lay->grid()->editCell(1, 3, "4"));
    dialogs_.answers.push_back(kv::sys::Answer::Yes);
    ASSERT_TRUE(close("LayDet"));
    ASSERT_EQ(dialogs_.calls.size(), 2u);
    EXPECT_EQ(dialogs_.calls[0].text, kMsgUseStructuralNumber);
    EXPECT_EQ(dialogs_.calls[1].text,
              "The value of the structural number could not be stored: no design field is named "
              "to receive it.");
    EXPECT_EQ(shown("SN"), "3.50");
}

TEST_F(CalculatorTest, LayerThicknessCheckReadsEqualAsOk) {
    setScalar("SN", "0.84");
    setScalar("SNCarry", "SN");
    auto* lay = open<LayerThicknessScreen>("LayDet");
    EXPECT_EQ(lay->box("Res")->text(), "Selected Structure is Less Than Required.");
    lay->grid()->editCell(1, 1, "0.14");
    lay->grid()->editCell(1, 2, "1");
    lay->grid()->editCell(1, 3, "6");
    EXPECT_EQ(lay->box("Res")->text(), "OK");
    EXPECT_EQ(lay->box("Res")->palette().color(QPalette::Text), QColor(Qt::blue));
    // No, and the caller's value stays.
    dialogs_.answers.push_back(kv::sys::Answer::No);
    ASSERT_TRUE(close("LayDet"));
    EXPECT_EQ(shown("SN"), "0.84");
}

TEST_F(CalculatorTest, LayerThicknessWithoutLayersAsksNothing) {
    setScalar("SNCarry", "SN");
    open("LayDet");
    ASSERT_TRUE(close("LayDet"));
    EXPECT_TRUE(dialogs_.calls.empty());
}

TEST_F(CalculatorTest, LayerThicknessRefusesWordsOutsideTheMaterialColumn) {
    setScalar("SNCarry", "SN");
    auto* lay = open<LayerThicknessScreen>("LayDet");
    EXPECT_TRUE(lay->grid()->editCell(1, 0, "Graded Stone Base"));
    EXPECT_FALSE(lay->grid()->editCell(1, 2, "wet"));
    ASSERT_FALSE(dialogs_.calls.empty());
    EXPECT_EQ(dialogs_.calls.back().text, "Please enter valid numeric value.");
    // the material brought its coefficient into the empty row
    EXPECT_EQ(kv::store::GetProjectValueText("LDLayerCoef", Variant(1), Null), "0.14");
}

// --- layer coefficient chart -----------------------------------------------------------------

TEST_F(CalculatorTest, LayerCoefficientChartHandsItsValueToTheRow) {
    setScalar("SNCarry", "SN");
    auto* lay = open<LayerThicknessScreen>("LayDet");
    lay->grid()->editCell(2, 2, "1");
    lay->grid()->editCell(2, 3, "5");
    lay->grid()->setCurrentCell(2, 1);
    lay->setSolveForField("LDLayerCoef");
    InputChangedWarning = false;
    InputChangedWarning2 = false;
    qobject_cast<QPushButton*>(lay->controlByName("SSHelp"))->click();
    QApplication::processEvents();
    auto* chart = qobject_cast<LayerCoefChart*>(
        kv::screens::WindowRegistry::instance().find("H_LDLayerCoef"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->hiddenText("Dim1")->text(), "2");
    EXPECT_EQ(chart->hiddenText("FormName")->text(), "LayDet");
    EXPECT_EQ(chart->label("Label")->text(), "Layer Coefficient, a");
    enter(chart->textBox(), "0.44");
    ASSERT_TRUE(close("H_LDLayerCoef"));
    EXPECT_EQ(kv::store::GetProjectValueText("LDLayerCoef", Variant(2), Null), "0.44");
    EXPECT_EQ(kv::store::GetProjectValueText("LDLayerStructNo", Variant(2), Null), "2.20");
    EXPECT_EQ(lay->box("SSN")->text(), "2.20");
    EXPECT_EQ(lay->grid()->cellText(2, 4), "2.20") << "the row is recalculated as typed";
    EXPECT_EQ(active(), lay);
}

TEST_F(CalculatorTest, LayerCoefficientChartRefusesADecimalComma) {
    // "0,0" would be read as 0 and stored, "0,44" as 44 and refused as out of range: each is
    // no number to the row's own entry, and the chart's box tells so as it is left, shows the
    // row's value again and hands nothing back.
    setScalar("SNCarry", "SN");
    auto* lay = open<LayerThicknessScreen>("LayDet");
    ASSERT_NE(lay, nullptr);
    for (const char* typed : {"0,44", "0,0", "0,5"}) {
        SCOPED_TRACE(typed);
        kv::store::SetProjectRValueAt("LDLayerCoef", Variant(2), Null, 0.14);
        lay->grid()->Refresh();
        lay->grid()->setCurrentCell(2, 1);
        lay->setSolveForField("LDLayerCoef");
        qobject_cast<QPushButton*>(lay->controlByName("SSHelp"))->click();
        QApplication::processEvents();
        auto* chart = qobject_cast<LayerCoefChart*>(
            kv::screens::WindowRegistry::instance().find("H_LDLayerCoef"));
        ASSERT_NE(chart, nullptr);
        dialogs_.calls.clear();
        enter(chart->textBox(), typed);
        ASSERT_EQ(dialogs_.calls.size(), 1u);
        EXPECT_EQ(dialogs_.calls[0].text, "Please enter valid numeric value.");
        EXPECT_EQ(chart->textBox()->text(), "0.14");
        dialogs_.calls.clear();
        ASSERT_TRUE(close("H_LDLayerCoef"));
        EXPECT_TRUE(dialogs_.calls.empty());
        EXPECT_EQ(kv::store::GetProjectValueText("LDLayerCoef", Variant(2), Null), "0.14");
    }
}

TEST_F(CalculatorTest, LayerCoefficientChartValues) {
    auto* chart = open<LayerCoefChart>("H_LDLayerCoef");
    ASSERT_NE(chart, nullptr);
    const auto series = chart->chartView()->chart()->series();
    ASSERT_EQ(series.size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(series.front());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 1);
    QBarSet* set = bars->barSets().front();
    EXPECT_EQ(set->label(), "Fig 2.5 AASHTO Guide");
    const double values[] = {0, 0.20, 0.30, 0.35, 0.40, 0.45};
    ASSERT_EQ(set->count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(set->at(i), values[i]);
}

}  // namespace

namespace {

using kvtest::CalculatorTest;

TEST_F(CalculatorTest, LayerThicknessHelpRouting) {
    setScalar("SNCarry", "SN");
    auto* lay = open<kv::design::LayerThicknessScreen>("LayDet");
    auto* help = qobject_cast<QPushButton*>(lay->controlByName("SSHelp"));
    lay->grid()->setCurrentCell(1, 3);
    lay->setSolveForField("LDLayerThick");
    help->click();
    QApplication::processEvents();
    auto& registry = kv::screens::WindowRegistry::instance();
    EXPECT_NE(registry.find("HelpGrid"), nullptr);
    EXPECT_EQ(registry.find("H_LDLayerCoef"), nullptr);
}

}  // namespace

// --- the windows themselves ----------------------------------------------------------------

namespace {

using kvtest::CalculatorTest;

// Whether the whole of w lies inside the visible part of the form.
bool ShownWhole(QWidget* w, QWidget* form) {
    QRect visible(w->mapTo(form, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        const QRect parentRect(p->mapTo(form, QPoint(0, 0)), p->size());
        if (!parentRect.contains(visible)) return false;
    }
    return form->rect().contains(visible);
}

TEST_F(CalculatorTest, EveryCalculatorShowsItsControlsWhole) {
    const char* dir = std::getenv("KV_SCREENSHOT_DIR");
    setScalar("SNCarry", "SN");
    for (const char* name : {"H_K", "H_SRM", "H_SN", "LayDet", "H_LDLayerCoef"}) {
        SCOPED_TRACE(name);
        kv::screens::Form* f = open(name);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->subWindow(), nullptr);
        EXPECT_TRUE(f->subWindow()->rect().contains(
            QRect(f->mapTo(f->subWindow(), QPoint(0, 0)), f->size())));
        for (QWidget* c : f->controls()) {
            if (!c->isVisible()) continue;
            SCOPED_TRACE(c->objectName().toStdString());
            EXPECT_TRUE(ShownWhole(c, f));
        }
        // Labels are never cut short.
        for (QLabel* l : f->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->wordWrap() || l->text().isEmpty()) continue;
            SCOPED_TRACE(l->text().toStdString());
            EXPECT_GE(l->width(), l->sizeHint().width());
        }
        // Result boxes hold the widest value their formats give.
        for (QLineEdit* e : f->findChildren<QLineEdit*>()) {
            if (!e->isVisible() || e->objectName() == "Res") continue;
            EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance("99,999.9"));
        }
        if (dir) f->grab().save(QDir(dir).filePath(QString(name) + ".png"));
        close(name);
    }
}

TEST_F(CalculatorTest, LayerGridShowsAllSixRowsAndWholeHeadings) {
    setScalar("SNCarry", "SN");
    auto* lay = open<kv::design::LayerThicknessScreen>("LayDet");
    ASSERT_NE(lay, nullptr);
    kv::screens::Grid* grid = lay->grid();
    EXPECT_TRUE(ShownWhole(grid, lay));
    const int bottom = grid->rowViewportPosition(5) + grid->rowHeight(5);
    EXPECT_LE(bottom, grid->viewport()->height());
    const QFontMetrics fm = grid->horizontalHeader()->fontMetrics();
    for (int c = 0; c < 6; ++c) {
        const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(caption.toStdString());
        for (const QString& word : caption.split(' '))
            EXPECT_LE(fm.horizontalAdvance(word), grid->columnWidth(c));
        const QRect wrapped = fm.boundingRect(QRect(0, 0, grid->columnWidth(c) - 8, 1000),
                                              Qt::AlignCenter | Qt::TextWordWrap, caption);
        EXPECT_LE(wrapped.height(), grid->horizontalHeader()->height());
    }
    // The check's longer message fits its box.
    auto* res = qobject_cast<QLineEdit*>(lay->controlByName("Res"));
    ASSERT_NE(res, nullptr);
    EXPECT_GE(res->width(),
              res->fontMetrics().horizontalAdvance("Selected Structure is Less Than Required."));
}

}  // namespace
