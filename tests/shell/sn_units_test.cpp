// A structural number shows with no unit in English units and in mm in metric units, in every
// window that shows one: each single field of every structural-number variable of the program
// database, its window opened in either unit system and switched to the other through the Units
// menu. No window names the store's own unit names.
#include <QLabel>
#include <QPointer>
#include <algorithm>

#include "help_fixture.h"
#include "screens/engine_state.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace {

// A window's single field of a structural number, from the program database.
struct SnField {
    QString window, variable;
};

std::vector<SnField> SnFields() {
    std::vector<SnField> fields;
    auto rs = kv::store::ProgramDatabase->OpenRecordset(
        "SELECT f.Screen, f.Name FROM Field f JOIN Variable v ON v.Name = f.Name WHERE v.Units = "
        "'ESN' AND ifnull(f.Class, '') NOT IN ('C', 'G') ORDER BY f.Screen, f.Name",
        kv::db::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext())
        fields.push_back({QString::fromStdString(rs->Field(0).toString()),
                          QString::fromStdString(rs->Field(1).toString())});
    return fields;
}

// The windows whose grid has a structural-number column, from the program database.
std::vector<SnField> SnColumns() {
    std::vector<SnField> columns;
    auto rs = kv::store::ProgramDatabase->OpenRecordset(
        "SELECT DISTINCT f.Screen, f.Name FROM Field f JOIN Variable v ON v.Name = f.Name WHERE "
        "v.Units = 'ESN' AND f.Class = 'C' ORDER BY f.Screen, f.Name",
        kv::db::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext())
        columns.push_back({QString::fromStdString(rs->Field(0).toString()),
                           QString::fromStdString(rs->Field(1).toString())});
    return columns;
}

// The texts of the visible labels on the line of the label, left to right, empty ones left out.
std::vector<std::string> LineOfLabels(const QLabel* label) {
    std::vector<std::pair<int, std::string>> line;
    const int middle = label->geometry().center().y();
    for (QLabel* other : label->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QRect at = other->geometry();
        if (!other->isVisible() || other->text().isEmpty() || middle < at.top() ||
            middle > at.bottom())
            continue;
        line.emplace_back(at.left(), other->text().toStdString());
    }
    std::sort(line.begin(), line.end());
    std::vector<std::string> texts;
    for (auto& [x, text] : line) texts.push_back(std::move(text));
    return texts;
}

class SnUnitsTest : public kvtest::HelpHandBackTest {
  protected:
    void useUnits(bool metric) {
        if ((kv::store::MetricFlag != 0) == metric) return;
        ASSERT_NO_FATAL_FAILURE(
            chooseMenu("MenuUnits", metric ? "MenuUnitsMetric" : "MenuUnitsEnglish"));
        ASSERT_EQ(kv::store::MetricFlag != 0, metric);
    }
    // The window opened afresh in the units `metric`.
    kv::screens::Form* openIn(const QString& window, bool metric) {
        closeAll();
        useUnits(metric);
        kv::screens::ResetEngineState();
        const QPointer<kv::screens::Form> form = open(window);
        if (!form) return nullptr;
        runQueued(form);
        return form.data();
    }
    // What the window shows as the unit of the variable: the text of its visible units label,
    // "" when it shows none; nullopt when it has no such label in sight.
    static std::optional<QString> shownUnit(kv::screens::Form* form, const QString& variable) {
        for (QWidget* w : form->controls()) {
            auto* label = qobject_cast<QLabel*>(w);
            if (label && label->isVisible() && kv::screens::Form::tagOf(label) == "u" + variable)
                return label->text();
        }
        return std::nullopt;
    }
    // The visible labels of the window that name a unit the store names the structural number by.
    static std::string innerNames(kv::screens::Form* form) {
        std::string found;
        for (QLabel* label : form->findChildren<QLabel*>()) {
            const QString text = label->text();
            if (label->isVisible() && (text.contains("ESN") || text.contains("MSN")))
                found += " \"" + text.toStdString() + "\"";
        }
        return found;
    }
};

TEST_F(SnUnitsTest, AStructuralNumberShowsNoUnitInEnglishAndMmInMetricInEveryWindow) {
    const std::vector<SnField> fields = SnFields();
    ASSERT_GE(fields.size(), 10u);
    for (const SnField& f : fields) {
        for (const bool metric : {false, true}) {
            SCOPED_TRACE(f.window.toStdString() + " " + f.variable.toStdString() +
                         (metric ? " opened in metric" : " opened in English"));
            kv::store::SetProjectRValue(f.variable.toStdString(), 5.0);
            kv::screens::Form* form = openIn(f.window, metric);
            ASSERT_NE(form, nullptr);
            for (const bool now : {metric, !metric}) {
                if (now != metric) {
                    ASSERT_NO_FATAL_FAILURE(useUnits(now));
                    ASSERT_NO_FATAL_FAILURE(runQueued(form));
                }
                SCOPED_TRACE(now ? "in metric" : "in English");
                const std::optional<QString> unit = shownUnit(form, f.variable);
                if (now) {
                    EXPECT_EQ(unit.value_or("(no units label in sight)").toStdString(), "mm");
                } else {
                    EXPECT_EQ(unit.value_or(QString()).toStdString(), "");
                }
                EXPECT_EQ(innerNames(form), "");
            }
        }
    }
}

// The help a field's F1 opens names the unit as the window does.
TEST_F(SnUnitsTest, TheHelpOfAStructuralNumberShowsItsUnitAsTheWindowDoes) {
    int helps = 0;
    for (const SnField& f : SnFields()) {
        for (const bool metric : {false, true}) {
            SCOPED_TRACE(f.window.toStdString() + " " + f.variable.toStdString() +
                         (metric ? " in metric" : " in English"));
            kv::store::SetProjectRValue(f.variable.toStdString(), 5.0);
            kv::screens::Form* form = openIn(f.window, metric);
            ASSERT_NE(form, nullptr);
            QLineEdit* box = boxOf(form, f.variable.toStdString().c_str());
            if (!box || !box->isVisible() || !box->isEnabled()) continue;
            ASSERT_NO_FATAL_FAILURE(helpOn(form, f.variable.toStdString().c_str()));
            QPointer<kv::screens::Form> help;
            waitUntil([&] {
                for (kv::screens::Form* open : kv::screens::WindowRegistry::instance().openForms())
                    if (open != form && open->isHelpWindow() && open->isVisible()) help = open;
                return !help.isNull() || !dialogs_.calls.empty();
            });
            if (!help) {
                dialogs_.calls.clear();
                continue;
            }
            runQueued(help);
            const std::optional<QString> unit = shownUnit(help, f.variable);
            if (!unit) continue;
            ++helps;
            EXPECT_EQ(unit->toStdString(), metric ? "mm" : "");
            EXPECT_EQ(innerNames(help), "");
        }
    }
    EXPECT_GT(helps, 0);
}

// The units over a grid line up with their names: each unit shown follows the name of what it is
// of ("Thickness:", "Structural Number:"), and a structural number that shows no unit shows no
// name either, in either unit system and after a switch to the other.
TEST_F(SnUnitsTest, AUnitOverAGridShowsWithItsNameAndANameWithItsUnit) {
    int checked = 0;
    for (const SnField& c : SnColumns()) {
        for (const bool metric : {false, true}) {
            SCOPED_TRACE(c.window.toStdString() + " " + c.variable.toStdString() +
                         (metric ? " opened in metric" : " opened in English"));
            kv::screens::Form* form = openIn(c.window, metric);
            ASSERT_NE(form, nullptr);
            for (const bool now : {metric, !metric}) {
                if (now != metric) {
                    ASSERT_NO_FATAL_FAILURE(useUnits(now));
                    ASSERT_NO_FATAL_FAILURE(runQueued(form));
                }
                SCOPED_TRACE(now ? "in metric" : "in English");
                // A grid without units over it has nothing to line up.
                auto* units = qobject_cast<QLabel*>(form->controlByTag("u" + c.variable));
                if (!units) continue;
                ++checked;
                const std::vector<std::string> line = LineOfLabels(units);
                std::string shown;
                for (const std::string& text : line) shown += " \"" + text + "\"";
                ASSERT_FALSE(line.empty()) << "no units over the grid";
                for (std::size_t i = 0; i < line.size(); ++i) {
                    const bool name = line[i].back() == ':';
                    EXPECT_EQ(name, i % 2 == 0) << "names and units do not alternate:" << shown;
                }
                EXPECT_EQ(line.size() % 2, 0u) << "a name without its unit:" << shown;
                const std::string snUnit = now ? "mm" : "";
                EXPECT_EQ(units->isVisible() ? units->text().toStdString() : "", snUnit);
            }
        }
    }
    EXPECT_GE(checked, 8) << "two windows, each in both unit systems and switched";
}

}  // namespace
