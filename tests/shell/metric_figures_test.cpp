// Metric figures as an engineer writes them, and unit captions that stay what they are: values
// typed, solved and switched from the Units menu on the design and overlay screens show the
// significant digits of their English figure without zeros that say nothing, and a units
// caption reads the same before and after Solve For in either unit system.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <memory>

#include "design/design_texts.h"
#include "main_window_fixture.h"
#include "screens/engine_state.h"
#include "screens/screen_form.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"

namespace {

// A rigid design (Ec 4,050,000 psi, k 150 pci, S'c 650 psi) and a flexible one (MR 5,000 psi),
// each complete in English units so that it solves for its thickness or structural number.
const kvtest::Gestures::Entries kRigid = {
    {"DEPTH", "10"},   {"RIGREL", "95"}, {"RIGDEV", "0.35"},    {"MR", "650"},
    {"EC", "4050000"}, {"J", "3.2"},     {"K", "150"},          {"C", "1.0"},
    {"RIGPO", "4.5"},  {"RIGPT", "2.5"}, {"RIGE18", "5000000"},
};
const kvtest::Gestures::Entries kFlexible = {
    {"SN", "5"},       {"FLEXREL", "95"}, {"FLEXDEV", "0.45"},    {"RM", "5000"},
    {"FLEXPO", "4.2"}, {"FLEXPT", "2.5"}, {"FLEXE18", "2838600"},
};

// A design screen with the inputs that complete it and the field Solve For works on.
struct Design {
    const char* screen;
    const kvtest::Gestures::Entries* inputs;
    const char* solveFor;
};
const Design kDeR = {"DeR", &kRigid, "DEPTH"};
const Design kDeF = {"DeF", &kFlexible, "SN"};

class MetricFiguresTest : public kvtest::MainWindowTest {
  protected:
    void TearDown() override {
        for (int i = 0; i < 10; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
        MainWindowTest::TearDown();
    }

    // Picks a command of the Units menu with the mouse. The switch leaves the field in use and
    // enters it again through queued keys: it is over when those have run.
    void chooseUnits(const char* command) {
        ASSERT_NO_FATAL_FAILURE(chooseMenu("MenuUnits", command));
        ASSERT_NO_FATAL_FAILURE(drainQueue(kv::screens::CurrentForm.data()));
    }

    // The keys and clicks the form queued have run once an action queued after them has.
    static void drainQueue(kv::screens::Form* form) {
        if (!form) return;
        auto ran = std::make_shared<bool>(false);
        form->queue([ran] { *ran = true; });
        ASSERT_TRUE(waitUntil([&] { return *ran; })) << "the form's queue ran";
    }
    // Clicks into the box, types the text over what it holds and leaves it with Tab.
    void type(kv::screens::Form* form, const char* field, const char* text) {
        QLineEdit* box = boxOf(form, field);
        ASSERT_NE(box, nullptr) << field;
        ASSERT_NO_FATAL_FAILURE(typeOver(box, text));
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != box; }))
            << field << " is left";
        ASSERT_NO_FATAL_FAILURE(drainQueue(form));
    }
    // Clicks into the field and presses the screen's Solve For button with the mouse.
    void solve(kv::screens::Form* form, const char* field) {
        ASSERT_NO_FATAL_FAILURE(clickOn(boxOf(form, field)));
        auto* button = form->findChild<QPushButton*>(kv::design::kSolveButtonControl);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !statusOf(form).startsWith("WARNING"); }))
            << statusOf(form).toStdString();
        ASSERT_TRUE(dialogs_.calls.empty()) << dialogs_.calls.front().text;
    }
    // Closes the design screen through the registry and waits until it is gone.
    static void closeScreen(const char* screen) {
        kv::screens::WindowRegistry::instance().close(screen);
        ASSERT_TRUE(waitUntil([&] { return !isOpen(screen); })) << screen << " closes";
    }
    // The design screen opened with every input typed in English units.
    kv::screens::Form* designed(const Design& d) {
        kv::screens::Form* form = open(d.screen);
        if (!form) return nullptr;
        for (const auto& [name, text] : *d.inputs) {
            type(form, name, text.toLatin1().constData());
            if (HasFatalFailure()) return nullptr;
        }
        return form;
    }
    static QString statusOf(kv::screens::Form* form) {
        auto* status = qobject_cast<QLabel*>(form->controlByName("SolveFor"));
        return status ? status->text() : QString();
    }
    static QString boxText(kv::screens::Form* form, const char* name) {
        QLineEdit* box = textBoxOf(form, name);
        return box ? box->text() : QString("(no box)");
    }
    static QString unitsCaption(kv::screens::Form* form, const char* variable) {
        for (auto* label : form->findChildren<QLabel*>()) {
            if (kv::screens::Form::tagOf(label) == QString("u") + variable) return label->text();
        }
        return "(no caption)";
    }
};

struct Typed {
    const char* what;
    const Design* design;
    const char* field;
    const char* typed;  // in metric units
    const char* shown;  // the stored value's text once the entry is left, and the box after a solve
};

// Figures that a metric conversion gave zeros the engineer did not write ("4.5000" MPa,
// "28,000.000" MPa, "50.00" MPa/m): shown as typed, with the format's own decimals.
const Typed kTyped[] = {
    {"modulus of rupture, MPa", &kDeR, "MR", "4.5", "4.5"},
    {"slab modulus, MPa", &kDeR, "EC", "28000", "28,000"},
    {"modulus of subgrade reaction, MPa/m", &kDeR, "K", "50", "50.0"},
    {"soil resilient modulus, MPa", &kDeF, "RM", "34.5", "34.5"},
};

TEST_F(MetricFiguresTest, AFigureTypedInMetricUnitsIsShownAsTypedBeforeAndAfterASolve) {
    for (const Typed& t : kTyped) {
        SCOPED_TRACE(t.what);
        // Each case in a new main window over a new project.
        if (&t != &kTyped[0]) {
            TearDown();
            SetUp();
        }
        kv::screens::Form* form = designed(*t.design);
        ASSERT_NE(form, nullptr);
        ASSERT_NO_FATAL_FAILURE(chooseUnits("MenuUnitsMetric"));
        ASSERT_EQ(kv::store::MetricFlag, -1);
        ASSERT_NO_FATAL_FAILURE(type(form, t.field, t.typed));
        // The entry is stored when the box is left; the box keeps the text as typed until the
        // screen shows its values again.
        EXPECT_EQ(kv::store::GetProjectValueText(t.field, kv::vb::Null, kv::vb::Null), t.shown)
            << (dialogs_.calls.empty() ? "" : dialogs_.calls.front().text);
        ASSERT_NO_FATAL_FAILURE(solve(form, t.design->solveFor));
        EXPECT_EQ(boxText(form, t.field), t.shown);
        ASSERT_NO_FATAL_FAILURE(chooseUnits("MenuUnitsEnglish"));
        ASSERT_NO_FATAL_FAILURE(closeScreen(t.design->screen));
    }
}

struct Switched {
    const char* what;
    const Design* design;
    const char* field;
    const char* metric;  // the box after the switch from the English inputs above
};

// As many significant digits as the English figure: 4,050,000 psi, 650.0 psi, 150.0 pci and
// 5,000.0 psi times the factors of table Convert, rounded half away from zero.
const Switched kSwitched[] = {
    {"slab modulus 4,050,000 psi", &kDeR, "EC", "27,923.78"},
    {"modulus of rupture 650.0 psi", &kDeR, "MR", "4.482"},
    {"modulus of subgrade reaction 150.0 pci", &kDeR, "K", "40.72"},
    {"soil resilient modulus 5,000.0 psi", &kDeF, "RM", "34.474"},
};

TEST_F(MetricFiguresTest, AnEnglishFigureSwitchedToMetricKeepsItsSignificantDigits) {
    for (const Switched& s : kSwitched) {
        SCOPED_TRACE(s.what);
        // Each case in a new main window over a new project.
        if (&s != &kSwitched[0]) {
            TearDown();
            SetUp();
        }
        kv::screens::Form* form = designed(*s.design);
        ASSERT_NE(form, nullptr);
        ASSERT_NO_FATAL_FAILURE(solve(form, s.design->solveFor));
        ASSERT_NO_FATAL_FAILURE(chooseUnits("MenuUnitsMetric"));
        EXPECT_EQ(boxText(form, s.field), s.metric);
        ASSERT_NO_FATAL_FAILURE(solve(form, s.design->solveFor));
        EXPECT_EQ(boxText(form, s.field), s.metric);
        ASSERT_NO_FATAL_FAILURE(chooseUnits("MenuUnitsEnglish"));
        ASSERT_NO_FATAL_FAILURE(closeScreen(s.design->screen));
    }
}

struct Caption {
    const char* what;
    const Design* design;
    const char* variable;
    const char* english;
    const char* metric;
};

const Caption kCaptions[] = {
    // "No Units" is left unsaid, and so is a structural number in English units.
    {"drainage coefficient", &kDeR, "C", "", ""},
    {"structural number", &kDeF, "SN", "", "mm"},
    {"modulus of rupture", &kDeR, "MR", "psi", "MPa"},
};

TEST_F(MetricFiguresTest, AUnitsCaptionReadsTheSameBeforeAndAfterASolveInEitherSystem) {
    for (const Caption& c : kCaptions) {
        SCOPED_TRACE(c.what);
        // Each case in a new main window over a new project.
        if (&c != &kCaptions[0]) {
            TearDown();
            SetUp();
        }
        kv::screens::Form* form = designed(*c.design);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(unitsCaption(form, c.variable), c.english) << "before a solve";
        ASSERT_NO_FATAL_FAILURE(solve(form, c.design->solveFor));
        EXPECT_EQ(unitsCaption(form, c.variable), c.english) << "after a solve";
        ASSERT_NO_FATAL_FAILURE(chooseUnits("MenuUnitsMetric"));
        EXPECT_EQ(unitsCaption(form, c.variable), c.metric) << "after the switch";
        ASSERT_NO_FATAL_FAILURE(solve(form, c.design->solveFor));
        EXPECT_EQ(unitsCaption(form, c.variable), c.metric) << "after a metric solve";
        ASSERT_NO_FATAL_FAILURE(chooseUnits("MenuUnitsEnglish"));
        EXPECT_EQ(unitsCaption(form, c.variable), c.english) << "back in English units";
        ASSERT_NO_FATAL_FAILURE(closeScreen(c.design->screen));
    }
}

}  // namespace
