// An overlay design screen left in sight beside the existing pavement screens follows what is
// entered there: without being clicked it shows the value now stored, the effective values and
// overlay recomputed from it, and the warning when its results no longer hold, exactly as a
// click on it shows them. Values typed box by box, windows brought forward as a user does.
#include <QLabel>
#include <cmath>

#include "overlay_window_fixture.h"
#include "screens/unit_switch.h"
#include "screens/value_lists.h"
#include "support/waits.h"

namespace {

using kv::screens::Form;
using kv::screens::WindowRegistry;
using kvtest::OverlayWindowTest;

// A value an overlay screen shows from another window, where it is typed.
struct CarriedValue {
    QString what;
    QString overlay;
    QString variable;
    QString source;
};

// Every open window of the registry that shows the variable in a box of its own to type into.
QStringList SourcesOf(const QString& variable, const QList<Form*>& forms) {
    QStringList names;
    for (Form* f : forms) {
        if (qobject_cast<kv::overlay::OverlayScreen*>(f) || f->isHelpWindow()) continue;
        auto* box = qobject_cast<QLineEdit*>(f->controlByTag(variable));
        if (box && !box->isReadOnly() && box->focusPolicy() != Qt::NoFocus)
            names << f->windowName();
    }
    return names;
}

// Every overlay screen of the registry with every box that shows a value typed on another
// window, paired with each window where it is typed.
std::vector<CarriedValue> CarriedValues() {
    auto& registry = WindowRegistry::instance();
    QList<Form*> forms;
    for (const QString& name : registry.registeredNames()) {
        if (Form* f = registry.load(name)) forms << f;
    }
    std::vector<CarriedValue> cases;
    for (Form* f : forms) {
        auto* overlay = qobject_cast<kv::overlay::OverlayScreen*>(f);
        if (!overlay) continue;
        for (QWidget* control : overlay->controls()) {
            auto* box = qobject_cast<QLineEdit*>(control);
            const QString variable = Form::tagOf(control);
            if (!box || variable.isEmpty() || !box->isReadOnly() ||
                box->property("kvOutputField").toBool())
                continue;
            for (const QString& source : SourcesOf(variable, forms)) {
                cases.push_back({overlay->windowName() + " " + variable + " from " + source,
                                 overlay->windowName(), variable, source});
            }
        }
    }
    registry.closeAll();
    QApplication::processEvents();
    return cases;
}

// Two values inside the variable's range, a third and two thirds of the way.
std::pair<QString, QString> TwoValuesInRange(const QString& variable) {
    kv::vb::Variant high, low;
    kv::screens::GetVariableRange(variable.toStdString(), high, low);
    const double lo = low.toDoubleOr(0);
    const double hi = high.toDoubleOr(lo + 30);
    const auto at = [&](double share) {
        return QString::number(std::round((lo + (hi - lo) * share) * 10) / 10, 'f', 1);
    };
    return {at(1.0 / 3), at(2.0 / 3)};
}

QString Status(Form* form) {
    auto* label = qobject_cast<QLabel*>(form->controlByName("SolveFor"));
    return label ? label->text() : QString();
}

// What the window shows: every box's text and the status display.
QStringList Shown(Form* form) {
    QStringList texts;
    for (QWidget* control : form->controls()) {
        auto* box = qobject_cast<QLineEdit*>(control);
        if (box && box->isVisible()) texts << control->objectName() + "=" + box->text();
    }
    texts << "status=" + Status(form);
    return texts;
}

class OverlaysInSight : public OverlayWindowTest {
  protected:
    static Form* show(const QString& name) {
        Form* form = WindowRegistry::instance().show(name);
        QApplication::processEvents();
        return form;
    }
};

TEST_F(OverlaysInSight, AnOverlayInSightShowsAValueTypedOnTheExistingPavementScreen) {
    const std::vector<CarriedValue> cases = CarriedValues();
    takeMessages();  // what windows opened only to be read said of an empty project
    ASSERT_GE(cases.size(), 20u) << "the overlays show the existing slab and its subgrade";
    for (const CarriedValue& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        const auto [before, after] = TwoValuesInRange(c.variable);
        const std::string name = c.variable.toStdString();
        Form* source = show(c.source);
        ASSERT_NE(source, nullptr);
        ASSERT_NO_FATAL_FAILURE(enter(source, name.c_str(), before));
        Form* overlay = show(c.overlay);
        ASSERT_NE(overlay, nullptr);
        QLineEdit* box = textBoxOf(overlay, name.c_str());
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->text().toStdString(), shown(name.c_str()));

        // The existing pavement screen brought forward, the value typed over and left: the
        // overlay stays in sight behind it.
        ASSERT_NO_FATAL_FAILURE(enter(source, name.c_str(), after));
        ASSERT_EQ(WindowRegistry::instance().activeForm(), source);
        ASSERT_TRUE(overlay->isVisible());
        const std::string stored = shown(name.c_str());
        ASSERT_NE(stored, before.toStdString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->text().toStdString() == stored; },
                                    kvtest::kEventTimeoutMs))
            << "in sight: " << box->text().toStdString() << ", stored: " << stored;
        QApplication::processEvents();
        const QStringList inSight = Shown(overlay);
        // A click on the overlay shows nothing other than it showed already.
        WindowRegistry::instance().activate(overlay);
        QApplication::processEvents();
        EXPECT_EQ(Shown(overlay).join(" | ").toStdString(), inSight.join(" | ").toStdString());
        for (const std::string& told : takeMessages()) ADD_FAILURE() << told;
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}

// The overlay of the run: AC Overlay of PCC solved in metric, the existing k changed
// on the existing rigid pavement screen while the overlay stays in sight: it shows the new k and
// the warning at once, not the k it was solved with and "solved".
TEST_F(OverlaysInSight, ASolvedOverlayInSightWarnsOfAValueChangedOnTheExistingPavementScreen) {
    const struct {
        const char* what;
        const char* variable;
        const char* metricText;  // typed in metric units, shown so
    } cases[] = {
        {"subgrade reaction k", "EXISTK", "60.0"},
        {"existing slab thickness", "EXISTDEPTH", "240"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form* existing = show("ExR");
        ASSERT_NE(existing, nullptr);
        ASSERT_NO_FATAL_FAILURE(enterAll(existing, {{"EXISTDEPTH", "9"},
                                                    {"EXISTMR", "650"},
                                                    {"EXISTEC", "4000000"},
                                                    {"EXISTJ", "3.2"},
                                                    {"EXISTK", "184.2"},
                                                    {"EXISTC", "1.0"}}));
        Form* overlay = show("OvAP");
        ASSERT_NE(overlay, nullptr);
        ASSERT_NO_FATAL_FAILURE(enterAll(overlay, {{"RIGE18", "12000000"},
                                                   {"ACPCREL", "90"},
                                                   {"ACPCDEV", "0.39"},
                                                   {"ACPCPO", "4.5"},
                                                   {"ACPCPT", "2.5"},
                                                   {"ACPCFJC", "0.9"},
                                                   {"ACPCFDUR", "1"},
                                                   {"ACPCFFAT", "1"}}));
        kv::screens::ApplyUnitsToCurrentForm("M");
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(clickInto(overlay, "ACPCFUTD"));
        press(static_cast<kv::overlay::OverlayScreen*>(overlay), "Command1");
        const QString solved = Status(overlay);
        ASSERT_FALSE(solved.startsWith("WARNING!")) << solved.toStdString();
        ASSERT_TRUE(solved.contains("mm")) << solved.toStdString();
        const QString before = textBoxOf(overlay, c.variable)->text();

        ASSERT_NO_FATAL_FAILURE(enter(existing, c.variable, c.metricText));
        ASSERT_EQ(WindowRegistry::instance().activeForm(), existing);
        ASSERT_EQ(shown(c.variable).rfind(c.metricText, 0), 0u) << shown(c.variable);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return textBoxOf(overlay, c.variable)->text().toStdString() == shown(c.variable) &&
                       Status(overlay).startsWith("WARNING!");
            },
            kvtest::kEventTimeoutMs))
            << "was " << before.toStdString() << ", shows "
            << textBoxOf(overlay, c.variable)->text().toStdString() << " and "
            << Status(overlay).toStdString();
        const QString effective = textBoxOf(overlay, "ACPCEFFD")->text();
        EXPECT_EQ(effective.toStdString(), shown("ACPCEFFD"));
        EXPECT_EQ(textBoxOf(overlay, "ACPCOLT")->text().toStdString(), shown("ACPCOLT"));
        takeMessages();
        dialogs_.answers.push_back(kv::sys::Answer::Yes);  // the overlay closes unsolved
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
        kv::screens::ApplyUnitsToCurrentForm("E");
    }
}

}  // namespace
