// A test point that its message says cannot be back-calculated shows no figure in the columns
// the message names, stores none, and stays out of every average, shown and stored; the
// averages are those of the other points, empty when no point has a figure. Every deflection
// screen of the window registry meets every condition its messages name so. A screen whose
// messages change keeps its place and stays within the main window.
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>
#include <map>
#include <set>

#include "evaluation/deflection_screens.h"
#include "evaluation/evaluation_fixture.h"
#include "screens/grid.h"

namespace {

using kv::screens::Grid;
using kv::screens::WindowRegistry;
using kv::vb::Null;
using kv::vb::Variant;
using kvtest::EvaluationTest;

constexpr const char* kCannot = " cannot be back-calculated";

// The stored number of a point's value, or of a single value (NaN when it is empty).
double StoredAt(const QString& name, const Variant& row) {
    const Variant v = kv::store::GetProjectRawRValueAt(name.toStdString(), row, Null);
    return v.isNull() ? std::nan("") : v.toDoubleOr(std::nan(""));
}

// The results a message's names stand for, by the grid columns they head.
const std::map<QString, QStringList> kResultColumns = {
    {"AREA", {"AREA", "AREAC"}},
    {"l", {"BACKL", "BACKLC"}},
    {"k", {"DYNK", "STATK", "DYNKC", "STATKC"}},
    {"Ec", {"NDTE", "NDTEC"}},
    {"Ep", {"NDTEFFEP"}},
    {"Mr", {"NDTRM"}},
};

// The grid columns a message says cannot be back-calculated ("...: AREA, l, k and Ec cannot be
// back-calculated; ..."), empty for none.
std::set<QString> NamedColumns(const QString& message) {
    std::set<QString> columns;
    for (const QString& part : message.split("; ")) {
        if (!part.endsWith(kCannot)) continue;
        const QString names = part.left(part.size() - QString(kCannot).size()).section(": ", -1);
        for (const QString& name : names.split(QRegularExpression(", | and "))) {
            const auto found = kResultColumns.find(name);
            EXPECT_NE(found, kResultColumns.end())
                << "a result no column heads: " << name.toStdString();
            if (found != kResultColumns.end())
                for (const QString& column : found->second) columns.insert(column);
        }
    }
    return columns;
}

enum class Kind { Rigid, Composite, Flexible };

// Which screen a deflection grid belongs to, by its result columns; nullopt for another grid.
std::optional<Kind> KindOf(const Grid& grid) {
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (grid.dataField(c) == "AREA") return Kind::Rigid;
        if (grid.dataField(c) == "AREAC") return Kind::Composite;
        if (grid.dataField(c) == "NDTEFFEP") return Kind::Flexible;
    }
    return std::nullopt;
}

struct Condition {
    const char* what;
    std::set<Kind> screens;
    std::vector<std::pair<const char*, const char*>> scalars;
    bool layers = true;  // flexible: existing layers of 3.5, 6 and 8.25 in
    std::vector<std::vector<QString>> points;
};

// Slab points: AC 6 in at 500,000 psi, bonded, a correction of 0.56 mils on the composite
// screen. The first point is back-calculated on both slab screens.
const std::vector<std::pair<const char*, const char*>> kSlab = {{"EXISTDEPTH", "8"},
                                                                {"RADIUS", "5.9"},
                                                                {"ACACPCACT", "6"},
                                                                {"NDTEAC", "500000"},
                                                                {"BOND", "1"}};
const std::vector<std::pair<const char*, const char*>> kSlabWithoutDepth = {
    {"EXISTDEPTH", ""}, {"RADIUS", "5.9"}, {"ACACPCACT", "6"}, {"NDTEAC", "500000"}, {"BOND", "1"}};
const std::vector<std::pair<const char*, const char*>> kFlexible = {
    {"RADIUS", "6"}, {"NDTRMC", "0.33"}, {"NDTR", "36"}};
// A correction factor of 0, as a file written before 0 was refused holds it.
const std::vector<std::pair<const char*, const char*>> kFlexibleWithoutCorrection = {
    {"RADIUS", "6"}, {"NDTRMC", "0"}, {"NDTR", "36"}};

const Condition kConditions[] = {
    {"an AREA of 36 or more",
     {Kind::Rigid, Kind::Composite},
     kSlab,
     true,
     {{"9000", "4", "3.4", "2.7", "2"}, {"9000", "1", "1", "1", "1"}}},
    {"no slab thickness",
     {Kind::Rigid, Kind::Composite},
     kSlabWithoutDepth,
     true,
     {{"9000", "4", "3.4", "2.7", "2"}, {"9000", "4", "3.5", "3", "2.5"}}},
    {"a d0 not above the AC correction",
     {Kind::Composite},
     kSlab,
     true,
     {{"9000", "4", "3.4", "2.7", "2"}, {"9000", "0.2", "0.1", "0.1", "0.05"}}},
    {"no pavement thickness",
     {Kind::Flexible},
     kFlexible,
     false,
     {{"9000", "15", "2"}, {"9000", "200", "3"}}},
    {"a correction factor of 0",
     {Kind::Flexible},
     kFlexibleWithoutCorrection,
     true,
     {{"9000", "15", "2"}, {"9000", "20", "3"}}},
};

class DeflectionNoFigureTest : public EvaluationTest {
  protected:
    // The deflection screens among the registered windows, by name.
    std::map<QString, Kind> deflectionScreens() {
        std::map<QString, Kind> screens;
        auto& registry = WindowRegistry::instance();
        for (const QString& name : registry.registeredNames()) {
            const bool open = registry.find(name) != nullptr;
            kv::screens::Form* form = registry.load(name);
            auto* grid = form ? qobject_cast<Grid*>(form->controlByName("Grid")) : nullptr;
            if (grid && KindOf(*grid)) screens[name] = *KindOf(*grid);
            if (form && !open) close(name.toStdString().c_str());
        }
        return screens;
    }

    // Every average of the screen: the program database's single outputs, each the mean of the
    // column its name ends with.
    static QStringList averagesOf(const QString& screen) {
        QStringList names;
        auto rs = kv::store::ProgramDatabase->OpenRecordset(
            "SELECT Name FROM Field WHERE Screen = ? AND Type = 'O' AND Class IS NULL",
            kv::db::RecordsetType::Snapshot, {Variant(screen.toStdString())});
        for (; !rs->Eof(); rs->MoveNext())
            names << QString::fromStdString(rs->Field("Name").toString());
        return names;
    }

    // The box of an average: its control bears the average's name in any case.
    static QLineEdit* averageBox(kv::screens::Form* form, const QString& average) {
        for (auto* box : form->findChildren<QLineEdit*>())
            if (box->objectName().compare(average, Qt::CaseInsensitive) == 0) return box;
        return nullptr;
    }

    void runCase(const QString& screen, const Condition& c) {
        kv::store::NewProject();
        for (const auto& [name, value] : c.scalars) setScalar(name, value);
        const double layers[] = {3.5, 6, 8.25};
        for (int row = 1; row <= 3 && c.layers; ++row)
            kv::store::SetProjectValue("EXISTLT", Variant(row), Null, Variant(layers[row - 1]));
        auto* form = open(screen.toStdString().c_str());
        ASSERT_NE(form, nullptr);
        auto* grid = qobject_cast<Grid*>(form->controlByName("Grid"));
        ASSERT_NE(grid, nullptr);
        const int rows = static_cast<int>(c.points.size());
        for (int row = 1; row <= rows; ++row)
            for (int column = 0; column < static_cast<int>(c.points[row - 1].size()); ++column)
                ASSERT_NO_FATAL_FAILURE(enterCell(grid, row, column, c.points[row - 1][column]));

        // Each point's named cells are empty and store nothing.
        int message = -1;
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QString field = grid->dataField(column);
            if (field == kv::evaluation::kPointMessageColumn ||
                field == kv::evaluation::kFlexibleMessageColumn)
                message = column;
        }
        ASSERT_GE(message, 0);
        std::vector<std::set<QString>> named(rows + 1);
        for (int row = 1; row <= rows; ++row)
            named[row] = NamedColumns(grid->cellText(row, message));
        ASSERT_FALSE(named[rows].empty())
            << "the last point is told: " << grid->cellText(rows, message).toStdString();
        for (int row = 1; row <= rows; ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                const QString field = grid->dataField(column);
                if (!named[row].count(field)) continue;
                EXPECT_EQ(grid->cellText(row, column), "")
                    << field.toStdString() << " of point " << row;
                EXPECT_TRUE(std::isnan(StoredAt(field, Variant(row))))
                    << field.toStdString() << " of point " << row << " stores "
                    << StoredAt(field, Variant(row));
            }
        }

        // Each average, shown and stored, is that of the points it is not told for.
        for (const QString& average : averagesOf(screen)) {
            const QString source = average.mid(3);
            double sum = 0;
            int count = 0;
            for (int row = 1; row <= rows; ++row) {
                const double value = StoredAt(source, Variant(row));
                if (named[row].count(source) || std::isnan(value)) continue;
                sum += value;
                ++count;
            }
            QLineEdit* box = averageBox(form, average);
            ASSERT_NE(box, nullptr) << average.toStdString();
            const double stored = StoredAt(average, Null);
            if (count == 0) {
                EXPECT_TRUE(std::isnan(stored)) << average.toStdString() << " stores " << stored;
                EXPECT_EQ(box->text(), "") << average.toStdString();
                continue;
            }
            EXPECT_NEAR(stored, sum / count, 1e-9 * std::fabs(sum / count))
                << average.toStdString();
            EXPECT_EQ(box->text(), QString::fromStdString(shown(average.toStdString())))
                << average.toStdString();
        }
        for (const auto& call : dialogs_.calls) ADD_FAILURE() << call.text;
        dialogs_.calls.clear();
        close(screen.toStdString().c_str());
    }
};

TEST_F(DeflectionNoFigureTest, APointThatCannotBeBackCalculatedHasNoFigureAndNoShareInAnAverage) {
    const std::map<QString, Kind> screens = deflectionScreens();
    ASSERT_FALSE(screens.empty());
    dialogs_.calls.clear();
    std::set<const Condition*> met;
    for (const auto& [screen, kind] : screens) {
        bool any = false;
        for (const Condition& c : kConditions) {
            if (!c.screens.count(kind)) continue;
            SCOPED_TRACE(screen.toStdString() + ": " + c.what);
            any = true;
            met.insert(&c);
            ASSERT_NO_FATAL_FAILURE(runCase(screen, c));
        }
        EXPECT_TRUE(any) << "no condition for " << screen.toStdString();
    }
    for (const Condition& c : kConditions) EXPECT_TRUE(met.count(&c)) << "no screen for " << c.what;
}

// The rigid and the composite screen in sight with points held at a limit, moved down: the
// slab emptied on the existing pavement screen, and entered again, changes every point's
// message. The screen stays where it was put, within the main window's area with its fields and
// buttons in sight, and takes its own width back once the messages are short again.
TEST_F(DeflectionNoFigureTest, AScreenKeepsItsPlaceAndStaysWithinTheMainWindow) {
    const struct {
        const char* what;
        const char* existing;
        const char* deflection;
        std::vector<const char*> inSight;  // the controls that must stay in sight
    } cases[] = {
        {"rigid", "ExR", "ReDfR", {"EXISTDEPTH", "Poisson", "Radius", "SSHelp", "cmdClose"}},
        {"composite", "ExC", "ReDfC", {"EXISTDEPTH", "POISSON", "RADIUS", "BOND", "SSHelp"}},
    };
    // Room for the screen with its first messages, not for the longer ones.
    main_->resize(1400, 800);
    QApplication::processEvents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::store::NewProject();
        for (const auto& [name, value] : kSlab) setScalar(name, value);
        auto* existing = open(c.existing);
        ASSERT_NE(existing, nullptr);
        auto* screen = open(c.deflection);
        ASSERT_NE(screen, nullptr);
        auto* grid = qobject_cast<Grid*>(screen->controlByName("Grid"));
        ASSERT_NE(grid, nullptr);
        // Dynamic and static k held at their lower limits; the static k alone.
        const std::vector<std::vector<QString>> points = {{"1000", "100", "87.5", "75", "62.5"},
                                                          {"9000", "80", "70", "60", "50"}};
        for (int row = 1; row <= 2; ++row)
            for (int column = 0; column < 5; ++column)
                ASSERT_NO_FATAL_FAILURE(enterCell(grid, row, column, points[row - 1][column]));
        QMdiSubWindow* frame = screen->subWindow();
        ASSERT_NE(frame, nullptr);
        const QSize host = area_->viewport()->size();
        const int width = frame->width();
        ASSERT_LE(width, host.width());
        const QPoint moved(0, std::max(0, std::min(200, host.height() - frame->height())));
        ASSERT_GT(moved.y(), 0) << "room to move the screen down";
        frame->move(moved);

        const auto holds = [&](const char* step) {
            SCOPED_TRACE(step);
            QApplication::processEvents();
            EXPECT_EQ(frame->pos(), moved);
            EXPECT_LE(frame->width(), host.width());
            const QRect inArea(QPoint(0, 0), host);
            for (const char* name : c.inSight) {
                QWidget* control = screen->controlByName(name);
                ASSERT_NE(control, nullptr) << name;
                const QRect shown(control->mapTo(area_->viewport(), QPoint(0, 0)), control->size());
                EXPECT_TRUE(inArea.contains(shown)) << name << " out of sight";
            }
        };
        WindowRegistry::instance().activate(existing);
        ASSERT_NO_FATAL_FAILURE(enter(existing, "EXISTDEPTH", ""));
        ASSERT_TRUE(kv::store::GetProjectRawRValueAt("EXISTDEPTH", Null, Null).isNull());
        holds("the slab emptied");
        ASSERT_NO_FATAL_FAILURE(enter(existing, "EXISTDEPTH", "8"));
        holds("the slab entered again");
        EXPECT_EQ(frame->width(), width) << "the width with the short messages";
        for (const auto& call : dialogs_.calls) ADD_FAILURE() << call.text;
        dialogs_.calls.clear();
        close(c.deflection);
        close(c.existing);
    }
}

}  // namespace
