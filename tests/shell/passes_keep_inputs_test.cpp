// What the program does on its own (the deflection results following their inputs, the windows
// in sight shown again, a window loaded unseen, a write listener) writes results only: a value
// the user typed stays as typed until the user does something with it. The SNeff calculator hands
// back the SNeff it shows.
#include <QPointer>
#include <QTimer>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "help_fixture.h"
#include "platform/db/database.h"
#include "platform/vb/convert.h"
#include "screens/value_lists.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace {

using kv::vb::Null;
using kv::vb::Variant;
using kvtest::Closing;

class PassesKeepInputsTest : public kvtest::HelpHandBackTest {
  protected:
    // Lets the event loop run until what is queued by now, and what that queues in turn, has run:
    // the passes a write schedules run before the last hop.
    static void settle() {
        auto hops = std::make_shared<int>(0);
        auto hop = std::make_shared<std::function<void()>>();
        *hop = [hops, hop] {
            if (++*hops < 4) QTimer::singleShot(0, qApp, *hop);
        };
        QTimer::singleShot(0, qApp, *hop);
        ASSERT_TRUE(waitUntil([&] { return *hops >= 4; })) << "the event loop never ran";
        *hop = nullptr;
    }
    static double stored(const char* name) {
        return kv::store::GetProjectRawRValueAt(name, Null, Null).toDoubleOr(std::nan(""));
    }
    // The number a box shows, NaN for none.
    static double shownNumber(QLineEdit* box) {
        const auto n = kv::vb::ParseNumber(box->text().toStdString());
        return n ? *n : std::nan("");
    }
    // Existing flexible layers of 4 and 27 in (31 in all) and the flexible deflection screen's
    // single inputs; with `points`, three tests typed into its grid, the screen closed after.
    void flexibleProject(bool points) {
        const double layers[] = {4, 27};
        for (int row = 1; row <= 2; ++row)
            kv::store::SetProjectValue("EXISTLT", Variant(row), Null, Variant(layers[row - 1]));
        for (const auto& [name, text] :
             {std::pair{"RADIUS", "5.9"}, {"NDTRMC", "0.33"}, {"NDTR", "36"}})
            store(name, text);
        if (!points) return;
        kv::screens::Form* screen = open("ReDfF");
        ASSERT_NE(screen, nullptr);
        const char* tests[3][3] = {
            {"9000", "15", "6.06"}, {"9000", "14", "6"}, {"9000", "16", "6.2"}};
        for (int row = 1; row <= 3; ++row)
            for (int column = 0; column < 3; ++column)
                ASSERT_NO_FATAL_FAILURE(
                    enterCell(gridOf(screen), row, column, tests[row - 1][column]));
        ASSERT_NO_FATAL_FAILURE(closeByBox(screen));
        ASSERT_FALSE(std::isnan(stored("AVGNDTEFFEP"))) << "no tests computed";
    }
};

// A D typed in the calculator, unlike the total of the existing layers, stands in its box and in
// the store whatever runs behind it; the SNeff shown is the one of the D and Ep shown, and OK
// hands back that one. The deflection screen activated afterwards takes the layers' total again.
TEST_F(PassesKeepInputsTest, ATypedThicknessStandsAndTheSNeffShownIsHandedBack) {
    const struct {
        const char* what;
        bool points;             // tests held on the flexible deflection screen
        bool deflectionInSight;  // the flexible deflection screen open behind the overlay
    } cases[] = {{"no tests", false, false},
                 {"tests held, the deflection screen closed", true, false},
                 {"no tests, the deflection screen open and not active", false, true},
                 {"tests held, the deflection screen open and not active", true, true}};
    // SNeff = 0.0045 x D x Ep^(1/3) of the D and Ep typed.
    const double sneff = 0.0045 * 12 * std::cbrt(100000.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(closeAll());
        ASSERT_TRUE(kv::store::NewProject());
        open(kv::shell::kTabFormName);
        ASSERT_NO_FATAL_FAILURE(flexibleProject(c.points));
        if (c.deflectionInSight) ASSERT_NE(open("ReDfF"), nullptr);
        kv::screens::Form* caller = open("OvAA");
        ASSERT_NE(caller, nullptr);
        kv::screens::Form* help = openHelpOf(caller, "NDTEFFSN", false, "SNHelp");
        ASSERT_NE(help, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, "NDTEFFD"), "12"));
        keyAtWindow(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(settle());
        EXPECT_EQ(stored("NDTEFFD"), 12) << "the D typed, stored";
        ASSERT_NO_FATAL_FAILURE(typeOver(boxOf(help, "NDTEFFEP2"), "100000"));
        keyAtWindow(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(settle());
        EXPECT_EQ(shownNumber(boxOf(help, "NDTEFFD")), 12) << "the D typed, shown";
        EXPECT_EQ(stored("NDTEFFD"), 12) << "the D typed, stored";
        const QString shown = boxOf(help, "NDTEFFSN")->text();
        EXPECT_EQ(shown.toStdString(), kv::vb::Format(sneff, "#0.00"));
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, Closing::Ok));
        ASSERT_TRUE(waitUntil([&] { return !isOpen("SNHelp"); }));
        ASSERT_NO_FATAL_FAILURE(settle());
        EXPECT_NEAR(stored("NDTEFFSN"), sneff, 1e-12) << "shown " << shown.toStdString();
        EXPECT_EQ(boxOf(caller, "NDTEFFSN")->text(), shown);
        // The deflection screen activated takes the total of the layers.
        kv::screens::Form* deflection = open("ReDfF");
        ASSERT_NE(deflection, nullptr);
        ASSERT_NO_FATAL_FAILURE(settle());
        EXPECT_EQ(stored("NDTEFFD"), 31);
        EXPECT_EQ(shownNumber(boxOf(deflection, "NDTEFFD")), 31);
    }
    ASSERT_NO_FATAL_FAILURE(closeAll());
}

// ---------------------------------------------------------------------------------------------
// The guard over every window: each input typed with every other window open in sight, the
// event loop run, and no other input of the project changed.

// A project value by its row: upper-case name, Dim1 and Dim2 as SQL quotes them.
using RowKey = std::tuple<std::string, std::string, std::string>;
// Its stored number and text as SQL quotes them.
using Inputs = std::map<RowKey, std::pair<std::string, std::string>>;

// The variables a screen of the program database takes as entries: named in a Field row that is
// no output, and in none that is.
std::set<std::string> InputVariables() {
    std::set<std::string> names, outputs;
    auto rs = kv::store::ProgramDatabase->OpenRecordset("SELECT upper(Name) AS N, Type FROM Field",
                                                        kv::db::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const Variant type = rs->Field("Type");
        (type.isNull() || type.isEmpty() ? names : outputs).insert(rs->Field("N").toString());
    }
    rs->Close();
    for (const std::string& o : outputs) names.erase(o);
    return names;
}

// Every stored row of the inputs.
Inputs StoredInputs(const std::set<std::string>& variables) {
    Inputs rows;
    auto rs = kv::store::ProjectDatabase->OpenRecordset(
        "SELECT upper(Name) AS N, quote(Dim1) AS D1, quote(Dim2) AS D2, quote(RValue) AS R, "
        "quote(SValue) AS S FROM Project",
        kv::db::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string name = rs->Field("N").toString();
        if (!variables.count(name)) continue;
        rows[{name, rs->Field("D1").toString(), rs->Field("D2").toString()}] = {
            rs->Field("R").toString(), rs->Field("S").toString()};
    }
    rs->Close();
    return rows;
}

// The rows of `after` that differ from `before` (added, removed or changed), but those of the
// variables allowed to change.
std::vector<std::string> ChangedInputs(const Inputs& before, const Inputs& after,
                                       const std::set<std::string>& allowed) {
    std::vector<std::string> changed;
    const auto tell = [&](const RowKey& key, const std::string& was, const std::string& now) {
        if (allowed.count(std::get<0>(key))) return;
        changed.push_back(std::get<0>(key) + "(" + std::get<1>(key) + ", " + std::get<2>(key) +
                          "): " + was + " -> " + now);
    };
    const auto show = [](const std::pair<std::string, std::string>& v) {
        return v.first + " \"" + v.second + "\"";
    };
    for (const auto& [key, value] : before) {
        const auto it = after.find(key);
        if (it == after.end()) {
            tell(key, show(value), "no row");
        } else if (it->second != value) {
            tell(key, show(value), show(it->second));
        }
    }
    for (const auto& [key, value] : after)
        if (!before.count(key)) tell(key, "no row", show(value));
    return changed;
}

// A figure inside the variable's range in the units in force.
QString TypedFigure(const std::string& variable) {
    Variant high = Null, low = Null;
    kv::screens::GetVariableRange(variable, high, low);
    const double lo = low.isNull() ? 0 : low.toDoubleOr(0);
    const double hi = high.isNull() ? lo + 100 : high.toDoubleOr(0);
    return QString::number(lo + (hi - lo) * 0.37, 'f', 2);
}

// The values the program hands over from a typed input to another input: the total of the
// existing flexible layers becomes the deflection tests' thickness D while they hold tests; a
// layer written without a drainage coefficient gets 1; a project length typed in feet or in
// miles gives the other.
const std::map<std::string, std::set<std::string>> kHandOvers = {
    {"EXISTLT", {"NDTEFFD", "EXISTDC"}},
    {"ACSURFLC", {"EXISTDC"}},
    {"PROJECTLENGTH", {"PROJECTLENGTH2"}},
    {"PROJECTLENGTH2", {"PROJECTLENGTH"}},
};

// The calculators, each opened from its caller's field as the user opens it, with the values
// that make the field take its calculator.
const struct {
    const char* window;
    const char* caller;
    const char* field;
    std::vector<std::pair<const char*, const char*>> stored;
} kCalculators[] = {
    {"SNHelp", "OvAA", "NDTEFFSN", {}},
    {"SNCHELP", "OvAA", "CONDEFFSN", {}},
    {"FjcHelp", "OvAP", "ACPCFJC", {}},
    {"H_K", "DeR", "K", {}},
    {"H_SRM", "DeF", "RM", {}},
    {"H_TrDLD", "TrFa", "TRLANDIS", {{"TRFACTYPE", "2"}, {"TRWAY", "2"}}},
    {"H_TrIn", "TrTr", "TrInADTT", {}},
    {"H_TrFa", "TrTr", "TrInRESAL", {}},
};

class PassesGuardTest : public PassesKeepInputsTest {
  protected:
    // A project whose passes have something to do: existing layers, slabs and deflection tests
    // whose totals differ from what the other windows hold.
    void fullProject() {
        ASSERT_NO_FATAL_FAILURE(flexibleProject(true));
        for (const auto& [name, text] : {std::pair{"EXISTDEPTH", "10"},
                                         {"CSPCLT", "8"},
                                         {"NDTEFFD", "20"},
                                         {"NDTEFFEP2", "100000"}})
            store(name, text);
    }
    // Every registered window that opens and stays open, left open; the calculators are not.
    std::vector<QString> openEveryWindow() {
        std::vector<QString> open;
        auto& registry = kv::screens::WindowRegistry::instance();
        for (const QString& name : registry.registeredNames()) {
            const QPointer<kv::screens::Form> form = this->open(name);
            if (!form) continue;
            if (form->isHelpWindow() || !form->isVisible()) {
                registry.close(name);
                continue;
            }
            runQueued(form);
            if (form && registry.find(name)) open.push_back(name);
        }
        return open;
    }
    // The boxes of the window the user can type a number into.
    static std::vector<QLineEdit*> typeableBoxes(kv::screens::Form* form) {
        std::vector<QLineEdit*> boxes;
        for (QWidget* w : form->controls()) {
            auto* edit = qobject_cast<QLineEdit*>(w);
            if (!edit || edit->property("kvHiddenState").toBool() || edit->isReadOnly() ||
                !edit->isVisible() || !edit->isEnabled() || !(edit->focusPolicy() & Qt::ClickFocus))
                continue;
            const QString tag = kv::screens::Form::tagOf(edit);
            if (tag.isEmpty()) continue;
            const Variant format = kv::store::ProgramDatabase->Scalar(
                "SELECT Format FROM Variable WHERE Name = ?", {Variant(tag.toStdString())});
            if (!format.isNull() && format.toString() != "@") boxes.push_back(edit);
        }
        return boxes;
    }
    // Types a figure into each box of the window and leaves it by Tab, the event loop run after
    // each; every input changed but the one typed (and what it hands over) is a failure.
    void typeEveryBox(kv::screens::Form* form, const std::set<std::string>& variables) {
        const QPointer<kv::screens::Form> alive = form;
        for (QLineEdit* box : typeableBoxes(form)) {
            if (!alive) return;
            const std::string variable = kv::screens::Form::tagOf(box).toUpper().toStdString();
            SCOPED_TRACE(form->windowName().toStdString() + ", box " +
                         box->objectName().toStdString());
            // The click that brings the window to the front (its activation) and leaves the box
            // the cursor was in is the user's: what it stores is no pass's.
            ASSERT_NO_FATAL_FAILURE(clickOn(box));
            ASSERT_NO_FATAL_FAILURE(settle());
            const Inputs before = StoredInputs(variables);
            const QString typed = TypedFigure(variable);
            dialogs_.calls.clear();
            ASSERT_NO_FATAL_FAILURE(typeOver(box, typed));
            keyAtWindow(Qt::Key_Tab);
            ASSERT_NO_FATAL_FAILURE(settle());
            const QString dim2 = kv::screens::GetFormDim2(*form);
            checkAfter(before, variables, variable, dim2.isEmpty() ? Null : Variant(1),
                       dim2.isEmpty() ? Null : Variant(dim2.toLong()), typed);
        }
        if (alive) ASSERT_NO_FATAL_FAILURE(typeEveryColumn(alive, variables));
    }
    // The same for row 1 of each grid column the user can type a number into.
    void typeEveryColumn(kv::screens::Form* form, const std::set<std::string>& variables) {
        kv::screens::Grid* grid = gridOf(form);
        for (int column = 0; grid && column < grid->columnCount(); ++column) {
            const kv::screens::GridColumn& c = grid->column(column);
            const std::string variable = c.dataField.toUpper().toStdString();
            const Variant format = kv::store::ProgramDatabase->Scalar(
                "SELECT Format FROM Variable WHERE Name = ?", {Variant(c.dataField.toStdString())});
            if (c.locked || !c.valueItems.isEmpty() || format.isNull() || format.toString() == "@")
                continue;
            // A cell holding a word (the annual maintenance row's "N/A" year) takes no number.
            const QString held = grid->cellText(1, column);
            if (!held.isEmpty() && !kv::vb::ParseNumber(held.toStdString())) continue;
            SCOPED_TRACE(form->windowName().toStdString() + ", column " + variable);
            kv::screens::WindowRegistry::instance().activate(form);
            ASSERT_NO_FATAL_FAILURE(runQueued(form));
            grid->scrollTo(grid->model()->index(0, column));
            ASSERT_NO_FATAL_FAILURE(settle());
            const Inputs before = StoredInputs(variables);
            const QString typed = TypedFigure(variable);
            dialogs_.calls.clear();
            ASSERT_NO_FATAL_FAILURE(enterCell(grid, 1, column, typed));
            ASSERT_NO_FATAL_FAILURE(settle());
            checkAfter(before, variables, variable, Variant(1), dim2(form), typed);
        }
    }
    // After an entry and the event loop: the figure typed is the one stored, unless the entry
    // was refused with a message, and no other input changed but what it hands over.
    void checkAfter(const Inputs& before, const std::set<std::string>& variables,
                    const std::string& variable, const Variant& dim1, const Variant& dim2,
                    const QString& typed) {
        if (dialogs_.calls.empty()) {
            const Variant now = kv::store::GetProjectRawRValueAt(variable, dim1, dim2);
            const double wanted = typed.toDouble();
            EXPECT_TRUE(!now.isNull() &&
                        std::fabs(now.toDoubleOr(0) - wanted) <= 1e-9 * std::fabs(wanted))
                << variable << ": " << typed.toStdString() << " typed, "
                << (now.isNull() ? std::string("nothing") : kv::vb::CStr(now)) << " stored";
        }
        std::set<std::string> allowed = {variable};
        if (const auto it = kHandOvers.find(variable); it != kHandOvers.end())
            allowed.insert(it->second.begin(), it->second.end());
        for (const std::string& change : ChangedInputs(before, StoredInputs(variables), allowed))
            ADD_FAILURE() << "written by no entry of the user's: " << change;
        dialogs_.calls.clear();
        ++typed_;
    }
    int typed_ = 0;  // boxes and cells typed
};

TEST_F(PassesGuardTest, AnInputTypedChangesNoOtherInput) {
    const std::set<std::string> variables = InputVariables();
    ASSERT_NO_FATAL_FAILURE(fullProject());
    dialogs_.answers.assign(1000, kv::sys::Answer::Yes);
    const std::vector<QString> windows = openEveryWindow();
    ASSERT_GT(windows.size(), 20u);
    for (const QString& name : windows) {
        kv::screens::Form* form = kv::screens::WindowRegistry::instance().find(name);
        if (!form) form = open(name);
        if (!form) continue;
        ASSERT_NO_FATAL_FAILURE(typeEveryBox(form, variables));
    }
    for (const auto& c : kCalculators) {
        SCOPED_TRACE(c.window);
        for (const auto& [name, text] : c.stored) store(name, text);
        // Opened again, the caller shows the values stored.
        kv::screens::WindowRegistry::instance().close(c.caller);
        kv::screens::Form* caller = open(c.caller);
        ASSERT_NE(caller, nullptr);
        kv::screens::Form* help = openHelpOf(caller, c.field, false, c.window);
        ASSERT_NE(help, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeEveryBox(help, variables));
        kv::screens::WindowRegistry::instance().close(c.window);
        ASSERT_TRUE(waitUntil([&] { return !isOpen(c.window); }));
    }
    EXPECT_GT(typed_, 200) << "inputs typed";
    ASSERT_NO_FATAL_FAILURE(closeAll());
}

}  // namespace
