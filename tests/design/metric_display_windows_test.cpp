// In metric units the status display of a solved value and the field help show a value with as
// many digits as its box, whose pattern keeps the significant digits of the English figure.
#include "design/design_texts.h"
#include "design_window_fixture.h"
#include "screens/help_windows.h"

namespace {

using kv::design::InputScreen;
using kvtest::DesignWindowTest;

// A rigid design (Ec 4,000,000 psi, k 150 pci, S'c 650 psi, 5,000,000 ESAL) and a flexible
// one (MR 5,000 psi, 2,838,600 ESAL), in English units; each is solved for its thickness.
const std::pair<const char*, const char*> kRigid[] = {
    {"DEPTH", "10"},   {"RIGREL", "95"}, {"RIGDEV", "0.35"},    {"MR", "650"},
    {"EC", "4000000"}, {"J", "3.2"},     {"K", "150"},          {"C", "1.0"},
    {"RIGPO", "4.5"},  {"RIGPT", "2.5"}, {"RIGE18", "5000000"},
};
const std::pair<const char*, const char*> kFlexible[] = {
    {"SN", "5"},       {"FLEXREL", "95"}, {"FLEXDEV", "0.45"},    {"RM", "5000"},
    {"FLEXPO", "4.2"}, {"FLEXPT", "2.5"}, {"FLEXE18", "2838600"},
};

struct MetricValue {
    const char* what;
    const char* screen;
    const char* variable;
    const char* units;  // metric, as the status display names them
    bool fieldHelp;     // F1 opens the field help (not a calculator)
};

// Every solvable design value whose metric unit makes the numbers smaller.
const MetricValue kMetric[] = {
    {"slab modulus, MPa", "DeR", "EC", "MPa", true},
    {"modulus of rupture, MPa", "DeR", "MR", "MPa", true},
    {"modulus of subgrade reaction, MPa/m", "DeR", "K", "MPa/m", false},
    {"subgrade resilient modulus, MPa", "DeF", "RM", "MPa", false},
};

class MetricDisplayWindowsTest : public DesignWindowTest {
  protected:
    void SetUp() override {
        DesignWindowTest::SetUp();
        kv::screens::RegisterHelpWindows();
        // Both designs entered in English units and solved.
        for (const char* screen : {"DeR", "DeF"}) {
            InputScreen* s = open(screen);
            ASSERT_NE(s, nullptr);
            const bool rigid = std::string(screen) == "DeR";
            std::vector<std::pair<const char*, QString>> values;
            if (rigid) {
                for (const auto& [name, text] : kRigid) values.emplace_back(name, text);
            } else {
                for (const auto& [name, text] : kFlexible) values.emplace_back(name, text);
            }
            enterAll(s, values);
            clickInto(s, rigid ? "DEPTH" : "SN");
            press(s, kv::design::kSolveButtonControl);
            ASSERT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
            kv::screens::WindowRegistry::instance().close(screen);
            QApplication::processEvents();
        }
        kv::store::MetricFlag = -1;
    }
};

TEST_F(MetricDisplayWindowsTest, TheSolvedStatusShowsTheValueAsItsBoxDoes) {
    for (const MetricValue& m : kMetric) {
        SCOPED_TRACE(m.what);
        InputScreen* s = open(m.screen);
        ASSERT_NE(s, nullptr);
        clickInto(s, m.variable);
        press(s, kv::design::kSolveButtonControl);
        ASSERT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
        const QString box = s->box(m.variable)->text();
        ASSERT_FALSE(box.isEmpty());
        EXPECT_TRUE(s->statusCaption("SolveFor").endsWith("\r\n" + box + " " + m.units))
            << s->statusCaption("SolveFor").toStdString() << " beside the box's "
            << box.toStdString();
    }
}

// The field help shows the value as the box does, so that leaving it with Esc is no change of
// the value and the solved screen stays solved.
TEST_F(MetricDisplayWindowsTest, FieldHelpLeftWithEscKeepsTheScreenSolved) {
    for (const MetricValue& m : kMetric) {
        if (!m.fieldHelp) continue;
        SCOPED_TRACE(m.what);
        InputScreen* s = open(m.screen);
        ASSERT_NE(s, nullptr);
        clickInto(s, m.variable);
        press(s, kv::design::kSolveButtonControl);
        const QString solved = s->statusCaption("SolveFor");
        ASSERT_FALSE(s->statusShowsWarning("SolveFor"));
        clickInto(s, m.variable);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QApplication::processEvents();
        auto* help = dynamic_cast<kv::screens::HelpForm*>(
            kv::screens::WindowRegistry::instance().find("HelpForm"));
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->textBox->text(), s->box(m.variable)->text());
        QTest::keyClick(help->textBox, Qt::Key_Escape);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(kv::screens::WindowRegistry::instance().find("HelpForm"), nullptr);
        EXPECT_FALSE(s->statusShowsWarning("SolveFor"));
        EXPECT_EQ(s->statusCaption("SolveFor"), solved);
        EXPECT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
    }
}

}  // namespace
