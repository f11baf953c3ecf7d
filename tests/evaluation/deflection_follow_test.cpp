// The stored results of a deflection screen are those of the inputs in force: an input they
// depend on, changed on another window while the deflection screen is closed, has its points
// and averages computed again (or cleared) at once, so that a report or a saved file holds the
// figures the screen shows when it is opened again. Every deflection screen of the window
// registry, each with an input of another window.
#include <QTest>
#include <cmath>
#include <map>

#include "evaluation/deflection_screens.h"
#include "evaluation/evaluation_fixture.h"
#include "screens/grid.h"

namespace {

using kv::screens::Grid;
using kv::screens::WindowRegistry;
using kv::vb::Null;
using kv::vb::Variant;
using kvtest::EvaluationTest;

constexpr int kPoints = 5;

// Every result the screen stores, its points' and its averages (the program database's output
// fields), with the total thickness the flexible screen stores: NaN for an empty one.
std::vector<double> StoredResults(const QString& screen) {
    std::vector<double> values;
    auto rs = kv::store::ProgramDatabase->OpenRecordset(
        "SELECT Name, Class FROM Field WHERE Screen = ? AND Type = 'O' ORDER BY FieldOrder",
        kv::db::RecordsetType::Snapshot, {Variant(screen.toStdString())});
    const auto read = [&](const std::string& name, const Variant& row) {
        const Variant v = kv::store::GetProjectRawRValueAt(name, row, Null);
        values.push_back(v.isNull() ? std::nan("") : v.toDoubleOr(std::nan("")));
    };
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string name = rs->Field("Name").toString();
        if (rs->Field("Class").isNull()) {
            read(name, Null);
            continue;
        }
        for (int row = 1; row <= kPoints; ++row) read(name, Variant(row));
    }
    rs->Close();
    read("NDTEFFD", Null);
    return values;
}

// Equal, NaN to NaN included.
bool Same(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) != std::isnan(b[i])) return false;
        if (!std::isnan(a[i]) && a[i] != b[i]) return false;
    }
    return true;
}

enum class Kind { Rigid, Composite, Flexible };

struct Change {
    const char* what;
    Kind kind;
    const char* window;  // the other window
    const char* input;   // its box, or the grid column of row 1 when cell
    bool cell;
    const char* value;
};

const Change kChanges[] = {
    {"the slab of the existing rigid pavement", Kind::Rigid, "ExR", "EXISTDEPTH", false, "9"},
    {"the slab of the existing rigid pavement emptied", Kind::Rigid, "ExR", "EXISTDEPTH", false,
     ""},
    {"the slab of the existing composite pavement", Kind::Composite, "ExC", "EXISTDEPTH", false,
     "9"},
    {"a layer of the existing flexible pavement", Kind::Flexible, "ExF", "ExistLT", true, "4.567"},
    {"a layer of the condition survey calculator", Kind::Flexible, "SNCHELP", "EXISTLT", true,
     "4.567"},
};

class DeflectionFollowTest : public EvaluationTest {
  protected:
    // The deflection screens among the registered windows, by name.
    std::map<QString, Kind> deflectionScreens() {
        std::map<QString, Kind> screens;
        auto& registry = WindowRegistry::instance();
        for (const QString& name : registry.registeredNames()) {
            const bool open = registry.find(name) != nullptr;
            kv::screens::Form* form = registry.load(name);
            if (auto* slab = dynamic_cast<kv::evaluation::SlabDeflectionScreen*>(form)) {
                const bool composite = slab->grid()->dataField(0) == "NDTLOADC";
                screens[name] = composite ? Kind::Composite : Kind::Rigid;
            } else if (dynamic_cast<kv::evaluation::FlexibleDeflectionScreen*>(form)) {
                screens[name] = Kind::Flexible;
            }
            if (form && !open) close(name.toStdString().c_str());
        }
        return screens;
    }

    // A project with a slab of 10 in, 4 in of AC, layers of 3.5, 6 and 8.25 in, and two points
    // on the screen, typed into its grid.
    void enterPoints(const QString& screen, Kind kind) {
        kv::store::NewProject();
        for (const auto& [name, value] :
             std::vector<std::pair<const char*, const char*>>{{"EXISTDEPTH", "10"},
                                                              {"RADIUS", "5.9"},
                                                              {"NDTEAC", "500000"},
                                                              {"ACACPCACT", "4"},
                                                              {"NDTRMC", "0.33"},
                                                              {"NDTR", "36"}})
            setScalar(name, value);
        const double layers[] = {3.5, 6, 8.25};
        for (int row = 1; row <= 3; ++row)
            kv::store::SetProjectValue("EXISTLT", Variant(row), Null, Variant(layers[row - 1]));
        auto* form = open(screen.toStdString().c_str());
        ASSERT_NE(form, nullptr);
        auto* grid = qobject_cast<Grid*>(form->controlByName("Grid"));
        ASSERT_NE(grid, nullptr);
        const std::vector<std::vector<QString>> points =
            kind == Kind::Flexible
                ? std::vector<std::vector<QString>>{{"9000", "15", "2"}, {"9000", "12", "2.5"}}
                : std::vector<std::vector<QString>>{{"9000", "4", "3.5", "3", "2.5"},
                                                    {"9000", "6", "4.5", "3.5", "2.5"}};
        for (int row = 1; row <= 2; ++row)
            for (int column = 0; column < static_cast<int>(points[row - 1].size()); ++column)
                ASSERT_NO_FATAL_FAILURE(enterCell(grid, row, column, points[row - 1][column]));
        closeBox(form);
        ASSERT_EQ(WindowRegistry::instance().find(screen), nullptr);
    }

    void changeElsewhere(const Change& c) {
        auto* other = open(c.window);
        ASSERT_NE(other, nullptr) << c.window;
        if (c.cell) {
            auto* grid = qobject_cast<Grid*>(other->controlByName("Grid"));
            ASSERT_NE(grid, nullptr);
            int column = -1;
            for (int i = 0; i < grid->columnCount(); ++i)
                if (grid->dataField(i).compare(c.input, Qt::CaseInsensitive) == 0) column = i;
            ASSERT_GE(column, 0) << c.input;
            ASSERT_NO_FATAL_FAILURE(enterCell(grid, 1, column, c.value));
        } else {
            ASSERT_NO_FATAL_FAILURE(enter(other, c.input, c.value));
        }
    }
};

TEST_F(DeflectionFollowTest, StoredResultsFollowAnInputChangedOnAnotherWindow) {
    const std::map<QString, Kind> screens = deflectionScreens();
    ASSERT_EQ(screens.size(), 3u) << "the rigid, composite and flexible deflection screens";
    for (const auto& entry : screens) {
        // Named, not bound, so that the wait below may capture it.
        const QString& screen = entry.first;
        const Kind kind = entry.second;
        int changes = 0;
        for (const Change& c : kChanges) {
            if (c.kind != kind) continue;
            SCOPED_TRACE(screen.toStdString() + ": " + c.what);
            ++changes;
            ASSERT_NO_FATAL_FAILURE(enterPoints(screen, kind));
            const std::vector<double> before = StoredResults(screen);
            ASSERT_NO_FATAL_FAILURE(changeElsewhere(c));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !Same(StoredResults(screen), before); },
                                        kvtest::kEventTimeoutMs))
                << "the stored results are those of the input before";
            close(c.window);
            const std::vector<double> followed = StoredResults(screen);
            // The screen opened again computes the same figures from the inputs in force.
            auto* form = open(screen.toStdString().c_str());
            ASSERT_NE(form, nullptr);
            EXPECT_TRUE(Same(StoredResults(screen), followed));
            close(screen.toStdString().c_str());
            for (const auto& call : dialogs_.calls) ADD_FAILURE() << call.text;
            dialogs_.calls.clear();
        }
        EXPECT_GT(changes, 0) << "no change for " << screen.toStdString();
    }
}

}  // namespace
